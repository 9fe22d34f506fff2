/*
 * Builds language-file and icon fixtures and reads results back. It writes UTF-16 text files,
 * makes single-colour images and packs them into one multi-image icon file. It also gives hex
 * dumps, an icon's centre colour and a log's CR LF lines. The functions are independent and keep
 * no state.
 */
#include "tests/support/LanguageFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QIcon>
#include <QtEndian>
#include <QtTest>


namespace LanguageFixtures {

void writeUtf16(const QString &path, const QString &text, bool withBom, const QString &lineEnd)
{
    QString content = text;
    // Line ends are replaced before encoding, so they are written as UTF-16 too.
    content.replace(u'\n', lineEnd);
    QByteArray bytes;
    if (withBom)
        bytes.append("\xFF\xFE", 2);
    for (const QChar c : std::as_const(content)) {
        char pair[2];
        // Each UTF-16 code unit takes two little-endian bytes; a surrogate pair goes out as two
        // units.
        qToLittleEndian<quint16>(c.unicode(), pair);
        bytes.append(pair, 2);
    }
    QFile file(path);
    // On failure, QVERIFY2 fails the test and returns from this function before anything is
    // written.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(bytes);
}

QImage plainImage(const QColor &color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// Qt writes one image per icon file: header (6 bytes), one directory entry
// (16 bytes), then the picture. Several of them are joined into one file here.
QByteArray icoFile(const QList<QImage> &images)
{
    QList<QByteArray> entries, pictures;
    for (const QImage &image : images) {
        QByteArray single;
        QBuffer buffer(&single);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "ICO"))
            qFatal("The icon plug-in cannot write icons");
        // In each single-image file, bytes 6 to 21 are the directory entry and the rest is the
        // picture.
        entries.append(single.mid(6, 16));
        pictures.append(single.mid(22));
    }
    QByteArray file("\0\0\1\0", 4);
    char count[2];
    qToLittleEndian<quint16>(quint16(images.size()), count);
    file.append(count, 2);
    // The first picture starts after the header and all entries: two images give 6 + 32 = 38.
    quint32 offset = quint32(6 + 16 * images.size());
    for (int i = 0; i < images.size(); ++i) {
        QByteArray entry = entries.at(i);
        // The offset field at byte 12 of each entry is rewritten to point at its picture in the
        // joined file.
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        file.append(entry);
        offset += quint32(pictures.at(i).size());
    }
    for (const QByteArray &picture : std::as_const(pictures))
        file.append(picture);
    return file;
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QColor centreColour(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
}

QStringList readLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A trailing CR LF leaves an empty last piece, which is dropped; an empty file therefore gives
    // an empty list.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace LanguageFixtures
