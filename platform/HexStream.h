#pragma once

#include <QIODevice>
#include <QString>

// The text form of binary data (flag icons): upper-case hexadecimal, two digits per byte.

// The bytes of the device from its start; the device's position is kept.
QString StreamToHex(QIODevice &stream);

// Writes the bytes encoded in text from the device's start, growing it to half the
// text's length when it is shorter; decoding stops at a last single character or at
// the first pair with a character outside '0'..'f'. Leaves the device at its start.
void HexToStream(const QString &text, QIODevice &stream);

enum class HexStop {
    OutsideRange,   // stop at a character outside '0'..'f' (the store's rule)
    NonHexDigit     // stop at a pair that is not two hexadecimal digits (language files)
};

// Hexadecimal text to bytes, two characters a byte, for callers that hold bytes.
QByteArray HexToBytes(const QString &text, HexStop stop = HexStop::OutsideRange);
