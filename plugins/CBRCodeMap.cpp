#include "plugins/CBRCodeMap.h"

#include "platform/IniDocument.h"
#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"

#include <QFile>

namespace {

// Spaces and control characters (every character up to the space) at both ends.
QString stripped(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= ' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}

// The map is read as UTF-8; its codes are ASCII, so a file in Windows-1251 reads the same.
// A file in UTF-16 or UTF-32 (a byte-order mark, or zero bytes between the letters) would
// read as no entry at all, so it is refused, naming the file.
IniDocument loadMap(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return IniDocument();
    if (!file.open(QIODevice::ReadOnly))
        throw TessaranError("Bank.FileUnreadable", QStringLiteral("Cannot read the file \"%1\": %2"),
                            {path, file.errorString()});
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0'))
        throw TessaranError("Bank.FileEncoding",
                            QStringLiteral("The file \"%1\" is not in a supported encoding (it looks like UTF-16 or "
                                           "UTF-32); save it as UTF-8, ASCII or Windows-1251"),
                            {path});
    return IniDocument::fromText(QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes));
}

} // namespace

namespace CBRCodeMap {

QString filePath()
{
    return ProgramFolder::path() + QStringLiteral("/ToISOFromCBR.ini");
}

QString bankCode(int numericCode)
{
    const QString code = stripped(loadMap(filePath()).readString(QStringLiteral("Currency"), QString::number(numericCode), Unsupported));
    return code.isEmpty() ? Unsupported : code;
}

} // namespace CBRCodeMap
