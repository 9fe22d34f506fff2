/*
 * Converts between bytes and upper-case hexadecimal text. StreamToHex reads the whole device from
 * offset 0 and puts its position back. HexToStream decodes through HexToBytes, which reads
 * characters in pairs and stops at the first pair the chosen HexStop rule rejects, and overwrites
 * the device from its start.
 */
#include "platform/HexStream.h"

#include "platform/TessaranError.h"

#include <cctype>

namespace {

int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    // Inside '0'..'f' but not a digit: any byte will do, keep it deterministic.
    return u & 0x0F;
}

bool decodable(QChar c, HexStop stop)
{
    if (stop == HexStop::NonHexDigit)
        return isxdigit(c.unicode()) && c.unicode() < 128;
    // Under OutsideRange a character such as ':' or 'G' lies between '0' and 'f', so it still
    // decodes, through digitValue's low-nibble fallback.
    return c.unicode() >= 48 && c.unicode() <= 102;
}

void seekOrThrow(QIODevice &stream, qint64 position)
{
    if (!stream.seek(position))
        throw TessaranError(QStringLiteral("Cannot move within the stream: %1").arg(stream.errorString()));
}

} // namespace

QString StreamToHex(QIODevice &stream)
{
    const qint64 remembered = stream.pos();
    seekOrThrow(stream, 0);
    const QByteArray bytes = stream.readAll();
    seekOrThrow(stream, remembered);
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QByteArray HexToBytes(const QString &text, HexStop stop)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    for (int i = 0; i + 1 < text.size(); i += 2) {
        const QChar high = text.at(i), low = text.at(i + 1);
        if (!decodable(high, stop) || !decodable(low, stop))
            break;
        bytes.append(char(digitValue(high) * 16 + digitValue(low)));
    }
    return bytes;
}

void HexToStream(const QString &text, QIODevice &stream)
{
    seekOrThrow(stream, 0);
    const qint64 wanted = text.size() / 2;
    if (stream.size() < wanted) {
        seekOrThrow(stream, stream.size());
        // The device is zero-filled up to half the text's length even when decoding stops earlier.
        // For example, 10 characters on a 2-byte device grow it to 5 bytes.
        stream.write(QByteArray(int(wanted - stream.size()), '\0'));
    }
    seekOrThrow(stream, 0);
    stream.write(HexToBytes(text));
    seekOrThrow(stream, 0);
}
