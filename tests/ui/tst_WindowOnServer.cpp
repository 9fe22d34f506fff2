// The window over the store on a real MariaDB server (tests/support/MariaDbServer): what
// another program stores shows in the grid by itself, and a server that goes away is
// shown in the status bar until it answers again.
#include "tests/support/MariaDbServer.h"
#include "tests/support/WindowFixture.h"

#include "store/Tdm.h"

#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// The store polls every two seconds: a change shows within two polls.
constexpr int Within = 3 * Tdm::PollInterval;

} // namespace

class WindowOnServerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<MariaDbServer> server;
    std::unique_ptr<WindowFixture> fixture;

    QAbstractItemModel *rates()
    {
        return fixture->window().findChild<QTableView *>(QStringLiteral("cxGrid1DBTableView2"))->model();
    }
    QLabel *storeState()
    {
        return fixture->window().statusBar()->findChild<QLabel *>(QStringLiteral("StoreStateLabel"));
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<MariaDbServer>();
        server->rootSql(QStringLiteral("CREATE USER office@localhost IDENTIFIED BY 'office-pw'; "
                                       "GRANT ALL ON tessarandb.* TO office@localhost;"));
        fixture = std::make_unique<WindowFixture>(
            [this](const QString &home) { server->writeOptionFile(home, QStringLiteral("office"), QStringLiteral("office-pw")); });
    }

    void anotherProgramsRatesShowInTheGrid()
    {
        QCOMPARE(rates()->rowCount(), 0);
        // Another program on the same server: the store's own probe, in a process of its own.
        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSARAN_STORE"), QStringLiteral("server"));
        env.insert(QStringLiteral("HOME"), fixture->home());
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(STORE_PROBE), {fixture->store().programFolder(), QStringLiteral("rates"),
                                                  QStringLiteral("643"), QStringLiteral("840"), QStringLiteral("3"),
                                                  QStringLiteral("31")});
        QVERIFY(other.waitForFinished(60000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(rates()->rowCount(), 3, Within);
    }

    void aServerAwayIsShownUntilItAnswers()
    {
        QVERIFY(storeState()->isHidden());
        server->kill();
        QTRY_VERIFY_WITH_TIMEOUT(!storeState()->isHidden(), Within);
        QVERIFY2(storeState()->text().contains(QLatin1String("cannot be reached")), qPrintable(storeState()->text()));
        server->start();
        QTRY_VERIFY_WITH_TIMEOUT(storeState()->isHidden(), Within);
        // The next write reaches the server again, and the grid shows it.
        fixture->dm().ExchangeRateAdd(643, 840, Currency::fromUnits(320000), Currency::fromUnits(10000),
                                      QDate(2010, 1, 4), QStringLiteral("manual"));
        QCOMPARE(rates()->rowCount(), 4);
    }
};

QTEST_MAIN(WindowOnServerTest)
#include "tst_WindowOnServer.moc"
