#pragma once

#include "plugins/host/TDefaultOutIntf.h"

class TQZDLocalizer;

// The host callback's texts from the main window's localizer, which must outlive it.
LocalizedTexts LocalizerTexts(TQZDLocalizer &localizer);
