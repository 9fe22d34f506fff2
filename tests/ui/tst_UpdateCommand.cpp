// The update command of the main window end to end: the real store, the bank plug-in
// against a local HTTP server serving the bank's saved answers, the options dialog
// answered in advance, the progress bar with its Cancel button, and the reload of the
// exchange-rate grid.
#include "tests/support/BankServer.h"
#include "platform/Registry.h"
#include "plugins/dialog/TUpdateOptFrm.h"
#include "settings/TessaranSettings.h"
#include "tests/support/WindowFixture.h"
#include "ui/MenuMnemonics.h"

#include "localization/Localizer.h"
#include "store/Query.h"
#include "store/Tdm.h"
#include "ui/widgets/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QStatusBar>
#include <QtTest>

namespace {

const QString ratesSql = QStringLiteral(
    "SELECT DayDate, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, Source FROM tblexchangerate");
const QString usdPath =
    QStringLiteral("/scripts/XML_dynamic.asp?date_req1=02/03/2001&date_req2=14/03/2001&VAL_NM_RQ=R01235");

// The saved answer with the value of one record replaced.
QByteArray withValue(QByteArray answer, const QByteArray &from, const QByteArray &to)
{
    return answer.replace("<Value>" + from + "</Value>", "<Value>" + to + "</Value>");
}

} // namespace

class UpdateCommandTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    BankServer bank;
    // What the options dialog was offered in the last run, and whether it opened.
    bool dialogOpened = false;
    QDate offeredFirst, offeredLast;

    TMainFrm &window() { return fixture->window(); }
    Tdm &dm() { return fixture->dm(); }

    QStringList stored() { return fixture->rows(ratesSql + QStringLiteral(" ORDER BY DayDate")); }
    int gridRows() { return window().cxGrid1DBTableView2->model()->rowCount(); }
    bool progressShown() { return window().Panel4->cxProgressBar1->isVisible() || window().Panel4->cxButtonCancelUpdate->isVisible(); }

    // Runs the command; the options dialog, when it opens, is given these days and
    // closed with "Обновить" (accept) or "Отмена". Gives the message box's text.
    QString update(const QDate &first, const QDate &last, bool accept = true)
    {
        dialogOpened = false;
        TUpdateOptFrm::answerNext([=](TUpdateOptFrm &dialog) {
            dialogOpened = true;
            offeredFirst = dialog.cxDateEdit1->date();
            offeredLast = dialog.cxDateEdit2->date();
            dialog.cxDateEdit1->setDate(first);
            dialog.cxDateEdit2->setDate(last);
            QTest::mouseClick(accept ? dialog.cxButton2 : dialog.cxButton1, Qt::LeftButton);
        });
        const QString text = fixture->run("dxBarButton1");
        if (!dialogOpened)
            TUpdateOptFrm::answerNext(nullptr);
        return text;
    }
    QString updateUsd() { return update(QDate(2001, 3, 2), QDate(2001, 3, 14)); }

    // A rate of another writer: the store announces it and the grid shows it at once.
    void storeAnotherWritersRate()
    {
        dm().ExchangeRateAdd(643, 840, Currency::fromDouble(30), Currency::fromDouble(1), QDate(2010, 5, 28),
                             QStringLiteral("manual"));
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WindowFixture>();
        QVERIFY(bank.listen());
        qputenv("TESSARAN_CBR_ADDRESS", bank.address().toUtf8());
        const QString map = fixture->store().programFolder() + QStringLiteral("/ToISOFromCBR.ini");
        QVERIFY(QFile::copy(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/ToISOFromCBR.ini"), map));
        // Straight to the local server: no proxy of the machine may stand between.
        RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
            .writeInteger(QStringLiteral("ProxyUse"), 0);
    }

    void init()
    {
        fixture->reset();
        bank.clearRequests();
        bank.serve(BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_3.xml"))));
    }

    void cleanup()
    {
        QVERIFY(!progressShown());
        QVERIFY(window().dxBarButton1->isEnabled());
    }

    // The grid follows the store's announcement of the run's writes, which reaches the
    // window through its event loop.
    void ratesOfTheDollarAreStoredAndShown()
    {
        // While the bank is asked, the window shows a busy bar and Cancel, and goes on
        // handling events (the server in this thread answers); the command itself waits
        // for the run's end.
        bool busy = false;
        const auto watch = connect(&bank, &BankServer::requestReceived, this, [&] {
            busy = window().Panel4->cxProgressBar1->isVisible() && window().Panel4->cxProgressBar1->maximum() == 0
                   && window().Panel4->cxButtonCancelUpdate->isVisible() && !window().dxBarButton1->isEnabled();
        });
        QCOMPARE(updateUsd(), QString());
        disconnect(watch);
        QVERIFY(busy);
        QVERIFY(window().dxBarButton1->isEnabled());
        QCOMPARE(bank.requests().size(), 1);
        QCOMPARE(bank.requests().first().target, usdPath.toUtf8());
        const QStringList rates = stored();
        QCOMPARE(rates.size(), 8);
        QCOMPARE(rates.first(), QStringLiteral("2001-03-02 643 840 28.62 1 internet"));
        QCOMPARE(rates.at(2), QStringLiteral("2001-03-06 643 840 28.66 1 internet"));
        QTRY_COMPARE(gridRows(), 8);
    }

    void barSpansTheWindowWhichKeepsItsSize()
    {
        // The user's size, narrower than the window would choose for itself.
        window().resize(window().minimumSizeHint());
        QCoreApplication::processEvents();
        const QSize before = window().size();
        QSize during;
        int barRight = 0, barLeft = 0;
        const auto watch = connect(&bank, &BankServer::requestReceived, this, [&] {
            QCoreApplication::processEvents();
            during = window().size();
            const QRect bar(window().Panel4->cxProgressBar1->mapTo(&window(), QPoint(0, 0)), window().Panel4->cxProgressBar1->size());
            barLeft = bar.left();
            barRight = window().Panel4->cxButtonCancelUpdate->mapTo(&window(), QPoint(window().Panel4->cxButtonCancelUpdate->width(), 0)).x();
        });
        QCOMPARE(updateUsd(), QString());
        disconnect(watch);
        QCoreApplication::processEvents();
        QCOMPARE(during, before);
        QCOMPARE(window().size(), before);
        // Bar and Cancel reach from the selectors' edge to the record panel's (in the status
        // line, beside its size grip).
        QVERIFY2(barLeft <= window().Panel1->mapTo(&window(), QPoint(0, 0)).x() + 20, qPrintable(QString::number(barLeft)));
        const QWidget *panel2 = window().findChild<QWidget *>(QStringLiteral("Panel2"));
        const int panel2Right = panel2->mapTo(&window(), QPoint(panel2->width(), 0)).x();
        QVERIFY2(barRight >= panel2Right - 40, qPrintable(QStringLiteral("%1 < %2").arg(barRight).arg(panel2Right)));
    }

    void cancelledDialogStoresNothingAndDoesNotReload()
    {
        storeAnotherWritersRate();
        QCOMPARE(gridRows(), 1);
        QSignalSpy resets(window().cxGrid1DBTableView2->model(), &QAbstractItemModel::modelReset);
        QCOMPARE(update(QDate(2001, 3, 2), QDate(2001, 3, 14), false), QString());
        QVERIFY(dialogOpened);
        QVERIFY(bank.requests().isEmpty());
        QCOMPARE(stored().size(), 1);
        QCOMPARE(resets.count(), 0);
    }

    void runWithoutRecordsStillReloads()
    {
        storeAnotherWritersRate();
        bank.serve(BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_7_empty.xml"))));
        QCOMPARE(update(QDate(2018, 9, 2), QDate(2018, 9, 3)), QString());
        QCOMPARE(bank.requests().size(), 1);
        QCOMPARE(stored().size(), 1);
        QCOMPARE(gridRows(), 1);
    }

    void refusedBeforeTheDialog_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("currency");
        QTest::addColumn<QString>("message");
        QTest::newRow("a country whose currency neither bank serves")
            << "United States" << 978
            << "Центральный банк публикует цены в российских рублях (643). United States: валюта 840, поэтому курсы "
               "были бы сохранены неверно; чтобы получить их, выберите Россию. Ничего не загружено.";
        QTest::newRow("no currency chosen")
            << "Russia" << 0
            << "Валюта не выбрана: выберите валюту курсов в списке валют под «Курс валюты»";
        QTest::newRow("a currency the bank does not publish") << "Russia" << 643 << "Данная валюта не подерживается";
    }
    void refusedBeforeTheDialog()
    {
        QFETCH(QString, country);
        QFETCH(int, currency);
        QFETCH(QString, message);
        window().cxImageComboBox1->setCurrentIndex(window().cxImageComboBox1->findData(fixture->store().idOf(country)));
        window().setSelectedCurrency(currency);
        QCOMPARE(update(QDate(2001, 3, 2), QDate(2001, 3, 14)), message);
        QVERIFY(!dialogOpened);
        QVERIFY(bank.requests().isEmpty());
        QCOMPARE(stored(), QStringList());
    }

    void storeCountryFollowsTheSelector()
    {
        // Browsing the country list moves the store's cursor off the selector's country.
        QVERIFY(dm().myqryCountry->Locate(QStringLiteral("CountryName_International"), QStringLiteral("Germany")));
        QCOMPARE(updateUsd(), QString());
        QCOMPARE(stored().first(), QStringLiteral("2001-03-02 643 840 28.62 1 internet"));
    }

    void failedAnswerIsReportedAndHidesTheBar()
    {
        bank.serve(BankServer::Response::answer(500, "Internal Server Error", "<html><body>Service down</body></html>"));
        const QString text = updateUsd();
        // In the window's language, Russian.
        QVERIFY2(text.startsWith(QStringLiteral("Банк ответил HTTP 500 Internal Server Error")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Service down")), qPrintable(text));
        QCOMPARE(stored(), QStringList());
    }

    void failureKeepsAndShowsWhatWasStored()
    {
        bank.serve(BankServer::Response::ok(withValue(BankServer::sample(QStringLiteral("dynamic_3.xml")), "28,6600", "28;66")));
        const QString text = updateUsd();
        QVERIFY2(text.contains(QStringLiteral("06.03.2001")) && text.contains(QStringLiteral("28;66")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("сохранено курсов: 2")), qPrintable(text));
        QCOMPARE(stored().size(), 2);
        QTRY_COMPARE(gridRows(), 2);
    }

    void cancelHalfwayKeepsWhatWasStored()
    {
        // Cancel is pressed as the bar shows the first of the eight values.
        bool pressed = false;
        const auto cancel = connect(window().Panel4->cxProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
            if (value != 0 || window().Panel4->cxProgressBar1->maximum() != 8 || pressed)
                return;
            QVERIFY(window().Panel4->cxButtonCancelUpdate->isVisible());
            QTest::mouseClick(window().Panel4->cxButtonCancelUpdate, Qt::LeftButton);
            pressed = true;
        });
        const QString text = updateUsd();
        disconnect(cancel);
        QVERIFY(pressed);
        // A cancel is no error: no message box, the status line says what stayed stored.
        QCOMPARE(text, QString());
        const QString status = window().statusBar()->currentMessage();
        QVERIFY2(status.contains(QStringLiteral("отменено после 1 из 8 курсов; 1 курс сохранён")), qPrintable(status));
        QCOMPARE(stored(), QStringList{QStringLiteral("2001-03-02 643 840 28.62 1 internet")});
        QTRY_COMPARE(gridRows(), 1);

        // The next run is not cancelled by the last one's Cancel.
        QCOMPARE(updateUsd(), QString());
        QTRY_COMPARE(gridRows(), 8);
    }

    void dialogOffersTheLastTenDaysEachRun()
    {
        const QDate today = QDate::currentDate();
        bank.serve(BankServer::Response::ok(BankServer::sample(QStringLiteral("dynamic_7_empty.xml"))));
        for (int run = 0; run < 2; ++run) {
            QCOMPARE(update(QDate(2018, 9, 2), QDate(2018, 9, 3)), QString());
            QVERIFY(dialogOpened);
            QCOMPARE(offeredFirst, today.addDays(-10));
            QCOMPARE(offeredLast, today);
        }
    }

    void captionsFollowTheLanguage()
    {
        TQZDLocalizer &localizer = *window().localizer();
        const auto text = [&](const char *key) { return localizer.GetValueEx(QLatin1String(key), true); };
        for (const QString &language : {QStringLiteral("English"), QStringLiteral("Russian")}) {
            window().cxBarEditItem1->setCurrentIndex(window().cxBarEditItem1->findData(language));
            QCOMPARE(localizer.CurrentLanguage(), language);
            QCOMPARE(MenuMnemonics::plain(window().dxBarSubItem13->title()), text("String.title_expense_comment"));
            QCOMPARE(MenuMnemonics::plain(window().dxBarButton1->text()),
                     text("String.Exchange_rate") + QStringLiteral(" (The Central Bank of the Russian Federation)"));
            QCOMPARE(window().Panel4->cxButtonCancelUpdate->text(), text("Button.Cancel"));
            QCOMPARE(window().UpdateOptFrm->windowTitle(), text("String.title_upgrade_database"));
            QCOMPARE(window().UpdateOptFrm->cxButton2->text(), text("String.Refresh"));
        }
        QCOMPARE(MenuMnemonics::plain(window().dxBarSubItem13->title()), QStringLiteral("Обновить"));
    }

    // The command of the bank that serves the country's currency is offered; for any other
    // currency both are, and each says which country it serves.
    void updateCommandFollowsTheCountrysCurrency_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("centralBank");
        QTest::addColumn<bool>("europeanCentralBank");
        QTest::newRow("the rouble") << "Russia" << true << false;
        QTest::newRow("the euro") << "Germany" << false << true;
        QTest::newRow("neither") << "United States" << true << true;
    }
    void updateCommandFollowsTheCountrysCurrency()
    {
        QFETCH(QString, country);
        QFETCH(bool, centralBank);
        QFETCH(bool, europeanCentralBank);
        window().cxImageComboBox1->setCurrentIndex(window().cxImageComboBox1->findData(fixture->store().idOf(country)));
        QCOMPARE(window().dxBarButton1->isEnabled(), centralBank);
        QCOMPARE(window().dxBarButton33->isEnabled(), europeanCentralBank);
        window().cxImageComboBox1->setCurrentIndex(window().cxImageComboBox1->findData(fixture->store().idOf("Russia")));
    }

    // Every update plug-in has its command in the Update menu, in the window's language.
    void updateMenuListsBothSources()
    {
        QCOMPARE(window().dxBarSubItem13->actions(), (QList<QAction *>{window().dxBarButton1, window().dxBarButton33}));
        QCOMPARE(window().dxBarButton33->objectName(), QStringLiteral("dxBarButton33"));
        QCOMPARE(MenuMnemonics::plain(window().dxBarButton33->text()),
                 QStringLiteral("Курсы валют Европейского центрального банка (к евро)"));
    }

    // The user closes the window while the bank is asked, and the program ends as a
    // normal start does (the application told to quit). The run is cancelled, nothing is
    // stored, and no box reports its end. Last: once told to quit, this process's event
    // loops do not run again.
    void closingTheWindowDuringARunCancelsItQuietly()
    {
        bank.serve(BankServer::Response::silent());
        connect(&window(), &TMainFrm::closed, qApp, [] { QCoreApplication::exit(0); });
        connect(&bank, &BankServer::requestReceived, &window(), [this] { window().close(); });
        QCOMPARE(updateUsd(), QString());
        QCOMPARE(bank.requests().size(), 1);
        QVERIFY(stored().isEmpty());
    }
};

QTEST_MAIN(UpdateCommandTest)
#include "tst_UpdateCommand.moc"
