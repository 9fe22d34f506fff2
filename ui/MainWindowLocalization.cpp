// The window's texts in the current language: the localizer and its language
// selector, the caption pass and the display labels of the shared queries' fields.
#include "MainWindow.h"

#include "GridModel.h"
#include "ImageList.h"
#include "LanguageSelector.h"
#include "Localizer.h"
#include "Query.h"
#include "Tdm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

void TMainFrm::createLocalizer()
{
    QZDLocalizer1 = new TQZDLocalizer(this);
    QZDLocalizer1->setObjectName(QStringLiteral("QZDLocalizer1"));
    QZDLocalizer1->setMode(TQZDLocalizer::wtWorkMode);
    QZDLocalizer1->setFolderWorkMode(QStringLiteral(".\\langs\\"));
    QZDLocalizer1->setDefaultLanguage(QStringLiteral("English"));
    QZDLocalizer1->setCurrentLanguage(QStringLiteral("Russian"));
    QZDLocalizer1->setFlagsList(ImageList2);
    QZDLocalizer1->setLangMask(QStringLiteral("%lngNameLat% (%lngName%) [%lngNameShrt%]"));
    connect(QZDLocalizer1, &TQZDLocalizer::OnSetLanguage, this,
            [this] { guarded([this] { QZDLocalizer1SetLanguage(); }); });
    ReloadImageComboBox(*QZDLocalizer1, cxBarEditItem1);
}

void TMainFrm::addCaptionPass(std::function<void()> pass)
{
    m_captionPasses << std::move(pass);
}

void TMainFrm::cxBarEditItem1Change()
{
    QZDLocalizer1->setCurrentLanguage(cxBarEditItem1->currentData().toString());
}

void TMainFrm::QZDLocalizer1SetLanguage()
{
    LocalizeForms();
    cxLabel3->setText(QZDLocalizer1->GetValueEx(QStringLiteral("String.DataLastEditorRecord"), true)
                      + QLatin1Char(':'));
    LocalezeFields();
    cxRadioButton1Click();
}

void TMainFrm::LocalizeForms()
{
    const auto text = [this](const char *key) { return QZDLocalizer1->GetValueEx(QLatin1String(key), true); };
    const auto small = [this](const char *key) { return QZDLocalizer1->GetValueEx(QLatin1String(key), false); };
    // Hint: "caption" copies the new caption into the hint, a key looks the hint up.
    enum class Hint { Keep, Caption, Key };
    const auto menu = [&](QMenu *item, const char *key, Hint hint = Hint::Keep) {
        item->setTitle(text(key));
        if (hint == Hint::Caption)
            item->menuAction()->setToolTip(item->title());
        else if (hint == Hint::Key)
            item->menuAction()->setToolTip(text(key));
    };
    const auto action = [&](QAction *item, const char *key, Hint hint = Hint::Keep) {
        item->setText(text(key));
        if (hint == Hint::Caption)
            item->setToolTip(item->text());
        else if (hint == Hint::Key)
            item->setToolTip(text(key));
    };
    const auto family = [&](QAction *add, QAction *edit, QAction *remove) {
        action(add, "Button.Add");
        action(edit, "String.Editing");
        action(remove, "Menu.Delete");
    };

    setWindowTitle(text("String.Tessaran"));
    menu(dxBarSubItem4, "String.Editing", Hint::Caption);
    action(dxBarButton6, "Button.Add");
    menu(dxBarSubItem5, "String.Currency");
    action(dxBarButton7, "String.Editing");
    action(dxBarButton8, "Menu.Delete");
    menu(dxBarSubItem6, "String.MinimumWage", Hint::Caption);
    menu(dxBarSubItem7, "String.Discount_rate", Hint::Key);
    family(dxBarButton9, dxBarButton10, dxBarButton11);
    family(dxBarButton12, dxBarButton13, dxBarButton14);
    menu(dxBarSubItem8, "String.Country");
    family(dxBarButton16, dxBarButton17, dxBarButton18);
    menu(dxBarSubItem9, "String.Consumer_price_index");
    family(dxBarButton22, dxBarButton23, dxBarButton24);
    menu(dxBarSubItem10, "String.VAT");
    family(dxBarButton25, dxBarButton26, dxBarButton27);
    menu(dxBarSubItem11, "Menu.Files", Hint::Key);
    action(dxBarButton4, "Menu.Exit", Hint::Key);
    menu(dxBarSubItem12, "Menu.Help");
    menu(dxBarSubItem13, "String.title_expense_comment");
    dxBarButton1->setText(text("String.Exchange_rate") + QStringLiteral(" (The Central Bank of the Russian Federation)"));
    cxButtonCancelUpdate->setText(text("Button.Cancel"));
    cxBarEditItem1Caption->setText(text("Menu.InterfaceLang"));
    cxBarEditItem1->setToolTip(cxBarEditItem1Caption->text());
    action(dxBarButton5, "String.Content", Hint::Caption);
    action(dxBarButton15, "String.Web", Hint::Caption);
    action(dxBarButton29, "String.EMail", Hint::Caption);
    action(dxBarButton30, "Menu.About", Hint::Caption);

    cxGroupBox2->setTitle(text("String.Information"));
    cxLabel1->setText(text("String.time_input_date_updated"));
    cxGroupBox3->setTitle(text("String.QuickSearch"));
    cxButton1->setText(text("String.Find"));
    cxGroupBox4->setTitle(text("String.Quick_calculation"));
    cxGroupBox1->setTitle(text("String.Information"));
    cxRadioButton1->setText(text("String.Exchange_rate"));
    cxRadioButton2->setText(text("String.MinimumWage"));
    cxRadioButton3->setText(text("String.Discount_rate"));
    cxRadioButton4->setText(text("String.Consumer_price_index"));
    cxRadioButton5->setText(text("String.VAT"));
    cxRadioButton6->setText(text("String.Country"));
    cxBarEditItem2Caption->setText(text("Menu.Skins"));
    cxBarEditItem2->setToolTip(cxBarEditItem2Caption->text());

    GridModel::setCaption(cxGrid1DBTableView5, QStringLiteral("DayDate"), text("Caption.DateButton"));
    GridModel::setCaption(cxGrid1DBTableView5, QStringLiteral("mvalue"), text("String.Value"));
    GridModel::setCaption(cxGrid1DBTableView6, QStringLiteral("Description"), text("Group.Description"));
    GridModel::setCaption(cxGrid1DBTableView4, QStringLiteral("DayDate"), text("Caption.DateButton"));
    GridModel::setCaption(cxGrid1DBTableView6, QStringLiteral("mvalue"), text("String.Value"));
    GridModel::setCaption(cxGrid1DBTableView4, QStringLiteral("mvalue"), text("String.Value"));
    GridModel::setCaption(cxGrid1DBTableView3, QStringLiteral("DayDate"), text("Caption.DateButton"));
    GridModel::setCaption(cxGrid1DBTableView3, QStringLiteral("mValue"),
                        text("String.Value") + QStringLiteral(" (") + small("Button.Month") + QLatin1Char(')'));
    GridModel::setCaption(cxGrid1DBTableView3, QStringLiteral("mValueInDay"),
                        text("String.Value") + QStringLiteral(" (") + small("Button.Day") + QLatin1Char(')'));
    GridModel::setCaption(cxGrid1DBTableView2, QStringLiteral("DayDate"), text("Caption.DateButton"));
    GridModel::setCaption(cxGrid1DBTableView2, QStringLiteral("FromNumberUnits"), text("String.Value"));

    cxLabel4->setText(text("String.First_record"));
    cxLabel6->setText(text("String.Last_record"));
    cxLabel5->setText(text("String.Unit"));
    cxLabel7->setText(text("String.Total"));
    cxLabel8->setText(text("String.Country"));

    for (const std::function<void()> &pass : std::as_const(m_captionPasses))
        pass();
}

void TMainFrm::LocalezeFields()
{
    if (!m_dm)
        return;
    const auto text = [this](const char *key) { return QZDLocalizer1->GetValueEx(QLatin1String(key), true); };
    const auto label = [](Query *query, const char *field, const QString &caption) {
        query->FieldByName(QLatin1String(field)).setDisplayLabel(caption);
    };
    const QString rate = QStringLiteral("Ставка");
    label(m_dm->mqryExchangeRate, "DayDate", text("Caption.DateButton"));
    label(m_dm->mqryExchangeRate, "FromNumberUnits", text("String.Exchange_rate"));
    label(m_dm->mqryMinimumWage, "DayDate", text("Caption.DateButton"));
    label(m_dm->mqryMinimumWage, "mValue", text("String.a_month"));
    label(m_dm->mqryMinimumWage, "mValueInDay", text("String.per_hour"));
    label(m_dm->mqryFederalFundsRate, "DayDate", text("Caption.DateButton"));
    label(m_dm->mqryFederalFundsRate, "mvalue", rate);
    label(m_dm->mqryInflationIndex, "DayDate", text("Caption.DateButton"));
    label(m_dm->mqryInflationIndex, "mvalue", rate);
    label(m_dm->mqryVAT, "mvalue", rate);
    label(m_dm->mqryVAT, "Description", text("Group.Description"));
    Query *countries = m_dm->myqryCountry;
    label(countries, "Currency_International", text("String.Currency") + QStringLiteral(" (International name)"));
    label(countries, "CurrencyShrt_International", text("String.Currency") + QStringLiteral(" (Short name)"));
    // "с" in both captions is the Cyrillic letter.
    label(countries, "LetterCode", QStringLiteral("Char сode"));
    label(countries, "NumericCode", QStringLiteral("Num сode"));
    label(countries, "CountryName_National", text("String.Country") + QStringLiteral(" (National name)"));
    label(countries, "CountryName_International", text("String.Country") + QStringLiteral(" (International name)"));
    label(countries, "NationalLanguage_National", text("Menu.Language") + QStringLiteral(" (National name)"));
    label(countries, "NationalLanguage_International", text("Menu.Language") + QStringLiteral(" (International name)"));
    label(countries, "Currency_National", text("String.Currency") + QStringLiteral(" (National name)"));
    label(countries, "CurrencyShrt_National", text("String.Currency") + QStringLiteral(" (Short national name)"));
    label(countries, "FlagIcon", text("String.Flag"));
}
