#pragma once

#include "platform/LocalizedText.h"
#include "settings/SkinData.h"

#include <QString>

#include <memory>

class SkinLibrary;

// What applying a skin name comes to, worked out before anything is shown.
struct SkinChoice
{
    enum class Look {
        Unchanged, // keep the look as it is (an empty name, or skin data that cannot be read)
        Startup,   // the program's own look (no such skin, no file, no skin resource)
        Skinned    // show `skin`
    };
    Look look = Look::Unchanged;
    SkinData skin;   // for Skinned
    LocalizedText problem; // why the skin could not be had, a whole sentence for the user; or empty
};

// Finds, reads and checks skin libraries, and keeps the one in use registered (SkinLibrary).
// Nothing of a skin is used before all of it has been read and checked; a library that fails
// is unregistered again and the one in use before it is registered as it was. Asking for the
// skin in use again reuses its registration while its file is unchanged.
class SkinLoader
{
public:
    SkinLoader();
    ~SkinLoader();
    SkinLoader(const SkinLoader &) = delete;
    SkinLoader &operator=(const SkinLoader &) = delete;

    // The skin registered as `name` (SkinsRegistry.h) from the skins folders (SkinFolders.h).
    // Throws TessaranError only when the registry cannot be read.
    SkinChoice load(const QString &name);

    // The skin library `filePath`, reported as the skin `name`.
    SkinChoice loadFile(const QString &name, const QString &filePath);

    // Drops the library in use, for the program's own look.
    void release();

    // The file of the library in use, or empty.
    QString fileInUse() const;

private:
    SkinChoice startupLook(const QString &name, const LocalizedText &reason);

    std::unique_ptr<SkinLibrary> m_inUse;
};
