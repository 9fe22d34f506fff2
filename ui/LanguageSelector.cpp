/*
 * Refills a language combo box from the localizer's list, each item carrying its FileName as data.
 */
#include "ui/LanguageSelector.h"

#include "localization/Localizer.h"

#include <QComboBox>
#include <QSignalBlocker>

void ReloadImageComboBox(TQZDLocalizer &localizer, QComboBox *combobox)
{
    // Blocked signals keep clear and addItem from firing the selector's change handlers.
    const QSignalBlocker quiet(combobox);
    combobox->clear();
    ImageList *flags = localizer.FlagsList();
    if (flags)
        combobox->setIconSize(flags->imageSize());
    for (int i = 0; i < localizer.Count(); ++i) {
        const TLangItem item = localizer.GetItem(i);
        combobox->addItem(flags ? flags->icon(item.ImageIndex) : QIcon(), localizer.LanguageDescription(i),
                          item.FileName);
    }
    combobox->setCurrentIndex(-1);
}
