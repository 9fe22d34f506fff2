// The automation object in this process, on a private bus: which calls are answered
// while the main thread is busy and runs no event loop (the lookups, on the bus's own
// thread), and which wait for it (everything that may touch the window or its lists).
#include "automation/AutomationBusObject.h"
#include "platform/Currency.h"
#include "automation/InterfaceTable.h"
#include "platform/OleDate.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/StoreFixture.h"
#include "automation/TTessaranAutomation.h"

#include <QDBusConnection>
#include <QSemaphore>
#include <QtTest>

#include <thread>

class BusThreadsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    std::unique_ptr<ProgramCopy> program;
    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<TTessaranAutomation> server;
    std::unique_ptr<AutomationBusObject> object;
    QDBusConnection serverConnection{QString()};

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
        store->loadCountries({{"Russia", "RUB", 643, "Russian Ruble"}, {"United States", "USD", 840, "US Dollar"}});
        store->dm().ExchangeRateAdd(643, 840, Currency::fromUnits(301234), Currency::fromUnits(10000),
                                    QDate(2010, 5, 28), QStringLiteral("manual"));
        program = std::make_unique<ProgramCopy>();
        QVERIFY2(program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
        bus = std::make_unique<PrivateSessionBus>(*program, 60000);
        QVERIFY2(bus->start(), qPrintable(bus->errorString()));

        // This process owns the bus name, so the bus starts no program of its own.
        server = std::make_unique<TTessaranAutomation>(store->dm());
        object = std::make_unique<AutomationBusObject>(*server);
        serverConnection = QDBusConnection::connectToBus(bus->address(), QStringLiteral("tessaran-test-server"));
        QVERIFY(serverConnection.registerVirtualObject(InterfaceTable::ObjectPath, object.get()));
        QVERIFY(serverConnection.registerService(InterfaceTable::BusName));
        object->answerReadsOnBusThread(serverConnection);
    }

    void cleanupTestCase()
    {
        object.reset();
        // The bus name is let go first: the session waits for its owner to end.
        serverConnection.unregisterService(InterfaceTable::BusName);
        const QString name = serverConnection.name();
        serverConnection = QDBusConnection(QString());
        QDBusConnection::disconnectFromBus(name);
        bus.reset();
    }

    void callsWhileTheMainThreadIsBusy_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<bool>("answeredWhileBusy");
        QTest::addColumn<QString>("expected");
        const double may28 = OleDate::fromDate(QDate(2010, 5, 28));
        QTest::newRow("rate by date") << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", may28} << true
                                      << "C:30,1234";
        QTest::newRow("rate history") << "GetExchangeRateList" << QVariantList{"RUB", "USD"} << true
                                      << ";28.05.2010=30,1234";
        QTest::newRow("currency list") << "GetCurrencyListByField" << QVariantList{"LetterCode"} << true << "RUB,USD";
        // The indicator lists move the window's country list: they wait for the main thread.
        QTest::newRow("VAT list") << "GetNDSListByCountry" << QVariantList{"Russia"} << false << "";
        QTest::newRow("free SQL") << "RefenceExecSql" << QVariantList{"SELECT 1"} << false << "SELECT 1";
    }

    void callsWhileTheMainThreadIsBusy()
    {
        QFETCH(QString, member);
        QFETCH(QVariantList, arguments);
        QFETCH(bool, answeredWhileBusy);
        QFETCH(QString, expected);
        QSemaphore answered;
        QDBusMessage reply;
        std::thread caller([&] {
            QDBusConnection client = QDBusConnection::connectToBus(bus->address(), "tessaran-thread-client");
            reply = PrivateSessionBus::call(client, member, arguments);
            QDBusConnection::disconnectFromBus("tessaran-thread-client");
            answered.release();
        });
        // The main thread runs no event loop while it waits here.
        const bool whileBusy = answered.tryAcquire(1, answeredWhileBusy ? 30000 : 500);
        // Then it runs the event loop until the call is answered (or its time is up).
        while (!whileBusy && !answered.tryAcquire())
            QTest::qWait(5);
        caller.join();
        QCOMPARE(whileBusy, answeredWhileBusy);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(reply.arguments().value(0).toString(), expected);
    }

    // Calls that are not the object's still reach the bus library, from either thread.
    void introspectionIsAnsweredOnTheBusThread()
    {
        QDBusConnection client = bus->connectClient();
        const QDBusMessage reply = client.call(
            QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                           QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                           QStringLiteral("Introspect")),
            QDBus::Block, 30000);
        bus->disconnectClient(client);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QVERIFY(reply.arguments().value(0).toString().contains(InterfaceTable::InterfaceName));
    }
};

QTEST_GUILESS_MAIN(BusThreadsTest)
#include "tst_bus_threads.moc"
