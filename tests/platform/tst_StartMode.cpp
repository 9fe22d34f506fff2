// The start mode read from the command line switches.
#include "StartMode.h"

#include <QtTest>

Q_DECLARE_METATYPE(StartMode)

class StartModeTest : public QObject
{
    Q_OBJECT

private slots:
    void startMode_data();
    void startMode();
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
}

void StartModeTest::startMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartMode, mode);
    QCOMPARE(StartModeFromArguments(arguments), mode);
}

QTEST_APPLESS_MAIN(StartModeTest)
#include "tst_StartMode.moc"
