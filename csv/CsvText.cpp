/*
 * Turns file bytes into text and writes bytes back to files. decode recognizes a UTF-16 byte-order
 * mark in either byte order. Otherwise it drops an optional UTF-8 mark and decodes strictly as
 * UTF-8; on failure it decodes line by line to name the first bad line. readFile puts the file's
 * native path in front of any error, and writeFile goes through QSaveFile so the target changes
 * only on a successful commit.
 */
#include "csv/CsvText.h"

#include "platform/TessaranError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace CsvText {

namespace {

// The first line (from 1) holding bytes that are not UTF-8.
int firstLineNotUtf8(const QByteArray &bytes)
{
    int line = 1;
    qsizetype start = 0;
    // Using <= also checks the text after the last newline; start then moves past bytes.size() and
    // the loop ends.
    while (start <= bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // A fresh stateless decoder per line keeps an error in one line from marking later ones.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The decoder works when its result is taken.
        const QString decoded = utf8.decode(bytes.mid(start, end - start));
        if (utf8.hasError())
            return line;
        ++line;
        start = end + 1;
    }
    // If no single line fails, answers one past the last line checked.
    return line;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // FF FE marks little-endian and FE FF big-endian UTF-16; the two mark bytes are dropped before
    // decoding.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16.decode(bytes.mid(2));
        if (utf16.hasError())
            throw TessaranError(QStringLiteral("The file starts as UTF-16 text but is not UTF-16 throughout"));
        return text;
    }
    // The UTF-8 mark is dropped so it does not start the first field; line numbers in the error
    // count from this body.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    if (utf8.hasError())
        throw TessaranError(
            QStringLiteral("The file is not UTF-8 text: line %1 holds bytes that are not UTF-8 (a file saved in a "
                           "code page such as windows-1251?). Save it as CSV in UTF-8 and import it again.")
                .arg(firstLineNotUtf8(body)));
    return text;
}

QString readFile(const QString &path)
{
    QFile file(path);
    // Open and read failures both report the native path and Qt's error text.
    if (!file.open(QIODevice::ReadOnly))
        throw TessaranError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TessaranError(QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    try {
        return decode(bytes);
    } catch (const TessaranError &error) {
        // Rethrown with the path in front of decode's message.
        throw TessaranError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error.message()));
    }
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // A failed open, a short write or a failed commit all throw; without a commit QSaveFile
    // discards its temporary file, so the old file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TessaranError(QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace CsvText
