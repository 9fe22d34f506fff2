#include "platform/TextExcerpt.h"

QString TextExcerpt(const QString &text, int length)
{
    if (text.size() <= length)
        return text;
    qsizetype end = length;
    // A surrogate pair is not cut in two.
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QStringLiteral("...");
}
