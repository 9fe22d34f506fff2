#include "plugins/AnswerExcerpt.h"

#include "platform/TextExcerpt.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

constexpr int MaxWords = 12;
constexpr int MaxCharacters = 120;

} // namespace

QString AnswerExcerpt(const QByteArray &body)
{
    // Pages of traffic filters and error pages are UTF-8 or plain ASCII; anything else
    // shows as replacement characters, which is still enough to recognise it.
    QString text = QString::fromUtf8(body.left(64 * 1024));
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    const QString stripped = QString(text).remove(hidden).replace(markup, QStringLiteral(" ")).simplified();
    // A page that is all markup (or a head only) still says something in its title.
    if (!stripped.isEmpty())
        text = stripped;
    else
        text = text.simplified();
    if (text.isEmpty())
        return QStringLiteral("(an empty answer)");
    const QStringList words = text.split(QLatin1Char(' '));
    const QString excerpt = words.mid(0, MaxWords).join(QLatin1Char(' '));
    if (excerpt.size() < text.size() && excerpt.size() <= MaxCharacters)
        return QLatin1Char('"') + excerpt + QStringLiteral("...\"");
    return QLatin1Char('"') + TextExcerpt(excerpt, MaxCharacters) + QLatin1Char('"');
}
