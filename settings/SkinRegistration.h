#pragma once

#include <QString>

// Reads and checks the skin library `file` as the program reads it and answers the name
// its skin data gives, the name it is registered under. Throws TessaranError naming the fault.
QString CheckedSkinName(const QString &file);

// The first start of an installed copy for a user without registered skins (the skins key
// holds no value): registers the skins the copy ships (SkinFolders::shippedPath()) under
// their names, in the order of their file names. Does nothing for a copy run from its build
// folder or for a user with skins. Every shipped skin is checked before any is registered;
// throws TessaranError naming the first fault or a registry that cannot be written.
void RegisterShippedSkins();
