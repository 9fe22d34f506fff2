/*
 * Renders a LocalizedText: its key's translation, else its English form, with %1 to %9 replaced by
 * the arguments. Each argument is rendered recursively with the same translator.
 */
#include "platform/LocalizedText.h"

QString LocalizedText::text(const Translate &translate) const
{
    if (key.isEmpty())
        return english;
    const QString translated = translate ? translate(key) : QString();
    const QString &form = translated.isEmpty() ? english : translated;
    // One pass, so that a value holding "%2" is not filled in again.
    QString result;
    result.reserve(form.size());
    for (qsizetype i = 0; i < form.size(); ++i) {
        const int number = i + 1 < form.size() ? form.at(i + 1).digitValue() : -1;
        // A reference beyond args, such as %3 with two arguments, or %0, is copied literally.
        if (form.at(i) == u'%' && number >= 1 && std::size_t(number) <= args.size()) {
            result += args[std::size_t(number) - 1].text(translate);
            ++i;
        } else {
            result += form.at(i);
        }
    }
    return result;
}
