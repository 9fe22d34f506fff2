#include "localization/LocalizedMessage.h"

#include "localization/Localizer.h"

QString LocalizedMessage(TQZDLocalizer &localizer, const LocalizedText &text)
{
    return text.text([&localizer](const QString &key) {
        // The localizer answers a key that neither language file holds with this word.
        const QString form = localizer.GetValueEx2(key);
        return form == QLatin1String("Untranslated") ? QString() : form;
    });
}
