/*
 * Adapts the localizer's GetValueEx and GetValueEx2 into LocalizedTexts callbacks, each capturing
 * it by reference.
 */
#include "plugins/dialog/LocalizerTexts.h"

#include "localization/Localizer.h"

LocalizedTexts LocalizerTexts(TQZDLocalizer &localizer)
{
    return {[&localizer](const QString &key, bool upperCaseFirst) { return localizer.GetValueEx(key, upperCaseFirst); },
            [&localizer](const QString &key) { return localizer.GetValueEx2(key); }};
}
