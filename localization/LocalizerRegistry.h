#pragma once

#include <QString>

// The localizer's settings in the current user's registry key
// "Software\Vorkanth\Zurivovod": "DevelopmentFolder" (the development language
// folder) and "LocalizerAppPath" (the folder of the generator tool).
// The key is created when missing; a missing value reads as empty.
QString ReadLocalizerSetting(const QString &valueName);
