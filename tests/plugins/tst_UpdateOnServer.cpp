// An update from the central bank into the store on a real MariaDB server that is killed
// in the middle of the run: the steps committed before stay, the run ends naming the
// server, and once it is back the next run completes the days without doubling one.
#include "tests/support/BankRun.h"
#include "tests/support/BankServer.h"
#include "tests/support/MariaDbServer.h"
#include "tests/support/StoreFixture.h"

#include "plugins/CBRCodeMap.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/host/TDefaultOutIntf.h"

#include <QFile>
#include <QtTest>

class UpdateOnServerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<MariaDbServer> server;
    std::unique_ptr<StoreFixture> store;
    BankServer bank;

    QString stored()
    {
        return server->rootSql(QStringLiteral("SELECT CONCAT(COUNT(*), ' ', COUNT(DISTINCT DayDate)) FROM "
                                              "tessarandb.tblexchangerate WHERE ToCurrency = 840"));
    }

private slots:
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
        server = std::make_unique<MariaDbServer>();
        server->rootSql(QStringLiteral("CREATE USER office@localhost IDENTIFIED BY 'office-pw'; "
                                       "GRANT ALL ON tessarandb.* TO office@localhost;"));
        server->writeOptionFile(home.path(), QStringLiteral("office"), QStringLiteral("office-pw"));
        store = std::make_unique<StoreFixture>(StoreFixture::Store::Server);
        store->loadCountries({{QStringLiteral("Russia"), QStringLiteral("RUB"), 643},
                              {QStringLiteral("United States"), QStringLiteral("USD"), 840}});
        QVERIFY(QFile::copy(qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/ToISOFromCBR.ini"),
                            CBRCodeMap::filePath()));
        QVERIFY(bank.listen());
        qputenv("TESSARAN_CBR_ADDRESS", bank.address().toUtf8());
    }

    void aServerKilledInTheMiddleKeepsTheCommittedSteps()
    {
        const int days = 2500;
        bank.serve(BankServer::Response::ok(BankServer::dollarDays(days)));
        BankRun run(store->dm(), [](std::shared_ptr<iUpdateFront> front) {
            return std::make_unique<TCBRUpdatePlug>(std::move(front));
        });
        const CostomOptinsAndParam options = BankRun::roublesPer(840);
        const DayRange range{QDate(2000, 1, 1), QDate(2010, 12, 31)};

        // Killed once the second step's values are being handed over: the first is committed.
        const auto kill = QObject::connect(run.host.get(), &TDefaultOutIntf::progressChanged, this,
                                           [&](int value, int) {
                                               if (value == TDefaultOutIntf::StepValues + 10 && server->running())
                                                   server->kill();
                                           });
        QVERIFY(!run.run(options, range));
        QObject::disconnect(kill);
        QVERIFY2(run.error.contains(QLatin1String("The database server")) && run.error.contains(QLatin1String("cannot be reached")),
                 qPrintable(run.error));

        server->start();
        const QStringList counts = stored().split(QLatin1Char(' '));
        QCOMPARE(counts.size(), 2);
        QVERIFY2(counts.first().toInt() >= TDefaultOutIntf::StepValues && counts.first().toInt() < days,
                 qPrintable(stored()));
        QCOMPARE(counts.first(), counts.last());

        // The next run reconnects and stores every day once.
        QVERIFY2(run.run(options, range), qPrintable(run.error));
        QCOMPARE(stored(), QStringLiteral("%1 %1").arg(days));
    }
};

QTEST_MAIN(UpdateOnServerTest)
#include "tst_UpdateOnServer.moc"
