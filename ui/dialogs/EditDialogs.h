#pragma once

class QWidget;
class TAddFFRfrm;
class TCountryEdtFrm;
class TExchangeRateEdtFrm;
class TMinimumWageFrm;
class TNDSFrm1;
class Tdm;
class TQZDLocalizer;

// The five edit dialogs, created once right after the data module, in start-up order,
// as children of the main window, and reused by its commands.
class EditDialogs
{
public:
    EditDialogs(Tdm &store, QWidget *mainWindow);

    // The dialogs' rows of the caption pass.
    void Localize(TQZDLocalizer &localizer);

    TAddFFRfrm *const AddFFRfrm;
    TExchangeRateEdtFrm *const ExchangeRateEdtFrm;
    TCountryEdtFrm *const CountryEdtFrm;
    TMinimumWageFrm *const MinimumWageFrm;
    TNDSFrm1 *const NDSFrm1;
};
