#pragma once

class QComboBox;
class TQZDLocalizer;

// Fills a language selector from the localizer's list, in list order: item data = the
// language's FileName, icon = its flag from the localizer's flag list (none without a
// list), text = its LanguageDescription. Filling is not a choice of the user: the
// selector's change handlers stay quiet and no language is selected until the caller
// sets one.
void ReloadImageComboBox(TQZDLocalizer &localizer, QComboBox *combobox);
