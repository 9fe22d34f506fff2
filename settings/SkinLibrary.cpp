#include "SkinLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

namespace {

const uchar *resourceData(const QByteArray &bytes)
{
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
    m_registered = registered ? QResource::registerResource(resourceData(m_bytes), root())
                              : !QResource::unregisterResource(resourceData(m_bytes), root());
}

std::optional<QByteArray> SkinLibrary::skinResource() const
{
    if (!m_registered)
        return std::nullopt;
    QFile resource(u':' + root() + QStringLiteral("/DXSKINS/SKIN"));
    if (!QFileInfo(resource).isFile() || !resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    return resource.readAll();
}
