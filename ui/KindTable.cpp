/*
 * Holds the single table that describes each data kind the window lists, and turns caption
 * descriptions into localized text. all() builds the six descriptors once, on its first call, and
 * returns the same list every time after; of() searches that list by kind. KindGrids walks all()
 * in order, making one grid level per entry and finding its radio button, context menu and
 * commands by the names stored here. Caption::text asks the localizer at each call, so the text
 * follows whatever language is current then.
 */
#include "ui/KindTable.h"

#include "localization/Localizer.h"

QString KindDescriptor::Caption::text(TQZDLocalizer &localizer) const
{
    // The parts are joined in a fixed order: the localized key, then the fixed text, then the
    // localized small key in brackets. {"String.Value", nullptr, "Button.Month"} gives the
    // localized value text, " (", the localized month text and ")". {"String.Country", " (National
    // name)"} gives the localized country text followed by the English suffix.
    QString result;
    // A null key adds nothing, so a caption like Rate is made only of its fixed text.
    if (key)
        result += localizer.GetValueEx(QLatin1String(key), true);
    // The fixed text is UTF-8, so Cyrillic letters in it survive the conversion.
    if (fixed)
        result += QString::fromUtf8(fixed);
    // The small key uses false where the main key uses true; that argument is the localizer's own.
    if (smallKey)
        result += QStringLiteral(" (") + localizer.GetValueEx(QLatin1String(smallKey), false) + QLatin1Char(')');
    return result;
}

namespace {

using Caption = KindDescriptor::Caption;
// Captions shared by several kinds: Day by every dated list, Value by the first grid caption of
// four lists, and Rate by the VAT, refinancing and inflation lists.
const Caption Day{"Caption.DateButton"};
const Caption Value{"String.Value"};
// "Ставка" stays in every language.
const Caption Rate{nullptr, "Ставка"};

} // namespace

// Entries follow the kinds' order on screen, since KindGrids adds a level for each in turn.
const QList<KindDescriptor> &KindDescriptor::all()
{
    using Kind = TMainFrm::Kind;
    // Entries are positional. The grids read these fields: the kind, the radio button name, the
    // level and view names, whether the list is edited in place, its column order, its context
    // menu, and its three commands in add, edit and delete order. A field left out of the column
    // list, such as LetterCode, stays hidden in the grid even though it has a caption here. Only
    // the country list has true for in-place editing; its "ID" column shows only in developer
    // mode. It also has an empty first caption list and no panel.
    static const QList<KindDescriptor> kinds = {
        {Kind::ExchangeRates, "cxRadioButton1", "Курс валюты", "String.Exchange_rate",
         "cxGrid1Level2", "cxGrid1DBTableView2", false, {"DayDate", "FromNumberUnits"},
         {{"DayDate", Day}, {"FromNumberUnits", Value}},
         {{"DayDate", Day}, {"FromNumberUnits", {"String.Exchange_rate"}}},
         Panel{"FromNumberUnits", true, "DayDate", true, true}, true,
         "dxBarSubItem5", "Валюта", "String.Currency", false, "pmExchangeRate",
         {{"dxBarButton6", "Добавить курс валюты", "Button.Add"},
          {"dxBarButton7", "Редактировать курс валюты", "String.Editing"},
          {"dxBarButton8", "Удалить курс валюты", "Menu.Delete"}},
         &TMainFrm::editExchangeRate},
        {Kind::MinimumWage, "cxRadioButton2", "МРОТ", "String.MinimumWage", "cxGrid1Level3",
         "cxGrid1DBTableView3", false, {"DayDate", "mValue", "mValueInDay"},
         {{"DayDate", Day}, {"mValue", {"String.Value", nullptr, "Button.Month"}},
          {"mValueInDay", {"String.Value", nullptr, "Button.Day"}}},
         {{"DayDate", Day}, {"mValue", {"String.a_month"}}, {"mValueInDay", {"String.per_hour"}}},
         Panel{"mValue", false, "DayDate", true, false}, true,
         "dxBarSubItem6", "МРОТ", "String.MinimumWage", true, "pmMinimumWage",
         {{"dxBarButton9", "Добавить МРОТ", "Button.Add"},
          {"dxBarButton10", "Редактировать МРОТ", "String.Editing"},
          {"dxBarButton11", "Удалить МРОТ", "Menu.Delete"}},
         &TMainFrm::editMinimumWage},
        {Kind::RefinancingRate, "cxRadioButton3", "Ставка рефинансирования",
         "String.Discount_rate", "cxGrid1Level4", "cxGrid1DBTableView4", false, {"DayDate", "mvalue"},
         {{"DayDate", Day}, {"mvalue", Value}}, {{"DayDate", Day}, {"mvalue", Rate}},
         Panel{"mvalue", false, "DayDate", true, true}, true,
         "dxBarSubItem7", "Ставка рефенансирования", "String.Discount_rate", true, "pmFFR",
         {{"dxBarButton12", "Добавить ставка", "Button.Add"},
          {"dxBarButton13", "Редактировать ставку", "String.Editing"},
          {"dxBarButton14", "Удалить ставку", "Menu.Delete"}},
         &TMainFrm::editDatedValue},
        {Kind::InflationIndex, "cxRadioButton4", "Индекс инфляции",
         "String.Consumer_price_index", "cxGrid1Level5", "cxGrid1DBTableView5", false, {"DayDate", "mvalue"},
         {{"DayDate", Day}, {"mvalue", Value}}, {{"DayDate", Day}, {"mvalue", Rate}},
         Panel{"mvalue", false, "DayDate", true, false}, true,
         "dxBarSubItem9", "Индекс инфляций", "String.Consumer_price_index", false, "pmInflationIndex",
         {{"dxBarButton22", "Добавить индекс", "Button.Add"},
          {"dxBarButton23", "Редактировать индекс", "String.Editing"},
          {"dxBarButton24", "Удалить индекс", "Menu.Delete"}},
         &TMainFrm::editDatedValue},
        {Kind::VAT, "cxRadioButton5", "НДС", "String.VAT", "cxGrid1Level6", "cxGrid1DBTableView6",
         false, {"mvalue", "Description"},
         {{"mvalue", Value}, {"Description", {"Group.Description"}}},
         {{"mvalue", Rate}, {"Description", {"Group.Description"}}},
         Panel{"mvalue", false, "mvalue", false, false}, false,
         "dxBarSubItem10", "Ставка НДС", "String.VAT", false, "pmVAT",
         {{"dxBarButton25", "Добавить НДС", "Button.Add"},
          {"dxBarButton26", "Редактировать НДС", "String.Editing"},
          {"dxBarButton27", "Удалить НДС", "Menu.Delete"}},
         &TMainFrm::editVAT},
        {Kind::Countries, "cxRadioButton6", "Список валют и стран", "String.Country",
         "cxGrid1Level1", "cxGrid1DBTableView1", true,
         {"ID", "FlagIcon", "CountryName_National", "CountryName_International", "Currency_International",
          "Currency_National"},
         {},
         {{"Currency_International", {"String.Currency", " (International name)"}},
          {"CurrencyShrt_International", {"String.Currency", " (Short name)"}},
          // "с" in both captions is the Cyrillic letter.
          {"LetterCode", {nullptr, "Char сode"}},
          {"NumericCode", {nullptr, "Num сode"}},
          {"CountryName_National", {"String.Country", " (National name)"}},
          {"CountryName_International", {"String.Country", " (International name)"}},
          {"NationalLanguage_National", {"Menu.Language", " (National name)"}},
          {"NationalLanguage_International", {"Menu.Language", " (International name)"}},
          {"Currency_National", {"String.Currency", " (National name)"}},
          {"CurrencyShrt_National", {"String.Currency", " (Short national name)"}},
          {"FlagIcon", {"String.Flag"}}},
         std::nullopt, false,
         "dxBarSubItem8", "Страны/валюта", "String.Country", false, "pmCountry",
         {{"dxBarButton16", "Добавить страну/валюту", "Button.Add"},
          {"dxBarButton17", "Редактировать страну/валюту", "String.Editing"},
          {"dxBarButton18", "Удалить страну/валюту", "Menu.Delete"}},
         &TMainFrm::editCountry},
    };
    // A function-local static is built once on first use, even with concurrent callers, and lives
    // until exit, so references into it stay valid.
    return kinds;
}

const KindDescriptor &KindDescriptor::of(TMainFrm::Kind kind)
{
    // A linear search over six entries, run on each call.
    for (const KindDescriptor &descriptor : all())
        if (descriptor.kind == kind)
            return descriptor;
    // An unmatched kind gets the first entry (exchange rates) rather than an error, the same
    // fallback KindGrids::entry uses.
    return all().front();
}
