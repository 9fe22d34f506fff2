// The main window on the offscreen platform over a real embedded store with a small
// fixture: its components, kind switching, the selectors reopening the right lists, the
// record panel's edge cases, the quick search, language switching, developer mode,
// closing, and the lists kept in step with the country selector.
#include "tests/support/StoreFixture.h"

#include "ui/widgets/InputBox.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/MainWindow.h"
#include "ui/MenuMnemonics.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"
#include "localization/Localizer.h"
#include "platform/OleDate.h"
#include "platform/ShortDate.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// Three consecutive days of roubles per US dollar, each with a different form of rate, used
// throughout the panel and search tests.
const QDate may26(2010, 5, 26);
const QDate may27(2010, 5, 27);
const QDate may28(2010, 5, 28);

} // namespace

// One store and one window serve the whole case; init puts back the state every test expects
// (developer mode off, Russian, Russia, the US dollar, exchange rates, amount 0), so tests may
// change these freely.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, init before each test function and cleanupTestCase at the
    // end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void everyComponentIsThere_data();
    void everyComponentIsThere();
    void startsOnRussiaAndExchangeRates();
    void commandsAreSharedWithTheContextMenus();
    void kindSwitch_data();
    void kindSwitch();
    void countryChangeReopensTheLists();
    void currencyChangeReopensTheRates();
    void panelOfExchangeRates_data();
    void panelOfExchangeRates();
    void emptyListPanel();
    void firstAndLastRecordAreEarliestAndLatest();
    void vatPanelShowsSmallestAndLargestRate();
    void expressCalculation_data();
    void expressCalculation();
    void countryListKeepsThePreviousPanel();
    void quickSearchHitAndMiss();
    void languageSwitchRetitlesTheWindow();
    void noCaptionIsCutOff_data();
    void noCaptionIsCutOff();
    void developerKey_data();
    void developerKey();
    void developerModeOffAsksNothing();
    void foreignReopenIsRealigned();
    void anIndicatorListReopensNoShownList();
    void writesFromAnywhereShowAtOnce_data();
    void writesFromAnywhereShowAtOnce();
    void aCountryAddedByFreeSqlIsListed();
    void writesElsewhereLeaveTheGridAlone_data();
    void writesElsewhereLeaveTheGridAlone();
    void datedWritesUseTheSelectorsCountry();
    void closingInAutomationModeHides();
    void closingSavesTheSettings();

private:
    template <typename T>
    T *child(const char *name)
    {
        // qFatal stops the whole run at once when a component is missing, so no caller
        // dereferences null; names are the window's object names.
        T *found = m_window->findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("No component %s", name);
        return found;
    }
    void selectCountry(const QString &name);
    void focusRow(QTableView *view, int row);
    // The text for a key in the current language, so expected labels follow whichever language is
    // active.
    QString text(const char *key) { return m_window->localizer()->GetValueEx(QLatin1String(key), true); }
    void useLanguage(const QString &language);

    // Holds the XDG config folder, so settings saved on close land in a temporary place.
    QTemporaryDir m_config;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<TMainFrm> m_window;
    // Store ids of the four countries by name, filled from loadCountries in initTestCase.
    QHash<QString, QString> m_ids;
};

void MainWindowTest::initTestCase()
{
    // Qt's own warnings of an index given to the wrong model or none: the window's use of
    // its models is wrong somewhere.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QModelIndex.* is not valid|checkIndex")));
    // Set before the store or window exists, so every settings path they compute points into the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
    // Russian default locale: days read dd.MM.yyyy and numbers use a decimal comma, as the
    // expected texts below assume.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    m_store = std::make_unique<StoreFixture>();
    // The built .lng files are copied from the program's build folder, given by an environment
    // variable, into the fixture's program folder, so language switches have real translations to
    // load.
    const QDir built(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/langs"));
    QVERIFY(QDir(m_store->programFolder()).mkpath(QStringLiteral("langs")));
    for (const QString &file : built.entryList({QStringLiteral("*.lng")}))
        QVERIFY(QFile::copy(built.filePath(file), m_store->programFolder() + QStringLiteral("/langs/") + file));

    // loadCountries returns the ids in the order given, which the map below relies on.
    const QStringList ids = m_store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"},
                                                    {"United States", "USD", 840, "US Dollar"},
                                                    {"Germany", "EUR", 978, "Euro"},
                                                    {"Japan", "JPY", 392, "Yen"}});
    m_ids = {{"Russia", ids[0]}, {"United States", ids[1]}, {"Germany", ids[2]}, {"Japan", ids[3]}};
    Tdm &dm = m_store->dm();
    const auto amount = [](double value) { return Currency::fromDouble(value); };
    // Roubles per US dollar: an ordinary rate, 1 per 3 units, and a nominal of 0.
    dm.ExchangeRateAdd(643, 840, amount(30.5), amount(1), may26, "internet");
    // 1 rouble for 3 dollars is 0.3333 per unit.
    dm.ExchangeRateAdd(643, 840, amount(1), amount(3), may27, "manual");
    // A nominal of 0 gives no rate per unit, shown as 0 in the panel.
    dm.ExchangeRateAdd(643, 840, amount(31.25), amount(0), may28, "import");
    // Roubles per euro, with a source in another letter case.
    dm.ExchangeRateAdd(643, 978, amount(40), amount(1), may26, "Manual");
    // The dated and VAT adds below take the store's current country, so it is moved to Russia
    // first and to Germany before the German VAT.
    m_store->locateCountry("Russia");
    // Two refinancing days, 8.75 in January and 7.75 in June; the list shows June first.
    dm.FederalFundsRateAdd(amount(8.75), QDate(2010, 1, 1), "manual");
    dm.FederalFundsRateAdd(amount(7.75), QDate(2010, 6, 1), "manual");
    dm.InflationIndexAdd(amount(6.5), QDate(2010, 3, 1), "manual");
    dm.MinimumWageAdd(QDate(2010, 1, 1), amount(4330), amount(25.77), "manual");
    dm.VATAdd(amount(18), "Standard", "manual");
    dm.VATAdd(amount(10), "Reduced", "manual");
    m_store->locateCountry("Germany");
    dm.VATAdd(amount(19), "Normal", "manual");
    dm.VATAdd(amount(7), "Reduced", "manual");

    // The window is made after the data, so its first load sees every row; the data module is
    // attached before the settings, and the country selector is filled before showing.
    m_window = std::make_unique<TMainFrm>();
    m_window->setDataModule(&dm);
    m_window->settings() = TessaranSettings::defaults();
    m_window->ReloadCountryImageCombo();
    m_window->show();
    // Waits until the platform reports the window exposed, so sizes and layouts are real.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowTest::init()
{
    // failOnWarning patterns last for one test function, so they are registered again before each
    // one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QModelIndex.* is not valid|checkIndex")));
    // Leaving developer mode asks nothing; only entering it asks for the key.
    if (m_window->IsDevMode())
        m_window->ShowDev(false);
    if (m_window->localizer()->CurrentLanguage() != QLatin1String("Russian"))
        useLanguage(QStringLiteral("Russian"));
    selectCountry("Russia");
    m_window->setSelectedCurrency(840);
    child<QRadioButton>("cxRadioButton1")->click();
    // The amount is cleared so the result field starts at 0.
    child<QDoubleSpinBox>("cxCurrencyEdit1")->setValue(0);
}

void MainWindowTest::cleanupTestCase()
{
    m_window.reset();
}

void MainWindowTest::selectCountry(const QString &name)
{
    auto *selector = child<QComboBox>("cxImageComboBox1");
    selector->setCurrentIndex(selector->findData(m_ids.value(name)));
    // Confirms the selector change reached the window.
    QCOMPARE(m_window->selectedCountryId(), m_ids.value(name));
}

void MainWindowTest::focusRow(QTableView *view, int row)
{
    // The column at the first visual position, which need not be logical column 0 when columns are
    // reordered or hidden.
    view->setCurrentIndex(view->model()->index(row, view->horizontalHeader()->logicalIndex(0)));
}

void MainWindowTest::useLanguage(const QString &language)
{
    auto *selector = child<QComboBox>("cxBarEditItem1");
    const int item = selector->findData(language);
    // findData gives -1 for a language not listed; the failure message names it.
    QVERIFY2(item >= 0, qPrintable(language));
    selector->setCurrentIndex(item);
    QCOMPARE(m_window->localizer()->CurrentLanguage(), language);
}

void MainWindowTest::everyComponentIsThere_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    const QList<std::pair<QString, QString>> components = {
        {"dxBarManager1Bar1", "QMenuBar"}, {"cxPageControl1", "QTabWidget"}, {"cxTabSheet1", "QWidget"},
        {"Panel1", "QWidget"}, {"Panel2", "QWidget"}, {"Panel3", "QWidget"}, {"Panel4", "QWidget"},
        {"cxGroupBox1", "QGroupBox"}, {"cxGroupBox2", "QGroupBox"}, {"cxGroupBox3", "QGroupBox"},
        {"cxGroupBox4", "QGroupBox"}, {"cxDateEdit1", "QDateEdit"}, {"cxButton1", "QPushButton"},
        {"cxCurrencyEdit1", "QDoubleSpinBox"}, {"cxCurrencyEdit2", "QDoubleSpinBox"},
        {"cxImageComboBox1", "QComboBox"}, {"cxLookupComboBox1", "LookupComboBox"},
        {"cxProgressBar1", "QProgressBar"}, {"cxButtonCancelUpdate", "QPushButton"}, {"UpdateOptFrm", "TUpdateOptFrm"},
        {"cxGrid1", "QStackedWidget"}, {"cxBarEditItem1", "QComboBox"},
        {"cxBarEditItem2", "QComboBox"}, {"QZDLocalizer1", "TQZDLocalizer"}, {"ImageList1", "ImageList"},
        {"ImageList2", "ImageList"}, {"pmCountry", "QMenu"}, {"pmExchangeRate", "QMenu"},
        {"pmMinimumWage", "QMenu"}, {"pmFFR", "QMenu"}, {"pmInflationIndex", "QMenu"}, {"pmVAT", "QMenu"},
    };
    // inherits accepts subclasses, so a component may be of a class derived from the one named.
    for (const auto &[name, className] : components)
        QTest::newRow(qPrintable(name)) << name << className;
    for (int i = 1; i <= 9; ++i)
        QTest::newRow(qPrintable(QStringLiteral("cxLabel%1").arg(i))) << QStringLiteral("cxLabel%1").arg(i) << "QLabel";
    for (int i = 1; i <= 6; ++i) {
        QTest::newRow(qPrintable(QStringLiteral("cxRadioButton%1").arg(i)))
            << QStringLiteral("cxRadioButton%1").arg(i) << "QRadioButton";
        QTest::newRow(qPrintable(QStringLiteral("cxGrid1Level%1").arg(i))) << QStringLiteral("cxGrid1Level%1").arg(i)
                                                                            << "QWidget";
        QTest::newRow(qPrintable(QStringLiteral("cxGrid1DBTableView%1").arg(i)))
            << QStringLiteral("cxGrid1DBTableView%1").arg(i) << "QTableView";
    }
    // Thirty-two bar buttons are expected; the 28th is the developer command hidden outside
    // developer mode.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                  28, 29, 30, 31, 32})
        QTest::newRow(qPrintable(QStringLiteral("dxBarButton%1").arg(i))) << QStringLiteral("dxBarButton%1").arg(i)
                                                                           << "QAction";
    for (int i = 1; i <= 14; ++i)
        QTest::newRow(qPrintable(QStringLiteral("dxBarSubItem%1").arg(i))) << QStringLiteral("dxBarSubItem%1").arg(i)
                                                                            << "QMenu";
}

void MainWindowTest::everyComponentIsThere()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // findChild searches every descendant, not only direct children.
    QObject *component = m_window->findChild<QObject *>(name);
    QVERIFY2(component, qPrintable(name));
    // On failure the message names the class actually found.
    QVERIFY2(component->inherits(qPrintable(className)), component->metaObject()->className());
}

void MainWindowTest::startsOnRussiaAndExchangeRates()
{
    // The window has no maximise button.
    QVERIFY(!m_window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->selectedCountryId(), m_ids["Russia"]);
    // The country item's text starts with a blank before the currency's letters and numeric code.
    QCOMPARE(child<QComboBox>("cxImageComboBox1")->currentText(), QStringLiteral(" RUB 643"));
    QCOMPARE(m_window->activeKind(), TMainFrm::Kind::ExchangeRates);
    QCOMPARE(child<QStackedWidget>("cxGrid1")->currentWidget()->objectName(), QStringLiteral("cxGrid1Level2"));
    QCOMPARE(child<LookupComboBox>("cxLookupComboBox1")->currentText(), QStringLiteral("US Dollar"));
    // Three roubles-per-dollar days.
    QCOMPARE(child<QTableView>("cxGrid1DBTableView2")->model()->rowCount(), 3);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Тессаран"));
    // Both developer entries stay hidden until the key is given.
    QVERIFY(!child<QAction>("dxBarButton28")->isVisible());
    QVERIFY(!child<QMenu>("dxBarSubItem1")->menuAction()->isVisible());
}

void MainWindowTest::commandsAreSharedWithTheContextMenus()
{
    const QList<std::pair<const char *, QList<const char *>>> menus = {
        {"pmCountry", {"dxBarButton16", "dxBarButton17", "dxBarButton18"}},
        {"pmExchangeRate", {"dxBarButton6", "dxBarButton7", "dxBarButton8"}},
        {"pmMinimumWage", {"dxBarButton9", "dxBarButton10", "dxBarButton11"}},
        {"pmFFR", {"dxBarButton12", "dxBarButton13", "dxBarButton14"}},
        {"pmInflationIndex", {"dxBarButton22", "dxBarButton23", "dxBarButton24"}},
        {"pmVAT", {"dxBarButton25", "dxBarButton26", "dxBarButton27"}},
    };
    // Each context menu shares the very QAction objects of the main menu, so enabling or retitling
    // a command shows in both places.
    for (const auto &[menu, commands] : menus) {
        const QList<QAction *> actions = child<QMenu>(menu)->actions();
        // The kind's three commands, then the CSV commands of the File menu.
        QCOMPARE(actions.size(), 6);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(actions[i], child<QAction>(commands[i]));
        QVERIFY(actions[3]->isSeparator());
        QCOMPARE(actions[4], child<QAction>("csvExportAction"));
        QCOMPARE(actions[5], child<QAction>("csvImportAction"));
    }
}

// code is the kind's number, also stored as ActData. The currency selector is live only for
// exchange rates, and the date search only for kinds with days: VAT and countries have none.
void MainWindowTest::kindSwitch_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("currencyEnabled");
    QTest::addColumn<bool>("searchEnabled");

    QTest::newRow("exchange rates") << "cxRadioButton1" << 1 << "cxGrid1Level2" << true << true;
    QTest::newRow("minimum wage") << "cxRadioButton2" << 3 << "cxGrid1Level3" << false << true;
    QTest::newRow("refinancing rate") << "cxRadioButton3" << 2 << "cxGrid1Level4" << false << true;
    QTest::newRow("inflation index") << "cxRadioButton4" << 4 << "cxGrid1Level5" << false << true;
    QTest::newRow("VAT") << "cxRadioButton5" << 5 << "cxGrid1Level6" << false << false;
    QTest::newRow("countries") << "cxRadioButton6" << 6 << "cxGrid1Level1" << false << false;
}

void MainWindowTest::kindSwitch()
{
    QFETCH(QString, radio);
    QFETCH(int, code);
    QFETCH(QString, level);
    QFETCH(bool, currencyEnabled);
    QFETCH(bool, searchEnabled);

    // click emits clicked as well as toggled, as a user's press would.
    child<QRadioButton>(qPrintable(radio))->click();
    QCOMPARE(int(m_window->activeKind()), code);
    // The choice is written into the settings at once, not only on close.
    QCOMPARE(m_window->settings().ActData, code);
    QCOMPARE(child<QStackedWidget>("cxGrid1")->currentWidget()->objectName(), level);
    QCOMPARE(child<LookupComboBox>("cxLookupComboBox1")->isEnabled(), currencyEnabled);
    QCOMPARE(child<QDateEdit>("cxDateEdit1")->isEnabled(), searchEnabled);
    QCOMPARE(child<QPushButton>("cxButton1")->isEnabled(), searchEnabled);
}

void MainWindowTest::countryChangeReopensTheLists()
{
    // Switching to Germany reopens the country-bound lists: the country cursor, Germany's two VAT
    // rates and an empty refinancing list.
    selectCountry("Germany");
    Tdm &dm = m_store->dm();
    QCOMPARE(dm.myqryCountry->FieldByName("ID").AsString(), m_ids["Germany"]);
    QTableView *vat = child<QTableView>("cxGrid1DBTableView6");
    QCOMPARE(vat->model()->rowCount(), 2);
    QCOMPARE(dm.mqryVAT->FieldByName("RefCountry").AsString(), m_ids["Germany"]);
    QCOMPARE(child<QTableView>("cxGrid1DBTableView4")->model()->rowCount(), 0);
    // Euro leaves the currency list; the selected US dollar gives roubles no German rates.
    QStringList currencies;
    // The currency list leaves out the selected country's own currency: with Germany the euro is
    // missing and the rest come ordered JPY, RUB, USD.
    for (int row = 0; row < dm.mqryCountryEx->RecordCount(); ++row)
        currencies << dm.mqryCountryEx->rowValue(row, dm.mqryCountryEx->fieldIndex("LetterCode")).toString();
    QCOMPARE(currencies, QStringList({"JPY", "RUB", "USD"}));
    // None of the stored rates belongs to Germany with the dollar, so the rates grid is empty.
    QCOMPARE(child<QTableView>("cxGrid1DBTableView2")->model()->rowCount(), 0);

    // Back on Russia every list reopens with Russia's rows.
    selectCountry("Russia");
    QCOMPARE(vat->model()->rowCount(), 2);
    QCOMPARE(dm.mqryVAT->FieldByName("RefCountry").AsString(), m_ids["Russia"]);
    QCOMPARE(child<QTableView>("cxGrid1DBTableView2")->model()->rowCount(), 3);
    QCOMPARE(child<QTableView>("cxGrid1DBTableView4")->model()->rowCount(), 2);
}

void MainWindowTest::currencyChangeReopensTheRates()
{
    auto *currency = child<LookupComboBox>("cxLookupComboBox1");
    const int euro = currency->findText("Euro");
    QVERIFY(euro >= 0);
    currency->setCurrentIndex(euro);
    // setCurrentIndex alone doesn't emit activated, which stands for a user's choice, so it is
    // emitted here.
    emit currency->activated(euro);
    QCOMPARE(m_window->selectedCurrency(), 978);
    QTableView *rates = child<QTableView>("cxGrid1DBTableView2");
    // One roubles-per-euro day, and the query's target currency is 978.
    QCOMPARE(rates->model()->rowCount(), 1);
    QCOMPARE(m_store->dm().mqryExchangeRate->FieldByName("ToCurrency").AsInteger(), 978);
    // A currency not in the list: the selector shows none and the list is empty.
    m_window->setSelectedCurrency(999);
    QCOMPARE(currency->currentIndex(), -1);
    QCOMPARE(rates->model()->rowCount(), 0);
    // The drop-down shows the currency name and its letter code.
    auto *popup = qobject_cast<QTableView *>(currency->view());
    QVERIFY(popup);
    Query *list = m_store->dm().mqryCountryEx;
    QVERIFY(!popup->isColumnHidden(list->fieldIndex("Currency_International")));
    QVERIFY(!popup->isColumnHidden(list->fieldIndex("LetterCode")));
    QVERIFY(popup->isColumnHidden(list->fieldIndex("NumericCode")));
    // Opened, each shown column is as wide as its widest text (each name on one line), and
    // the drop-down as wide as its columns.
    currency->showPopup();
    // The drop-down's minimum width exceeds the sum of its two shown columns.
    QVERIFY(popup->minimumWidth() > popup->columnWidth(list->fieldIndex("Currency_International"))
                                        + popup->columnWidth(list->fieldIndex("LetterCode")));
    for (const char *field : {"Currency_International", "LetterCode"}) {
        const int column = list->fieldIndex(QLatin1String(field));
        int widest = 0;
        // The widest text in each column is measured with the drop-down's own font; each column
        // must be wider still.
        for (int row = 0; row < popup->model()->rowCount(); ++row)
            widest = qMax(widest, popup->fontMetrics().horizontalAdvance(popup->model()->index(row, column).data().toString()));
        QVERIFY2(widest > 0, field);
        QVERIFY2(popup->columnWidth(column) > widest, field);
    }
    // Closed again so no popup remains open for later tests.
    currency->hidePopup();
}

// The rate is kept in ten-thousandths: 30.5 is 305000. With 300 entered, 300 × 30.5 = 9150; 1
// rouble per 3 dollars is 0.3333 per unit (3333), and 300 × 0.3333 = 99.99; a nominal of 0 gives
// no rate and a result of 0. The source column holds the label's word for each stored source.
void MainWindowTest::panelOfExchangeRates_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qint64>("rateUnits");
    QTest::addColumn<double>("result");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("nominal");

    QTest::newRow("30,5 per unit") << 0 << qint64(305000) << 9150.0 << "from Internet" << "1";
    QTest::newRow("1 per 3 units: 300 gives 99,99") << 1 << qint64(3333) << 99.99 << "manually" << "3";
    // No rate per unit, as a client is answered for the same record.
    QTest::newRow("nominal 0: no rate") << 2 << qint64(0) << 0.0 << "imported" << "0";
}

void MainWindowTest::panelOfExchangeRates()
{
    QFETCH(int, row);
    QFETCH(qint64, rateUnits);
    QFETCH(double, result);
    QFETCH(QString, source);
    QFETCH(QString, nominal);

    // The amount is set before focusing, so the result is computed from the focused rate.
    child<QDoubleSpinBox>("cxCurrencyEdit1")->setValue(300);
    QTableView *rates = child<QTableView>("cxGrid1DBTableView2");
    // Another row is focused first, so moving to the wanted row is a real change even when it was
    // already current.
    focusRow(rates, row == 0 ? 1 : 0);
    focusRow(rates, row);
    QCOMPARE(m_store->dm().mqryExchangeRate->RecNo(), row);
    QCOMPARE(m_window->FastCalcRate().units(), rateUnits);
    QCOMPARE(child<QDoubleSpinBox>("cxCurrencyEdit2")->text(), QLocale().toString(result, 'f', 2));
    QCOMPARE(child<QLabel>("cxLabel2")->text(), source);
    // The date-edited label shows today's date in the short format.
    QCOMPARE(child<QLabel>("cxLabel9")->text(), ShortDateText(QDate::currentDate()));
    QCOMPARE(child<QLabel>("cxLabel5")->text(), text("String.Unit") + ": " + nominal);
    // First and last records are the earliest and latest days, 26 and 28 May, and the total counts
    // all three rows.
    QCOMPARE(child<QLabel>("cxLabel4")->text(), text("String.First_record") + " 26.05.2010");
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 28.05.2010");
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + " 3");
}

void MainWindowTest::emptyListPanel()
{
    focusRow(child<QTableView>("cxGrid1DBTableView2"), 1);
    child<QDoubleSpinBox>("cxCurrencyEdit1")->setValue(300);
    // With the yen no rouble rates exist, so the list empties while row 1 was focused and 300
    // entered.
    m_window->setSelectedCurrency(392);   // no rouble rates per yen
    QCOMPARE(child<QTableView>("cxGrid1DBTableView2")->model()->rowCount(), 0);
    // Nothing of the list shown before, and no made-up source or day.
    QCOMPARE(child<QLabel>("cxLabel2")->text(), QString());
    QCOMPARE(child<QLabel>("cxLabel9")->text(), QString());
    // The rate and the result are 0 though the amount stays 300; the labels keep only their
    // captions.
    QCOMPARE(m_window->FastCalcRate().units(), qint64(0));
    QCOMPARE(child<QDoubleSpinBox>("cxCurrencyEdit2")->value(), 0.0);
    QCOMPARE(child<QLabel>("cxLabel5")->text(), QString());
    QCOMPARE(child<QLabel>("cxLabel4")->text(), text("String.First_record"));
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record"));
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + " 0");
}

void MainWindowTest::firstAndLastRecordAreEarliestAndLatest()
{
    // The refinancing rate comes newest first: the labels still name the earliest day first.
    child<QRadioButton>("cxRadioButton3")->click();
    // The list holds June before January, yet the first record names 1 January and the last 1
    // June.
    QCOMPARE(child<QLabel>("cxLabel4")->text(), text("String.First_record") + " 01.01.2010");
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 01.06.2010");
    // This kind has no nominal label; its total has a blank before the count.
    QCOMPARE(child<QLabel>("cxLabel5")->text(), QString());
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + " 2");
    // The focused row is the newest, 7.75 of June, held as 77500.
    QCOMPARE(m_window->FastCalcRate().units(), qint64(77500));

    // Inflation index and minimum wage: the total without a blank.
    child<QRadioButton>("cxRadioButton4")->click();
    // For these two kinds the total has no blank between caption and count.
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + "1");
    child<QRadioButton>("cxRadioButton2")->click();
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + "1");
    // The minimum wage's monthly 4330 is taken as the rate: 43300000 ten-thousandths.
    QCOMPARE(m_window->FastCalcRate().units(), qint64(43300000));
}

void MainWindowTest::vatPanelShowsSmallestAndLargestRate()
{
    // VAT has no days, so first and last records show Russia's lowest and highest rate, 10 and 18.
    child<QRadioButton>("cxRadioButton5")->click();
    QCOMPARE(child<QLabel>("cxLabel4")->text(), text("String.First_record") + " 10");
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 18");
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + "2");
}

void MainWindowTest::expressCalculation_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("result");

    // Row 0 is 30.5 per unit: 2 gives 61, and 61 typed into the result gives 2 back. Row 1 is 1
    // per 3 units: a result of 1 needs 3. Row -1 chooses the yen with no rates: typing 5 into the
    // result leaves the amount at 0.
    QTest::newRow("amount gives the result") << 0 << "cxCurrencyEdit1" << "2" << 2.0 << 61.0;
    QTest::newRow("result gives the amount") << 0 << "cxCurrencyEdit2" << "61" << 2.0 << 61.0;
    QTest::newRow("result per 3 units") << 1 << "cxCurrencyEdit2" << "1" << 3.0 << 1.0;
    QTest::newRow("a day without a rate keeps the amount") << -1 << "cxCurrencyEdit2" << "5" << 0.0 << 5.0;
}

void MainWindowTest::expressCalculation()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(double, amount);
    QFETCH(double, result);

    if (row < 0)
        m_window->setSelectedCurrency(392);   // no rates: no rate to compute with
    else
        focusRow(child<QTableView>("cxGrid1DBTableView2"), row);
    auto *edit = child<QDoubleSpinBox>(qPrintable(field));
    // Focus and selectAll make the typed text replace the value, as a user typing over it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(child<QDoubleSpinBox>("cxCurrencyEdit1")->value(), amount);
    QCOMPARE(child<QDoubleSpinBox>("cxCurrencyEdit2")->value(), result);
    // On a row with a rate the focus then moves to the 1-per-3 row and the result is recomputed
    // from the amount: 2 × 0.3333 gives 0.67, 3 × 0.3333 gives 1.00.
    if (row < 0)
        return;
    // The calculation follows the focused record, from the amount.
    focusRow(child<QTableView>("cxGrid1DBTableView2"), 1);
    // 1 per 3 units: 0,3333 per unit, the result to the cent.
    QCOMPARE(child<QDoubleSpinBox>("cxCurrencyEdit2")->value(), std::round(amount * 0.3333 * 100) / 100);
}

void MainWindowTest::countryListKeepsThePreviousPanel()
{
    m_window->setSelectedCurrency(978);   // the euro rate's source is "Manual": the label keeps its word
    focusRow(child<QTableView>("cxGrid1DBTableView2"), 0);
    // The label doesn't show the stored "Manual" as it stands.
    QVERIFY(child<QLabel>("cxLabel2")->text() != QLatin1String("Manual"));
    m_window->setSelectedCurrency(840);
    focusRow(child<QTableView>("cxGrid1DBTableView2"), 1);
    const QString total = child<QLabel>("cxLabel7")->text();
    const QString source = child<QLabel>("cxLabel2")->text();
    // Switching to the country list and moving its focus must leave the total and source of the
    // rates as they were.
    child<QRadioButton>("cxRadioButton6")->click();
    focusRow(child<QTableView>("cxGrid1DBTableView1"), 3);
    QCOMPARE(child<QLabel>("cxLabel7")->text(), total);
    QCOMPARE(child<QLabel>("cxLabel2")->text(), source);
}

void MainWindowTest::quickSearchHitAndMiss()
{
    QTableView *rates = child<QTableView>("cxGrid1DBTableView2");
    focusRow(rates, 0);
    // 28 May is the third rate, so the search moves record and grid to row 2 and the panel to its
    // source.
    child<QDateEdit>("cxDateEdit1")->setDate(may28);
    QTest::mouseClick(child<QPushButton>("cxButton1"), Qt::LeftButton);
    QCOMPARE(m_store->dm().mqryExchangeRate->RecNo(), 2);
    QCOMPARE(rates->currentIndex().row(), 2);
    QCOMPARE(child<QLabel>("cxLabel2")->text(), QStringLiteral("imported"));

    // A hit leaves the status line empty.
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());

    // A day without a record: the focus stays, and the status line says so.
    child<QDateEdit>("cxDateEdit1")->setDate(QDate(2010, 5, 29));
    QTest::mouseClick(child<QPushButton>("cxButton1"), Qt::LeftButton);
    QCOMPARE(m_store->dm().mqryExchangeRate->RecNo(), 2);
    QCOMPARE(rates->currentIndex().row(), 2);
    // The message names the missing day in the Russian short format.
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Нет записи за 29.05.2010"));

    // A later hit on 26 May clears the miss message.
    child<QDateEdit>("cxDateEdit1")->setDate(may26);
    QTest::mouseClick(child<QPushButton>("cxButton1"), Qt::LeftButton);
    QCOMPARE(rates->currentIndex().row(), 0);
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

void MainWindowTest::languageSwitchRetitlesTheWindow()
{
    // A focused record gives the panel's labels something to refresh in the new language.
    focusRow(child<QTableView>("cxGrid1DBTableView2"), 0);
    useLanguage("English");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tessaran"));
    QCOMPARE(child<QRadioButton>("cxRadioButton1")->text(), QStringLiteral("Exchange rate"));
    QCOMPARE(MenuMnemonics::plain(child<QMenu>("dxBarSubItem4")->title()), QStringLiteral("Edit"));
    QCOMPARE(child<QMenu>("dxBarSubItem4")->menuAction()->toolTip(), QStringLiteral("Edit"));
    QCOMPARE(MenuMnemonics::plain(child<QAction>("dxBarButton1")->text()),
             QStringLiteral("Exchange rate (The Central Bank of the Russian Federation)"));
    // Add, edit and delete keep their stored hints.
    QCOMPARE(child<QAction>("dxBarButton6")->toolTip(), QStringLiteral("Добавить курс валюты"));
    QCOMPARE(child<QGroupBox>("cxGroupBox2")->title(), QStringLiteral("Information"));
    QCOMPARE(child<QLabel>("cxLabel3")->text(), QStringLiteral("Date edited:"));
    // The panel is refreshed in the new language.
    QCOMPARE(child<QLabel>("cxLabel7")->text(), QStringLiteral("Total records: 3"));
    QCOMPARE(child<QLabel>("cxLabel5")->text(), QStringLiteral("Currency units: 1"));
    // Column captions of the caption pass, and field labels of the country list.
    QAbstractItemModel *wages = child<QTableView>("cxGrid1DBTableView3")->model();
    Query *wageQuery = m_store->dm().mqryMinimumWage;
    QCOMPARE(wages->headerData(wageQuery->fieldIndex("mValue"), Qt::Horizontal).toString(),
             QStringLiteral("Value (per month)"));
    QCOMPARE(wages->headerData(wageQuery->fieldIndex("mValueInDay"), Qt::Horizontal).toString(),
             QStringLiteral("Value (per hour)"));
    QAbstractItemModel *countries = child<QTableView>("cxGrid1DBTableView1")->model();
    QCOMPARE(countries->headerData(m_store->dm().myqryCountry->fieldIndex("Currency_International"), Qt::Horizontal)
                 .toString(),
             QStringLiteral("Currency (International name)"));
    // The VAT rate field's display label keeps its Russian caption in English too.
    QCOMPARE(m_store->dm().mqryVAT->FieldByName("mvalue").DisplayLabel(), QStringLiteral("Ставка"));
    // A country switch reopens the lists: their captions stay in the chosen language.
    selectCountry("Germany");
    wages = child<QTableView>("cxGrid1DBTableView3")->model();
    countries = child<QTableView>("cxGrid1DBTableView1")->model();
    QCOMPARE(wages->headerData(wageQuery->fieldIndex("mValue"), Qt::Horizontal).toString(),
             QStringLiteral("Value (per month)"));
    QCOMPARE(countries->headerData(m_store->dm().myqryCountry->fieldIndex("Currency_International"), Qt::Horizontal)
                 .toString(),
             QStringLiteral("Currency (International name)"));
    // Russia is chosen again before switching back to Russian, leaving the state init expects.
    selectCountry("Russia");

    useLanguage("Russian");
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Тессаран"));
    QCOMPARE(child<QRadioButton>("cxRadioButton1")->text(), QStringLiteral("Курс валюты"));
}

void MainWindowTest::noCaptionIsCutOff_data()
{
    QTest::addColumn<QString>("language");
    // The four languages whose files initTestCase copied.
    for (const char *language : {"Russian", "English", "German", "Ukrainian"})
        QTest::newRow(qPrintable(language)) << language;
}

void MainWindowTest::noCaptionIsCutOff()
{
    QFETCH(QString, language);
    useLanguage(language);
    for (const char *radio : {"cxRadioButton1", "cxRadioButton2", "cxRadioButton3", "cxRadioButton4",
                              "cxRadioButton5", "cxRadioButton6"}) {
        child<QRadioButton>(radio)->click();
        // qWait(0) and processEvents let the layouts run after the kind switch before sizes are
        // read.
        QTest::qWait(0);
        QApplication::processEvents();
        const auto widgets = m_window->centralWidget()->findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Hidden widgets, such as panels of other kinds, are skipped; isVisibleTo judges
            // visibility relative to the window.
            if (!widget->isVisibleTo(m_window.get()))
                continue;
            // Only widgets showing a caption are checked: labels, buttons and group boxes.
            if (!qobject_cast<QLabel *>(widget) && !qobject_cast<QAbstractButton *>(widget)
                && !qobject_cast<QGroupBox *>(widget))
                continue;
            // A widget narrower than its size hint would cut its caption; the message names the
            // widget, language and both widths.
            QVERIFY2(widget->width() >= widget->sizeHint().width(),
                     qPrintable(QStringLiteral("%1 (%2): %3 < %4")
                                    .arg(widget->objectName(), language)
                                    .arg(widget->width())
                                    .arg(widget->sizeHint().width())));
        }
    }
}

void MainWindowTest::developerKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("switchedOn");

    // Only the exact key, in its letter case, turns developer mode on; an empty answer and a
    // cancelled prompt both leave it off.
    QTest::newRow("right key") << "fimrol" << false << true;
    QTest::newRow("wrong key") << "secret" << false << false;
    QTest::newRow("other letter case") << "Fimrol" << false << false;
    QTest::newRow("empty key") << "" << false << false;
    QTest::newRow("cancelled") << "" << true << false;
}

void MainWindowTest::developerKey()
{
    QFETCH(QString, key);
    QFETCH(bool, cancel);
    QFETCH(bool, switchedOn);

    // The prompt's answer is queued before ShowDev asks.
    if (cancel)
        InputBox::setNextCancel();
    else
        InputBox::setNextAnswer(key);
    const int asked = InputBox::askedCount();
    m_window->ShowDev(true);
    // Each attempt to enter developer mode asks exactly once.
    QCOMPARE(InputBox::askedCount(), asked + 1);
    QCOMPARE(m_window->IsDevMode(), switchedOn);
    QCOMPARE(child<QAction>("dxBarButton28")->isVisible(), switchedOn);
    QCOMPARE(child<QMenu>("dxBarSubItem1")->menuAction()->isVisible(), switchedOn);
    QTableView *countries = child<QTableView>("cxGrid1DBTableView1");
    const int idColumn = m_store->dm().myqryCountry->fieldIndex("ID");
    // In developer mode the country grid shows its ID column and lets it be edited; otherwise the
    // column is hidden and nothing is editable.
    QCOMPARE(countries->isColumnHidden(idColumn), !switchedOn);
    QCOMPARE(countries->editTriggers() != QAbstractItemView::NoEditTriggers, switchedOn);
    QCOMPARE(bool(countries->model()->flags(countries->model()->index(0, idColumn)) & Qt::ItemIsEditable), switchedOn);
}

void MainWindowTest::developerModeOffAsksNothing()
{
    InputBox::setNextAnswer("fimrol");
    m_window->ShowDev(true);
    QVERIFY(m_window->IsDevMode());
    // In place: a new row, then dropping it again.
    child<QRadioButton>("cxRadioButton6")->click();
    QTableView *countries = child<QTableView>("cxGrid1DBTableView1");
    countries->setFocus();
    const int rows = countries->model()->rowCount();
    // In developer mode Insert appends a row in the grid itself; Cancel on the query removes it
    // again.
    QTest::keyClick(countries, Qt::Key_Insert);
    QCOMPARE(countries->model()->rowCount(), rows + 1);
    m_store->dm().myqryCountry->Cancel();
    QCOMPARE(countries->model()->rowCount(), rows);

    const int asked = InputBox::askedCount();
    // Called twice: leaving developer mode asks nothing, whether it was on or already off.
    m_window->ShowDev(false);
    m_window->ShowDev(false);
    QCOMPARE(InputBox::askedCount(), asked);
    QVERIFY(!m_window->IsDevMode());
    QVERIFY(!child<QAction>("dxBarButton28")->isVisible());
    QVERIFY(countries->isColumnHidden(m_store->dm().myqryCountry->fieldIndex("ID")));
    // Outside developer mode Insert is the add command: its dialog, cancelled, adds nothing.
    QString opened;
    // The handler records which dialog was opened and rejects it.
    ModalDialog::setNextHandler([&](QDialog &dialog) {
        opened = QString::fromLatin1(dialog.metaObject()->className());
        return int(QDialog::Rejected);
    });
    QTest::keyClick(countries, Qt::Key_Insert);
    // Outside developer mode Insert opens the country edit dialog; rejected, the row count is
    // unchanged.
    QCOMPARE(opened, QStringLiteral("TCountryEdtFrm"));
    QCOMPARE(countries->model()->rowCount(), rows);
}

void MainWindowTest::foreignReopenIsRealigned()
{
    child<QRadioButton>("cxRadioButton5")->click();
    Tdm &dm = m_store->dm();
    // An automation client's list request moves the shared cursor and reopens the VAT list.
    QCOMPARE(dm.GetNDSListByCountry("Germany"), QStringLiteral("7:19"));
    // QTRY waits while the window, reacting to the moved cursor, puts the store back on Russia and
    // reopens VAT for it.
    QTRY_COMPARE(dm.mqryVAT->FieldByName("RefCountry").AsString(), m_ids["Russia"]);
    QCOMPARE(dm.myqryCountry->FieldByName("ID").AsString(), m_ids["Russia"]);
    // The panel still shows Russia's highest VAT rate, 18.
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 18");
}

void MainWindowTest::anIndicatorListReopensNoShownList()
{
    child<QRadioButton>("cxRadioButton5")->click();
    Tdm &dm = m_store->dm();
    QList<std::shared_ptr<QSignalSpy>> resets;
    // A spy on the reset signal of each of the seven lists the window shows.
    for (Query *list : {dm.myqryCountry, dm.mqryCountryEx, dm.mqryExchangeRate, dm.mqryFederalFundsRate,
                        dm.mqryMinimumWage, dm.mqryInflationIndex, dm.mqryVAT})
        resets << std::make_shared<QSignalSpy>(list, &Query::reset);
    QCOMPARE(dm.GetNDSListByCountry("Germany"), QStringLiteral("7:19"));
    // Whatever the window would do in answer has run.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    // No list was reset: the client's request leaves the shown lists as the window had them.
    for (const auto &reset : resets)
        QCOMPARE(reset->count(), 0);
    QCOMPARE(dm.mqryVAT->FieldByName("RefCountry").AsString(), m_ids["Russia"]);
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 18");
}

void MainWindowTest::writesFromAnywhereShowAtOnce_data()
{
    QTest::addColumn<int>("writer");
    // Three ways a rate reaches the store: a stored batch as from the bank update, free SQL from
    // an automation client and a single add.
    QTest::newRow("a step of an update from the bank") << 0;
    QTest::newRow("an automation client's free SQL") << 1;
    QTest::newRow("a single rate of the store") << 2;
}

void MainWindowTest::writesFromAnywhereShowAtOnce()
{
    QFETCH(int, writer);
    Tdm &dm = m_store->dm();
    QTableView *rates = child<QTableView>("cxGrid1DBTableView2");
    // Row 1, 27 May, is focused; its id is kept to check it stays focused.
    focusRow(rates, 1);
    const QString focusedId = dm.mqryExchangeRate->FieldByName("id").AsString();
    const QDate june1(2010, 6, 1);
    switch (writer) {
    case 0:
        dm.ExchangeRatesStore({{643, 840, Currency::fromDouble(32), Currency::fromDouble(1), june1}}, "internet");
        break;
    case 1:
        dm.ExecuteScript("INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                         "DayDate, Source) VALUES ('{F1}', 643, 840, 32, 1, '2010-06-01', 'sql')");
        break;
    case 2:
        dm.ExchangeRateAdd(643, 840, Currency::fromDouble(32), Currency::fromDouble(1), june1, "manual");
        break;
    }
    // Without any action of the user: the grid and the panel show the new last day.
    QTRY_COMPARE(rates->model()->rowCount(), 4);
    QCOMPARE(child<QLabel>("cxLabel6")->text(), text("String.Last_record") + " 01.06.2010");
    QCOMPARE(child<QLabel>("cxLabel7")->text(), text("String.Total") + " 4");
    // The focused record stays focused.
    QCOMPARE(dm.mqryExchangeRate->FieldByName("id").AsString(), focusedId);
    // The new day sorts after the focused one, so the focused row keeps index 1.
    QCOMPARE(rates->currentIndex().row(), 1);

    // The added day is removed so later tests see three rates again; the free SQL reloads the grid
    // at once.
    dm.ExecuteScript("DELETE FROM tblexchangerate WHERE DayDate='2010-06-01'");
    QCOMPARE(rates->model()->rowCount(), 3);
}

void MainWindowTest::aCountryAddedByFreeSqlIsListed()
{
    auto *selector = child<QComboBox>("cxImageComboBox1");
    const int before = selector->count();
    m_store->dm().ExecuteScript("INSERT INTO tblcurrency (ID, CountryName_International, CountryName_National) "
                                "VALUES ('{ATLANTIS}', 'Atlantis', 'Atlantis')");
    // Free SQL into the country table adds an item to the selector without changing the chosen
    // country.
    QCOMPARE(selector->count(), before + 1);
    QVERIFY(selector->findData("{ATLANTIS}") >= 0);
    QCOMPARE(m_window->selectedCountryId(), m_ids["Russia"]);
    // Removing the row restores the count.
    m_store->dm().ExecuteScript("DELETE FROM tblcurrency WHERE ID='{ATLANTIS}'");
    QCOMPARE(selector->count(), before);
}

void MainWindowTest::writesElsewhereLeaveTheGridAlone_data()
{
    QTest::addColumn<QString>("grid");
    QTest::addColumn<int>("writer");
    // A rouble-per-yen rate while the dollar is shown, and German VAT while Russia is shown.
    QTest::newRow("a rate of another pair") << "cxGrid1DBTableView2" << 0;
    QTest::newRow("the VAT of another country") << "cxGrid1DBTableView6" << 1;
}

void MainWindowTest::writesElsewhereLeaveTheGridAlone()
{
    QFETCH(QString, grid);
    QFETCH(int, writer);
    Tdm &dm = m_store->dm();
    // The spy watches the model of the grid that must stay untouched.
    QSignalSpy resets(child<QTableView>(qPrintable(grid))->model(), &QAbstractItemModel::modelReset);
    if (writer == 0) {
        dm.ExchangeRateAdd(643, 392, Currency::fromDouble(0.3), Currency::fromDouble(1), QDate(2010, 6, 2), "manual");
    } else {
        // The VAT add takes the store's current country, so Germany is located first and the store
        // is then aligned back to the selector's country.
        m_store->locateCountry("Germany");
        dm.VATAdd(Currency::fromDouble(5), "Super reduced", "manual");
        m_window->alignStoreCountry();
    }
    // Queued notifications run before the resets are counted.
    QCoreApplication::processEvents();
    QCOMPARE(resets.count(), 0);
    // The clean-up is free SQL: anything may have changed, every list is read again.
    dm.ExecuteScript("DELETE FROM tblexchangerate WHERE DayDate='2010-06-02'; "
                     "DELETE FROM tblvat WHERE Description='Super reduced'");
    QVERIFY(resets.count() > 0);
}

void MainWindowTest::datedWritesUseTheSelectorsCountry()
{
    // Browsing the country list moves the store's current country off the selector's.
    child<QRadioButton>("cxRadioButton6")->click();
    Tdm &dm = m_store->dm();
    QTableView *countries = child<QTableView>("cxGrid1DBTableView1");
    // Locate moves the store's country cursor to Japan, and the grid's focus follows to the same
    // row.
    dm.myqryCountry->Locate("ID", m_ids["Japan"]);
    QCOMPARE(countries->currentIndex().row(), dm.myqryCountry->RecNo());
    // alignStoreCountry puts the cursor back on the selector's country.
    m_window->alignStoreCountry();
    QCOMPARE(dm.myqryCountry->FieldByName("ID").AsString(), m_ids["Russia"]);
    dm.myqryCountry->Locate("ID", m_ids["Japan"]);
    // Reopening a kind aligns the cursor too: VAT is read for Russia, its two rates, not for
    // Japan.
    m_window->reopenKind(TMainFrm::Kind::VAT);
    QCOMPARE(dm.myqryCountry->FieldByName("ID").AsString(), m_ids["Russia"]);
    QCOMPARE(dm.mqryVAT->RecordCount(), 2);
}

void MainWindowTest::closingInAutomationModeHides()
{
    QSignalSpy closed(m_window.get(), &TMainFrm::closed);
    // In automation mode closing is refused: the window only hides and closed isn't sent.
    m_window->setAutomationStart(true);
    QVERIFY(!m_window->close());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(closed.count(), 0);
    // setShown brings the window back; automation mode is then cleared for later tests.
    m_window->setShown(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->setAutomationStart(false);
    // Shown again without a second AfterShow: the selection stays.
    QCOMPARE(m_window->selectedCountryId(), m_ids["Russia"]);
}

void MainWindowTest::closingSavesTheSettings()
{
    // English, VAT and the euro are chosen so each stored value differs from the starting state.
    useLanguage("English");
    child<QRadioButton>("cxRadioButton5")->click();
    m_window->setSelectedCurrency(978);
    QSignalSpy closed(m_window.get(), &TMainFrm::closed);
    // A normal close succeeds and emits closed once; the settings are then read back from the
    // temporary config.
    QVERIFY(m_window->close());
    QCOMPARE(closed.count(), 1);
    const TessaranSettings stored = LoadSettings();
    // The country is stored by its name, the kind by its number, the currency by its code and the
    // language by name.
    QCOMPARE(stored.Country, QStringLiteral("Russia"));
    QCOMPARE(stored.ActData, 5);
    QCOMPARE(stored.Currency, 978);
    QCOMPARE(stored.Lang, QStringLiteral("English"));
    // Shown again so the window is visible for any later test.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// QTEST_MAIN runs the private slots in declaration order, with init before each.
QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
