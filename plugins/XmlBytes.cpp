/*
 * Turns a bank answer's bytes into text. A byte-order mark decides first: UTF-8, or UTF-16 little-
 * or big-endian. Otherwise the encoding named in the XML declaration decides. windows-1251 goes to
 * its own table, no declaration or UTF-8 goes to strict UTF-8, and any other name goes to Qt's
 * decoder. Every path except windows-1251 throws on any invalid byte sequence.
 */
#include "plugins/XmlBytes.h"

#include "platform/TessaranError.h"
#include "plugins/Windows1251.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// The encoding named in the declaration ("<?xml ... encoding="x" ?>"), lower-cased, or
// empty when there is none.
QString declaredEncoding(const QByteArray &bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*?\\bencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    // Only the first 200 bytes are searched, read as Latin-1 so each byte is one character and the
    // ASCII declaration matches whatever the real encoding; a declaration further in is missed and
    // the answer is read as UTF-8.
    const QString head = QString::fromLatin1(bytes.left(200));
    return declaration.match(head).captured(1).toLower();
}

QString decodeStrict(QStringDecoder &decoder, const QByteArray &bytes, const QString &encoding)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw TessaranError("Bank.InvalidText", QStringLiteral("The answer is not valid %1 text"), {encoding});
    return text;
}

} // namespace

QString DecodeXmlBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The mark is dropped so it does not become a leading U+FEFF in the text.
        return decodeStrict(utf8, bytes.mid(3), QStringLiteral("UTF-8"));
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // FF FE marks little-endian, FE FF big-endian; the two bytes are dropped before decoding.
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decodeStrict(utf16, bytes.mid(2), QStringLiteral("UTF-16"));
    }
    const QString encoding = declaredEncoding(bytes);
    if (encoding == QLatin1String("windows-1251") || encoding == QLatin1String("cp1251"))
        return Windows1251::decode(bytes);
    if (encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return decodeStrict(utf8, bytes, QStringLiteral("UTF-8"));
    }
    // The decoder is invalid when Qt knows no encoding by that name.
    QStringDecoder other(encoding.toLatin1().constData());
    if (!other.isValid())
        throw TessaranError("Bank.UnknownEncoding",
                            QStringLiteral("The answer declares the encoding \"%1\", which cannot be read"), {encoding});
    return decodeStrict(other, bytes, encoding);
}
