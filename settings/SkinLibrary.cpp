/*
 * Holds one skin library's bytes and maps them into Qt's resource system at root() on request,
 * then reads the skin entry back out through a ":/skin" path. skinResource() answers nothing until
 * setRegistered(true) has succeeded. The destructor unregisters before m_bytes is destroyed, so Qt
 * never keeps a pointer into freed memory.
 */
#include "settings/SkinLibrary.h"

#include "platform/TessaranError.h"

#include <QFileInfo>
#include <QResource>

namespace {

const uchar *resourceData(const QByteArray &bytes)
{
    // Qt reads the registered resource data through this pointer for as long as the library is
    // registered, so m_bytes is const and lives as long as the object.
    return reinterpret_cast<const uchar *>(bytes.constData());
}

} // namespace

SkinLibrary::SkinLibrary(const QString &filePath, const QByteArray &bytes)
    : m_filePath(filePath), m_bytes(bytes)
{
}

SkinLibrary::~SkinLibrary()
{
    setRegistered(false);
}

QString SkinLibrary::root()
{
    return QStringLiteral("/skin");
}

void SkinLibrary::setRegistered(bool registered)
{
    if (registered == m_registered)
        return;
    // m_registered follows the outcome: a refused registration leaves it false, and a failed
    // unregistration leaves it true.
    m_registered = registered ? QResource::registerResource(resourceData(m_bytes), root())
                              : !QResource::unregisterResource(resourceData(m_bytes), root());
}

std::optional<QByteArray> SkinLibrary::skinResource() const
{
    if (!m_registered)
        return std::nullopt;
    // For example, ":" + "/skin" + "/DXSKINS/SKIN" gives ":/skin/DXSKINS/SKIN".
    const QString path = u':' + root() + skinEntry();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QResource resource(path);
    // The size the entry states is checked before anything is decompressed: Qt decompresses
    // into a buffer of exactly that size, so an entry holding more fails there instead of
    // taking the memory.
    const qint64 size = resource.uncompressedSize();
    if (size > largestSkinData) {
        throw TessaranError("Skin.EntryTooLarge",
                            QStringLiteral("its entry %1 holds %2 bytes once decompressed, more than the %3 MB a skin may hold"),
                            {skinEntry(), QString::number(size), QString::number(largestSkinData / (1024 * 1024))});
    }
    const QByteArray data = resource.uncompressedData();
    // A negative stated size, or a result whose length differs from it, counts as an entry that
    // cannot be decompressed.
    if (size < 0 || data.size() != size)
        throw TessaranError("Skin.EntryBroken", QStringLiteral("its entry %1 cannot be decompressed"), {skinEntry()});
    // This QByteArray owns a copy of the bytes, so the result stays valid after the library is
    // unregistered or destroyed.
    return QByteArray(data.constData(), data.size());
}

QString SkinLibrary::skinEntry()
{
    return QStringLiteral("/DXSKINS/SKIN");
}
