// The main window driven by the keyboard on the offscreen platform: the focus chain,
// the grids' keys (each the menu's own command), the context menu keys, copying rows,
// sorting by a header, Alt+letter for every menu in every language, F10, and the
// selectors, which keep Alt+letter away from their search.
#include "tests/support/WindowFixture.h"

#include "localization/Localizer.h"
#include "store/Query.h"
#include "store/Selection.h"
#include "store/Tdm.h"
#include "ui/MenuMnemonics.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"
#include "ui/widgets/ModalDialog.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QtTest>

namespace {

// Each date gets one dollar rate in init, with values 30.5, 29.25 and 31, so the order by day (26,
// 27, 28) differs from the order by value (27, 26, 28), and the sorting test can tell the two
// apart.
const QDate may26(2010, 5, 26);
const QDate may27(2010, 5, 27);
const QDate may28(2010, 5, 28);

} // namespace

// Keyboard tests of the main window. Each test starts from init: Russian as the language, a reset
// store, three dollar rates, and the exchange-rate grid chosen with its radio button.
class WindowKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: builds the window and waits until it is the active window, so that setFocus and
    // the key clicks below act on a window that holds the focus.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void tabVisitsEveryControlOnce_data();
    void tabVisitsEveryControlOnce();
    void gridKeysRunTheCommands_data();
    void gridKeysRunTheCommands();
    void copyGivesTabSeparatedRows();
    void headerClickSortsTheViewOnly();
    void everyMenuOpensWithAltLetter_data();
    void everyMenuOpensWithAltLetter();
    void f10OpensTheMenuBar();
    void altLetterLeavesTheCurrencyAlone();
    void anEmptyGridShowsItsFocus();
    void selectorIsSortedAndFilteredByTyping_data();
    void selectorIsSortedAndFilteredByTyping();

private:
    // Looks up a child by object name; qFatal ends the whole run at once, so a renamed component
    // never gives a null pointer that a test then dereferences.
    TMainFrm &window() { return m_fixture->window(); }
    template <typename T>
    T *child(const QString &name)
    {
        T *found = window().findChild<T *>(name);
        if (!found)
            qFatal("No component %s", qPrintable(name));
        return found;
    }
    void useLanguage(const QString &language);
    // The store's choice behind a selector: the country's name or the currency's code.
    QString storeChoice(const QString &selector);

    // Created in initTestCase and released in cleanupTestCase, so every test shares one window and
    // one store.
    std::unique_ptr<WindowFixture> m_fixture;
};

void WindowKeyboardTest::initTestCase()
{
    m_fixture = std::make_unique<WindowFixture>();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

void WindowKeyboardTest::init()
{
    // everyMenuOpensWithAltLetter switches languages, so each test first returns to Russian; the
    // Russian captions and texts the other tests expect rely on this.
    useLanguage(QStringLiteral("Russian"));
    m_fixture->reset();
    Tdm &dm = m_fixture->dm();
    const auto amount = [](double value) { return Currency::fromDouble(value); };
    // One rate per day, in day order; 29.25 sits in the middle by day but first by value.
    dm.ExchangeRateAdd(643, 840, amount(30.5), amount(1), may26, "internet");
    dm.ExchangeRateAdd(643, 840, amount(29.25), amount(1), may27, "manual");
    dm.ExchangeRateAdd(643, 840, amount(31), amount(1), may28, "manual");
    // Reopens the exchange-rate data and checks its radio button, which the data rows pair with
    // cxGrid1DBTableView2.
    window().reopenKind(TMainFrm::Kind::ExchangeRates);
    window().cxRadioButton1->setChecked(true);
}

void WindowKeyboardTest::cleanupTestCase()
{
    m_fixture.reset();
}

void WindowKeyboardTest::useLanguage(const QString &language)
{
    // The language selector's items carry the language name as their data; a name it lacks gives
    // findData -1 and no item, which the comparison then catches. A failed QCOMPARE here returns
    // only from this helper, but the calling test is already marked failed.
    QComboBox *selector = window().cxBarEditItem1;
    selector->setCurrentIndex(selector->findData(language));
    QCOMPARE(window().localizer()->CurrentLanguage(), language);
}

QString WindowKeyboardTest::storeChoice(const QString &selector)
{
    // The country selector maps to the row country's name; any other selector name maps to the
    // currency code as decimal text, e.g. "643".
    const Selection *selection = m_fixture->dm().selection();
    return selector == QLatin1String("cxImageComboBox1") ? selection->rowCountryName()
                                                          : QString::number(selection->currency());
}

void WindowKeyboardTest::tabVisitsEveryControlOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("path");
    // The path ends where it began, so its nine names mean eight key presses and prove that the
    // chain wraps round. Reversed, it is the ring Shift+Tab must walk backwards.
    const QStringList forward = {"cxImageComboBox1", "cxRadioButton1", "cxLookupComboBox1", "cxGrid1DBTableView2",
                                 "cxDateEdit1", "cxButton1", "cxCurrencyEdit1", "cxCurrencyEdit2",
                                 "cxImageComboBox1"};
    QStringList backward = forward;
    std::reverse(backward.begin(), backward.end());
    QTest::newRow("Tab") << int(Qt::Key_Tab) << forward;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << backward;
}

void WindowKeyboardTest::tabVisitsEveryControlOnce()
{
    QFETCH(int, key);
    QFETCH(QStringList, path);
    child<QWidget>(path.first())->setFocus(Qt::TabFocusReason);
    // The first entry is read back from the focus widget, so a start control that does not take
    // the focus shows up as a mismatch at the first position.
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (int step = 1; step < path.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QWidget *focus = QApplication::focusWidget();
        visited << (focus ? focus->objectName() : QStringLiteral("<none>"));
    }
    QCOMPARE(visited, path);
}

void WindowKeyboardTest::gridKeysRunTheCommands_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("command");

    // The command column holds the object name of the action triggered or the menu shown; an empty
    // name means the key must run nothing.
    const int none = Qt::NoModifier;
    QTest::newRow("Insert adds a rate") << "cxRadioButton1" << "cxGrid1DBTableView2" << int(Qt::Key_Insert) << none
                                        << "dxBarButton6";
    QTest::newRow("Enter edits a rate") << "cxRadioButton1" << "cxGrid1DBTableView2" << int(Qt::Key_Return) << none
                                        << "dxBarButton7";
    QTest::newRow("keypad Enter edits a rate") << "cxRadioButton1" << "cxGrid1DBTableView2" << int(Qt::Key_Enter)
                                               << int(Qt::KeypadModifier) << "dxBarButton7";
    QTest::newRow("Delete deletes a rate") << "cxRadioButton1" << "cxGrid1DBTableView2" << int(Qt::Key_Delete)
                                           << none << "dxBarButton8";
    QTest::newRow("Insert adds a VAT rate") << "cxRadioButton5" << "cxGrid1DBTableView6" << int(Qt::Key_Insert)
                                            << none << "dxBarButton25";
    QTest::newRow("Insert adds a minimum wage") << "cxRadioButton2" << "cxGrid1DBTableView3" << int(Qt::Key_Insert)
                                                << none << "dxBarButton9";
    QTest::newRow("Delete deletes a country") << "cxRadioButton6" << "cxGrid1DBTableView1" << int(Qt::Key_Delete)
                                              << none << "dxBarButton18";
    // For the context-menu keys the expected name is a menu's, which the aboutToShow watch
    // records.
    QTest::newRow("Shift+F10 opens the context menu") << "cxRadioButton1" << "cxGrid1DBTableView2"
                                                      << int(Qt::Key_F10) << int(Qt::ShiftModifier)
                                                      << "pmExchangeRate";
    QTest::newRow("the menu key opens the context menu") << "cxRadioButton3" << "cxGrid1DBTableView4"
                                                         << int(Qt::Key_Menu) << none << "pmFFR";
    QTest::newRow("a letter runs nothing") << "cxRadioButton1" << "cxGrid1DBTableView2" << int(Qt::Key_A) << none
                                           << "";
}

void WindowKeyboardTest::gridKeysRunTheCommands()
{
    QFETCH(QString, radio);
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, command);

    child<QRadioButton>(radio)->click();
    auto *grid = child<QTableView>(view);
    grid->setFocus();
    QStringList ran;
    QList<QMetaObject::Connection> watches;
    // Every action and menu of the window records its name in ran. The lambdas capture ran by
    // reference, a local, so the connections are kept and cut before the function returns;
    // otherwise a later trigger would write through a dangling reference.
    for (QAction *action : window().findChildren<QAction *>())
        watches << connect(action, &QAction::triggered, this, [&ran, action] { ran << action->objectName(); });
    for (QMenu *menu : window().findChildren<QMenu *>())
        watches << connect(menu, &QMenu::aboutToShow, this, [&ran, menu] { ran << menu->objectName(); });
    // A dialog is cancelled and a question answered No: nothing changes.
    bool dialogOpened = false;
    // Any dialog the key opens is rejected. The handler is cleared at 753 only if it went unused,
    // so it cannot answer a dialog of a later test.
    ModalDialog::setNextHandler([&](QDialog &) {
        dialogOpened = true;
        return int(QDialog::Rejected);
    });
    MessageBox::setNextAnswer(QMessageBox::No);
    const int boxes = MessageBox::askedCount();
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Counted right after the key, before the information box at 756, so that box never enters the
    // count.
    const int asked = MessageBox::askedCount() - boxes;
    for (const QMetaObject::Connection &watch : std::as_const(watches))
        disconnect(watch);
    // The context-menu keys leave a menu open; hiding them all keeps it from covering the
    // following tests.
    for (QMenu *menu : window().findChildren<QMenu *>())
        menu->hide();
    if (!dialogOpened)
        ModalDialog::setNextHandler(nullptr);
    // Replaces the queued No with Ok and then shows one empty information box.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::information(nullptr, QString(), QString());

    // Exactly one name is expected, e.g. Insert on the rates grid gives {"dxBarButton6"}. A letter
    // must give an empty list, so it neither triggered an action nor opened a menu.
    QCOMPARE(ran, command.isEmpty() ? QStringList() : QStringList{command});
    // Delete asks first, as the menu's command does; nothing else asks.
    QCOMPARE(asked, key == Qt::Key_Delete ? 1 : 0);
}

void WindowKeyboardTest::copyGivesTabSeparatedRows()
{
    auto *grid = child<QTableView>("cxGrid1DBTableView2");
    grid->setFocus();
    QAbstractItemModel *model = grid->model();
    // Rows 0 and 2 are selected, skipping row 1: ClearAndSelect drops any earlier selection and
    // Select then adds to it.
    grid->selectionModel()->select(model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid->selectionModel()->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const Query *rates = m_fixture->dm().mqryExchangeRate;
    // The expected text has a header line with two captions, taken from the model at the query's
    // field indices. Then there is one line per selected row, each ending in a newline: May 26
    // with 30,5 and May 28 with 31. The May 27 row, 29,25, is absent.
    const auto caption = [&](const char *field) {
        return model->headerData(rates->fieldIndex(QLatin1String(field)), Qt::Horizontal).toString();
    };
    QCOMPARE(QApplication::clipboard()->text(),
             caption("DayDate") + "\t" + caption("FromNumberUnits") + "\n26.05.2010\t30,5\n28.05.2010\t31\n");
}

void WindowKeyboardTest::headerClickSortsTheViewOnly()
{
    auto *grid = child<QTableView>("cxGrid1DBTableView2");
    Query *rates = m_fixture->dm().mqryExchangeRate;
    const int value = rates->fieldIndex(QStringLiteral("FromNumberUnits"));
    const auto shown = [&] {
        QStringList values;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            values << grid->model()->index(row, value).data().toString();
        return values;
    };
    QHeaderView *header = grid->horizontalHeader();
    // Clicks the middle of the value column's header section, in viewport coordinates. The first
    // click sorts ascending (29,25, 30,5, 31) and the second descending (31, 30,5, 29,25).
    const int x = header->sectionViewportPosition(value) + header->sectionSize(value) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    QCOMPARE(shown(), (QStringList{"29,25", "30,5", "31"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    QCOMPARE(shown(), (QStringList{"31", "30,5", "29,25"}));
    // The store keeps its order, and the focused row is the store's current record.
    const int day = rates->fieldIndex(QStringLiteral("DayDate"));
    // rowValue reads the store in its own order, which must still be May 26, 27, 28 after the view
    // was sorted.
    QCOMPARE((QList<QDate>{rates->rowValue(0, day).toDate(), rates->rowValue(1, day).toDate(),
                           rates->rowValue(2, day).toDate()}),
             (QList<QDate>{may26, may27, may28}));
    // After the descending sort, view row 0 shows 31, the May 28 rate. The store's current record
    // must follow the view row through the sort, and FastCalcRate must then give 31 as 310000
    // units, the same scale by which 180000 units stand for a VAT of 18.
    grid->setCurrentIndex(grid->model()->index(0, value));
    QCOMPARE(rates->FieldByName(QStringLiteral("DayDate")).AsDate(), may28);
    QCOMPARE(window().FastCalcRate().units(), qint64(310000));
}

void WindowKeyboardTest::everyMenuOpensWithAltLetter_data()
{
    QTest::addColumn<QString>("language");
    for (const char *language : {"Russian", "English", "German", "Ukrainian"})
        QTest::newRow(language) << language;
}

void WindowKeyboardTest::everyMenuOpensWithAltLetter()
{
    QFETCH(QString, language);
    useLanguage(language);
    // Checks both menu bars, the window's own and the one named dxBarSubItem12Bar. Hidden items
    // are skipped, and the Alt keys must be unique across both bars together.
    QList<QMenuBar *> bars = {window().menuBar(), child<QMenuBar>("dxBarSubItem12Bar")};
    QSet<QString> barKeys;
    for (QMenuBar *bar : bars) {
        for (QAction *item : bar->actions()) {
            QMenu *menu = item->menu();
            if (!menu || !item->isVisible())
                continue;
            // mnemonic yields Alt plus the letter marked in the title; an empty sequence means the
            // title has no marked letter.
            const QKeySequence key = QKeySequence::mnemonic(menu->title());
            QVERIFY2(!key.isEmpty(), qPrintable(menu->title()));
            QVERIFY2(!barKeys.contains(key.toString()), qPrintable(menu->title()));
            barKeys << key.toString();
            // Within each menu every item has a key of its own.
            const std::function<void(QMenu *)> unique = [&](QMenu *each) {
                QSet<QString> keys;
                for (QAction *action : each->actions()) {
                    if (action->isSeparator() || action->text().isEmpty())
                        continue;
                    const QString itemKey = QKeySequence::mnemonic(action->text()).toString();
                    QVERIFY2(!itemKey.isEmpty() && !keys.contains(itemKey), qPrintable(action->text()));
                    keys << itemKey;
                    if (action->menu())
                        unique(action->menu());
                }
            };
            unique(menu);
            // The letter as a keyboard of that language types it.
            const Qt::Key letter = key[0].key();
            QTest::sendKeyEvent(QTest::Click, &window(), letter, QString(QChar(letter)).toLower(), Qt::AltModifier);
            QTRY_VERIFY2(menu->isVisible(), qPrintable(menu->title()));
            // Each menu is hidden, and the loop waits for that before the next Alt key, so only
            // one pop-up is open at a time.
            menu->hide();
            QTRY_VERIFY(!menu->isVisible());
        }
    }
    // The language files keep their plain texts.
    QCOMPARE(MenuMnemonics::plain(window().dxBarSubItem4->title()),
             window().localizer()->GetValueEx(QStringLiteral("String.Editing"), true));
}

void WindowKeyboardTest::f10OpensTheMenuBar()
{
    // F10 with the focus in the country selector must open the first menu, dxBarSubItem11.
    window().cxImageComboBox1->setFocus();
    QTest::keyClick(window().cxImageComboBox1, Qt::Key_F10);
    QTRY_VERIFY(window().dxBarSubItem11->isVisible());
    window().dxBarSubItem11->hide();
}

void WindowKeyboardTest::altLetterLeavesTheCurrencyAlone()
{
    LookupComboBox *currency = window().cxLookupComboBox1;
    QCOMPARE(currency->currentText(), QStringLiteral("US Dollar"));
    currency->setFocus();
    // Alt+E must not reach the currency box's search. Any menu it opened is hidden, and the choice
    // (840) and the text must be unchanged.
    QTest::keyClick(currency, Qt::Key_E, Qt::AltModifier);
    for (QMenu *menu : window().findChildren<QMenu *>())
        menu->hide();
    QCOMPARE(window().selectedCurrency(), 840);
    QCOMPARE(currency->currentText(), QStringLiteral("US Dollar"));
    // Typing without Alt still searches the list.
    QVERIFY(currency->isEditable());
    // Selecting all first makes the typed E replace the text. The completer then offers a single
    // entry, Euro.
    currency->lineEdit()->selectAll();
    QTest::keyClick(currency, Qt::Key_E);
    QAbstractItemView *offered = currency->completer()->popup();
    QTRY_VERIFY(offered->isVisible());
    QCOMPARE(offered->model()->rowCount(), 1);
    QCOMPARE(offered->model()->index(0, currency->completer()->completionColumn()).data().toString(),
             QStringLiteral("Euro"));
    offered->hide();
}

void WindowKeyboardTest::anEmptyGridShowsItsFocus()
{
    // The VAT grid is empty, so this compares pictures of the viewport. Taking the focus must
    // change what is drawn even when there are no cells.
    child<QRadioButton>("cxRadioButton5")->click();
    auto *grid = child<QTableView>("cxGrid1DBTableView6");
    QCOMPARE(grid->model()->rowCount(), 0);
    window().cxImageComboBox1->setFocus();
    const QImage unfocused = grid->viewport()->grab().toImage();
    grid->setFocus();
    QVERIFY(grid->hasFocus());
    QVERIFY(grid->viewport()->grab().toImage() != unfocused);
}

void WindowKeyboardTest::selectorIsSortedAndFilteredByTyping_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("choice");

    // Stored as Russia, Germany, United States; listed by the shown text.
    const QStringList countries = {" EUR 978", " RUB 643", " USD 840"};
    // The currencies other than the country's own: of the United States stored as
    // Russian Ruble, Euro.
    const QStringList currencies = {"Euro", "Russian Ruble"};
    // Typing "us" finds " USD 840", and the store's country becomes United States.
    QTest::newRow("country by its code") << "Russia" << "cxImageComboBox1" << countries << "us" << " USD 840"
                                         << "United States";
    // "ru" matches the start of Russian Ruble. "URO" matches inside Euro in another case, so the
    // search is not limited to the start and ignores case; the choices are 643 and 978.
    QTest::newRow("currency by the start of its name") << "United States" << "cxLookupComboBox1" << currencies << "ru"
                                                       << "Russian Ruble" << "643";
    QTest::newRow("currency by the middle of its name, other case") << "United States" << "cxLookupComboBox1"
                                                                    << currencies << "URO" << "Euro" << "978";
}

void WindowKeyboardTest::selectorIsSortedAndFilteredByTyping()
{
    QFETCH(QString, country);
    QFETCH(QString, selector);
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    QFETCH(QString, choice);

    // The country is chosen through the store's selection, and the box's items must then equal the
    // expected list exactly.
    m_fixture->dm().selection()->selectCountry(m_fixture->store().idOf(country));
    QCOMPARE(m_fixture->dm().selection()->rowCountryName(), country);
    auto *box = child<QComboBox>(selector);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    QCOMPARE(shown, listed);

    QVERIFY(box->isEditable());
    box->setFocus();
    // Selecting all first makes the typed text replace the current one.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, typed);
    QAbstractItemView *offered = box->completer()->popup();
    QTRY_VERIFY(offered->isVisible());
    QCOMPARE(offered->model()->rowCount(), 1);
    // The pop-up offers the column the box shows.
    QCOMPARE(offered->model()->index(0, box->completer()->completionColumn()).data().toString(), found);
    // Down moves to the single offered row and Return accepts it. Both the box's text and the
    // store's choice must follow.
    QTest::keyClick(offered, Qt::Key_Down);
    QTest::keyClick(offered, Qt::Key_Return);
    QCOMPARE(box->currentText(), found);
    QCOMPARE(storeChoice(selector), choice);

    // Typing that names no item leaves the chosen one.
    box->lineEdit()->selectAll();
    // "zz" names no item, so leaving with Tab must keep the item chosen before, in the box and in
    // the store.
    QTest::keyClicks(box, QStringLiteral("zz"));
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->currentText(), found);
    QCOMPARE(storeChoice(selector), choice);
}

QTEST_MAIN(WindowKeyboardTest)
#include "tst_WindowKeyboard.moc"
