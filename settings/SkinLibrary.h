#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A skin library file held in memory. While it is registered, its resources are Qt
// resources below ":/skin", so a skin's style sheet may use pictures of its own file
// (url(:/skin/images/arrow.png)). At most one library is registered at a time; the
// destructor unregisters it.
class SkinLibrary
{
public:
    // `bytes` must have passed ResourceFileCheck: Qt trusts what it is given.
    SkinLibrary(const QString &filePath, const QByteArray &bytes);
    ~SkinLibrary();
    SkinLibrary(const SkinLibrary &) = delete;
    SkinLibrary &operator=(const SkinLibrary &) = delete;

    const QString &filePath() const { return m_filePath; }
    const QByteArray &bytes() const { return m_bytes; }

    // Registers or unregisters the library; registering fails when Qt refuses the bytes.
    void setRegistered(bool registered);
    bool isRegistered() const { return m_registered; }

    // The resource skinEntry() of this library (registered), or nothing when it has none.
    // Throws TessaranError (a clause naming the entry) when it would hold more than
    // largestSkinData once decompressed, or cannot be decompressed.
    std::optional<QByteArray> skinResource() const;

    // "/DXSKINS/SKIN", the entry holding the skin data.
    static QString skinEntry();
    // Skins are a few kilobytes; more than this is refused before it is decompressed.
    static constexpr qint64 largestSkinData = 16 * 1024 * 1024;

    // The resource path the registered library is mapped at: "/skin".
    static QString root();

private:
    const QString m_filePath;
    const QByteArray m_bytes;
    bool m_registered = false;
};
