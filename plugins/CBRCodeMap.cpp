#include "CBRCodeMap.h"

#include "IniDocument.h"
#include "ProgramFolder.h"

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

} // namespace

namespace CBRCodeMap {

QString filePath()
{
    return ProgramFolder::path() + QStringLiteral("/ToISOFromCBR.ini");
}

QString bankCode(int numericCode)
{
    const IniDocument map = IniDocument::loadText(filePath());
    return stripped(map.readString(QStringLiteral("Currency"), QString::number(numericCode), Unsupported));
}

} // namespace CBRCodeMap
