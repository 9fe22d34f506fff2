// The start mode read from the command line switches.
#include "platform/StartMode.h"

#include <QtTest>

Q_DECLARE_METATYPE(StartMode)

class StartModeTest : public QObject
{
    Q_OBJECT

private slots:
    void startMode_data();
    void startMode();
    void updateRatesArguments_data();
    void updateRatesArguments();
};

void StartModeTest::startMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<StartMode>("mode");

    QTest::newRow("no switch") << QStringList{} << StartMode::Normal;
    QTest::newRow("bus activation") << QStringList{"-Embedding"} << StartMode::Automation;
    QTest::newRow("slash, upper case") << QStringList{"/AUTOMATION"} << StartMode::Automation;
    QTest::newRow("dash, lower case") << QStringList{"-regserver"} << StartMode::Register;
    QTest::newRow("slash, mixed case") << QStringList{"/UnRegServer"} << StartMode::Unregister;
    QTest::newRow("registration wins") << QStringList{"-Embedding", "/RegServer"} << StartMode::Register;
    QTest::newRow("removal wins over automation") << QStringList{"/Automation", "-UnregServer"} << StartMode::Unregister;
    QTest::newRow("no switch character") << QStringList{"RegServer"} << StartMode::Normal;
    QTest::newRow("two switch characters") << QStringList{"--embedding"} << StartMode::Normal;
    QTest::newRow("longer word") << QStringList{"/RegServers"} << StartMode::Normal;
    QTest::newRow("update command") << QStringList{"-UpdateRates", "USD"} << StartMode::UpdateRates;
    QTest::newRow("update command wins") << QStringList{"-Embedding", "/updaterates", "EUR"} << StartMode::UpdateRates;
}

void StartModeTest::updateRatesArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all three") << QStringList{"-UpdateRates", "USD", "2010-03-01", "2010-03-10"}
                               << QStringList{"USD", "2010-03-01", "2010-03-10"};
    QTest::newRow("code only") << QStringList{"/UPDATERATES", "EUR"} << QStringList{"EUR"};
    QTest::newRow("nothing after the switch") << QStringList{"-UpdateRates"} << QStringList{};
    QTest::newRow("no switch") << QStringList{"USD"} << QStringList{};
}

void StartModeTest::updateRatesArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(UpdateRatesArguments(arguments), expected);
}

void StartModeTest::startMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartMode, mode);
    QCOMPARE(StartModeFromArguments(arguments), mode);
}

QTEST_APPLESS_MAIN(StartModeTest)
#include "tst_StartMode.moc"
