#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The registered skins: the string values of the current user's key skinsKeyPath(). A
// value's name is the skin's name in the skin selector, its data the file name of the skin
// library in a skins folder (SkinFolders.h). The program only reads the key; skins are
// registered by whoever installs them (tessaran-skins install).

// "SOFTWARE\Vorkanth\Skins\" of the current user.
QString skinsKeyPath();

// The key skinsKeyPath(), created when missing (for listing and for the installer).
RegistryKey skinsKey();

// The selector's text that stands for the program's own look.
QString noSkinName();

// Fills `Items` with the registered skins in registry order, then "No skin". Opens the key
// and creates it when missing. Throws TessaranError when the registry cannot be read.
void ListSkins(QStringList &Items);

// The file name registered for the skin `name` (looked up case-blind), or nothing when no
// string value of that name is registered ("No skin" included).
std::optional<QString> registeredSkinFile(const QString &name);
