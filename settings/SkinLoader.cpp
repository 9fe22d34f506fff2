/*
 * Turns a skin name into a SkinChoice. load() looks up the registered file name, checks it and
 * finds it in the skins folders. loadFile() reads the file, checks it as a resource file,
 * registers it and reads its skin data. m_inUse holds the library whose resources back the look on
 * screen; a new candidate takes its place only after its skin data has been read in full. Outcomes
 * that show the startup look release m_inUse, while Unchanged outcomes keep it registered.
 */
#include "settings/SkinLoader.h"

#include "settings/ResourceFileCheck.h"
#include "settings/SkinFolders.h"
#include "settings/SkinLibrary.h"
#include "settings/SkinsRegistry.h"
#include "platform/TessaranError.h"

#include <QFile>

namespace {

// Skin libraries are small; a larger file is not read into memory at all.
constexpr qint64 largestLibrary = 64 * 1024 * 1024;

// Joins reason and outcome into one sentence, for example: The skin "Blue" cannot be shown: its
// file "…" cannot be read (…). The look stays as it was.
LocalizedText sentence(const QString &name, const LocalizedText &reason, const LocalizedText &outcome)
{
    return {"Skin.CannotBeShown", QStringLiteral("The skin \"%1\" cannot be shown: %2. %3"), {name, reason, outcome}};
}

SkinChoice lookUnchanged(const QString &name, const LocalizedText &reason)
{
    // Touches no library, because the look on screen stays; callers that registered a candidate go
    // through giveUp, which registers the old one again first.
    return {SkinChoice::Look::Unchanged, {},
            sentence(name, reason, {"Skin.LookUnchanged", QStringLiteral("The look stays as it was.")})};
}

} // namespace

SkinLoader::SkinLoader() = default;
SkinLoader::~SkinLoader() = default;

SkinChoice SkinLoader::startupLook(const QString &name, const LocalizedText &reason)
{
    // The program's own look uses none of the library's pictures, so the library in use is
    // dropped.
    release();
    return {SkinChoice::Look::Startup, {},
            sentence(name, reason, {"Skin.StartupLook", QStringLiteral("The program's own look is shown.")})};
}

void SkinLoader::release()
{
    m_inUse.reset();
}

QString SkinLoader::fileInUse() const
{
    return m_inUse ? m_inUse->filePath() : QString();
}

SkinChoice SkinLoader::load(const QString &name)
{
    // An empty name gives the default SkinChoice: Look::Unchanged with no problem text.
    if (name.isEmpty())
        return {};
    const std::optional<QString> fileName = registeredSkinFile(name);
    // A name with no registered string value, "No skin" among them, means the program's own look,
    // without a problem sentence.
    if (!fileName) {
        release();
        return {SkinChoice::Look::Startup, {}, {}};
    }
    // find() would also refuse such a name, but checking here gives it its own message instead of
    // "in none of the skins folders".
    if (!SkinFolders::isPlainFileName(*fileName))
        return startupLook(name, {"Skin.NotPlainName", QStringLiteral("its registered file \"%1\" is not a plain file name"),
                                  {*fileName}});
    const std::optional<QString> path = SkinFolders::find(*fileName);
    if (!path) {
        return startupLook(name, {"Skin.NotInFolders", QStringLiteral("its file \"%1\" is in none of the skins folders (%2)"),
                                  {*fileName, SkinFolders::all().join(QStringLiteral(", "))}});
    }
    return loadFile(name, *path);
}

SkinChoice SkinLoader::loadFile(const QString &name, const QString &filePath)
{
    QFile file(filePath);
    const auto unreadable = [&] {
        return startupLook(name, {"Skin.Unreadable", QStringLiteral("its file \"%1\" cannot be read (%2)"),
                                  {filePath, file.errorString()}});
    };
    if (!file.open(QIODevice::ReadOnly))
        return unreadable();
    // The size is checked before readAll(), so an oversized file is never read into memory.
    if (file.size() > largestLibrary)
        return startupLook(name, {"Skin.TooLarge", QStringLiteral("its file \"%1\" is too large to be a skin library"),
                                  {filePath}});
    const QByteArray bytes = file.readAll();
    // readAll() returns whatever it got, so a failed read shows only in error().
    if (file.error() != QFileDevice::NoError)
        return unreadable();

    // A new library is registered in place of the one in use while it is read; should it
    // fail, the one in use is registered again, so the look on screen keeps its pictures.
    std::unique_ptr<SkinLibrary> candidate;
    // The library in use is reused only when both its path and its bytes are equal. The same path
    // with changed bytes is checked and registered anew.
    if (!m_inUse || m_inUse->filePath() != filePath || m_inUse->bytes() != bytes) {
        const ResourceFileCheck::Result check = ResourceFileCheck::check(bytes);
        if (check.verdict == ResourceFileCheck::Verdict::NotResource)
            return startupLook(name, {"Skin.NoLibrary", QStringLiteral("\"%1\" is no skin library: %2"),
                                      {filePath, check.reason}});
        // A damaged file keeps the current look and library, while a file that is no resource file
        // at all switches to the program's own look. In both cases nothing has been registered
        // yet.
        if (check.verdict == ResourceFileCheck::Verdict::Damaged)
            return lookUnchanged(name, {"Skin.Damaged", QStringLiteral("its file \"%1\" is damaged: %2"),
                                        {filePath, check.reason}});
        candidate = std::make_unique<SkinLibrary>(filePath, bytes);
        // Both libraries map to root(), so the old one is unregistered before the candidate is
        // registered.
        if (m_inUse)
            m_inUse->setRegistered(false);
        candidate->setRegistered(true);
        // The old library is already unregistered here; startupLook releases it, and the candidate
        // is destroyed on return.
        if (!candidate->isRegistered())
            return startupLook(name, {"Skin.NotResource", QStringLiteral("Qt does not accept \"%1\" as a resource file"),
                                      {filePath}});
    }
    // Destroying the candidate unregisters it, and then the previous library is registered again
    // so its url(:/skin/...) pictures resolve once more.
    const auto giveUp = [&](const LocalizedText &reason) {
        candidate.reset();
        if (m_inUse)
            m_inUse->setRegistered(true);
        return lookUnchanged(name, reason);
    };

    const SkinLibrary &library = candidate ? *candidate : *m_inUse;
    std::optional<QByteArray> resource;
    try {
        resource = library.skinResource();
    } catch (const TessaranError &error) {
        return giveUp({"Skin.Refused", QStringLiteral("\"%1\" is refused: %2"), {filePath, error.text()}});
    }
    // The candidate is dropped first, since its destructor unregisters it, and startupLook then
    // releases the library in use as well.
    if (!resource) {
        candidate.reset();
        return startupLook(name, {"Skin.NoResource", QStringLiteral("\"%1\" holds no resource /DXSKINS/SKIN"), {filePath}});
    }
    const qsizetype start = SkinData::startIn(*resource);
    if (start < 0) {
        return giveUp({"Skin.NoSkinData",
                       QStringLiteral("the resource /DXSKINS/SKIN of \"%1\" holds no skin data "
                                      "(no byte 6 followed four bytes later by \"d\")"),
                       {filePath}});
    }
    SkinChoice choice{SkinChoice::Look::Skinned, {}, {}};
    try {
        // mid(start) makes the data begin at its signature, as read() requires, skipping any bytes
        // before it.
        choice.skin = SkinData::read(resource->mid(start));
    } catch (const TessaranError &error) {
        return giveUp({"Skin.DataUnreadable", QStringLiteral("the skin data in \"%1\" cannot be read: %2"),
                       {filePath, error.text()}});
    }
    // The old library was unregistered before the candidate was registered, so its destructor, run
    // by this move, finds nothing left to do.
    if (candidate)
        m_inUse = std::move(candidate);
    return choice;
}
