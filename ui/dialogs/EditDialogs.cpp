/*
 * Creates the five edit dialogs over the same store, all parented to the main window, and passes
 * the localizer on to each of them.
 */
#include "ui/dialogs/EditDialogs.h"

#include "ui/dialogs/TAddFFRfrm.h"
#include "ui/dialogs/TCountryEdtFrm.h"
#include "ui/dialogs/TExchangeRateEdtFrm.h"
#include "ui/dialogs/TMinimumWageFrm.h"
#include "ui/dialogs/TNDSFrm1.h"

EditDialogs::EditDialogs(Tdm &store, QWidget *mainWindow)
    : AddFFRfrm(new TAddFFRfrm(store, mainWindow))
    , ExchangeRateEdtFrm(new TExchangeRateEdtFrm(store, mainWindow))
    , CountryEdtFrm(new TCountryEdtFrm(store, mainWindow))
    , MinimumWageFrm(new TMinimumWageFrm(store, mainWindow))
    , NDSFrm1(new TNDSFrm1(store, mainWindow))
{
}

void EditDialogs::Localize(TQZDLocalizer &localizer)
{
    // The dialog types differ, so each pointer is cast to EditDialog to form one list of a single
    // type. Each dialog then localizes itself through its own override.
    for (EditDialog *dialog : {static_cast<EditDialog *>(AddFFRfrm), static_cast<EditDialog *>(ExchangeRateEdtFrm),
                               static_cast<EditDialog *>(CountryEdtFrm), static_cast<EditDialog *>(MinimumWageFrm),
                               static_cast<EditDialog *>(NDSFrm1)})
        dialog->Localize(localizer);
}
