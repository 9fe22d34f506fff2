#pragma once

#include <QString>
#include <QStringList>

// Installs skin libraries for the current user: each file is read and checked as the program
// reads it, copied into the user's skins folder and registered under the name its skin data
// gives (a string value of the key "SOFTWARE\Vorkanth\Skins\" of the current user's
// registry, created when missing). Nothing is installed unless every file is sound.
// Returns the registered names; throws TessaranError naming the first fault.
QStringList installSkins(const QStringList &files);

// Removes the registration of the skin `name` and, when no other skin is registered with
// it, its file from the user's skins folder. Throws TessaranError when `name` is not registered.
void uninstallSkin(const QString &name);
