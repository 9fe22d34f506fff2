// The start mode read from the command line switches.
#include "platform/StartMode.h"

#include <QtTest>

// Registers StartMode with Qt's meta-type system. QTest::addColumn<StartMode> and QFETCH need this
// to carry the mode through the data table.
Q_DECLARE_METATYPE(StartMode)

class StartModeTest : public QObject
{
    Q_OBJECT

private slots:
    void startMode_data();
    void startMode();
    void updateRatesArguments_data();
    void updateRatesArguments();
    void exportRatesArguments_data();
    void exportRatesArguments();
    void unknownSwitch_data();
    void unknownSwitch();
};

// The rows fix the parsing rules. A switch starts with exactly one '-' or '/'. Its word must match
// whole, in any letter case. Register and unregister outrank automation, and an update or export
// command outranks all of them. An unknown switch met before any command gives Usage. Everything
// after a command belongs to that command.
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
    // A word with no switch character is a plain argument, not a switch, so the mode stays Normal.
    QTest::newRow("no switch character") << QStringList{"RegServer"} << StartMode::Normal;
    QTest::newRow("two switch characters") << QStringList{"--embedding"} << StartMode::Usage;
    QTest::newRow("longer word") << QStringList{"/RegServers"} << StartMode::Usage;
    QTest::newRow("unknown switch") << QStringList{"-ExportRate", "RUB", "USD"} << StartMode::Usage;
    QTest::newRow("unknown switch beside a known one") << QStringList{"-Automation", "-Verbose"} << StartMode::Usage;
    // "-x" comes before the command, so it is checked and gives Usage. Compare the last row, where
    // "-Source" after the command is left to the command.
    QTest::newRow("unknown switch before a command") << QStringList{"-x", "-UpdateRates", "USD"} << StartMode::Usage;
    // A dash with no word after it is not a switch at all, so it neither selects a mode nor counts
    // as unknown.
    QTest::newRow("a lone dash is no switch") << QStringList{"-"} << StartMode::Normal;
    QTest::newRow("update command") << QStringList{"-UpdateRates", "USD"} << StartMode::UpdateRates;
    QTest::newRow("update command wins") << QStringList{"-Embedding", "/updaterates", "EUR"} << StartMode::UpdateRates;
    QTest::newRow("export command") << QStringList{"-ExportRates", "RUB", "USD"} << StartMode::ExportRates;
    QTest::newRow("export command, slash") << QStringList{"/EXPORTRATES", "RUB", "USD", "-o", "rates.csv"}
                                           << StartMode::ExportRates;
    // The second command switch sits among the export command's own arguments, so it is never
    // taken as a command.
    QTest::newRow("the first command wins") << QStringList{"-ExportRates", "RUB", "USD", "-UpdateRates"}
                                            << StartMode::ExportRates;
    QTest::newRow("a command's switches are its own") << QStringList{"-UpdateRates", "USD", "-Source", "ECB"}
                                                      << StartMode::UpdateRates;
}

// UpdateRatesArguments returns what follows the update switch, without the switch itself. It
// returns an empty list when nothing follows the switch or when there is no such switch.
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

// ExportRatesArguments keeps everything after the export switch, including that command's own
// options such as "-o" and its file. Another command's arguments give an empty list.
void StartModeTest::exportRatesArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("pair, days and file") << QStringList{"-ExportRates", "RUB", "USD", "2010-03-01", "-o", "r.csv"}
                                         << QStringList{"RUB", "USD", "2010-03-01", "-o", "r.csv"};
    QTest::newRow("an update command is not an export") << QStringList{"-UpdateRates", "USD"} << QStringList{};
}

void StartModeTest::exportRatesArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(ExportRatesArguments(arguments), expected);
}

// UnknownSwitch returns the first unrecognised switch exactly as written, switch character
// included, or a null string. Switches after a command belong to it and are not reported.
void StartModeTest::unknownSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("unknown");

    QTest::newRow("none") << QStringList{"-Automation"} << QString();
    QTest::newRow("the first of two") << QStringList{"-a", "/b"} << "-a";
    QTest::newRow("after a command, the command's own") << QStringList{"-ExportRates", "RUB", "USD", "-q"} << QString();
}

void StartModeTest::unknownSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, unknown);
    QCOMPARE(UnknownSwitch(arguments), unknown);
}

void StartModeTest::startMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(StartMode, mode);
    QCOMPARE(StartModeFromArguments(arguments), mode);
}

// Runs the tests without creating any application object; parsing a list of strings needs no event
// loop.
QTEST_APPLESS_MAIN(StartModeTest)
#include "tst_StartMode.moc"
