// "tessaran -ExportRates" end to end: the command in its own process asks the server the
// private session bus activates for a pair's rates and writes them as CSV; a switch the
// program does not know ends with the usage and exit code 2, starting nothing.
#include "automation/InterfaceTable.h"
#include "tests/support/PrivateSessionBus.h"

#include <QtTest>

namespace {

// exitCode is -1 when the process crashed or had to be killed.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// CSV rows end in CRLF, and the header always comes first, even when there are no rates.
const QString Header = QStringLiteral("Date,Value,Currency units\r\n");

} // namespace

class ExportRatesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProgramCopy> m_program;
    // Built in initTestCase after the program copy is checked, and reset in cleanupTestCase once
    // its client is disconnected.
    std::unique_ptr<PrivateSessionBus> m_session;
    // A connection with an empty name until connectClient replaces it.
    QDBusConnection m_client{QString()};
    // A temporary folder for the file export.
    QTemporaryDir m_folder;

    // Runs the program in the session's environment. It waits 120 s, kills the process if it has
    // not finished, and reports -1 unless the exit was normal.
    Outcome run(const QStringList &arguments)
    {
        QProcess process;
        process.setProcessEnvironment(m_session->environment());
        process.start(m_program->executable(), arguments);
        if (!process.waitForFinished(120000))
            process.kill();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void ratesToStandardOutput_data();
    void ratesToStandardOutput();
    void ratesIntoAFile();
    void failuresEndWithExitCode1_data();
    void failuresEndWithExitCode1();
    void usageErrorsEndWithExitCode2_data();
    void usageErrorsEndWithExitCode2();
};

void ExportRatesTest::initTestCase()
{
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
    m_session = std::make_unique<PrivateSessionBus>(*m_program, 60000);
    QVERIFY2(m_session->start(), qPrintable(m_session->errorString()));
    m_client = m_session->connectClient();
    // Roubles per dollar on three days, one of them per 100 units, and a rate of another pair.
    const QDBusMessage stored = PrivateSessionBus::call(
        m_client, QStringLiteral("RefenceExecSql"),
        {QStringLiteral("INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                        "DayDate, Source) VALUES "
                        "('{00000000-0000-0000-0000-000000000001}', 643, 840, 30.1234, 1, '2010-05-28', 'manual'),"
                        "('{00000000-0000-0000-0000-000000000002}', 643, 840, 3050.5, 100, '2010-06-01', 'manual'),"
                        "('{00000000-0000-0000-0000-000000000003}', 643, 840, 30.75, 1, '2010-06-15', 'internet'),"
                        "('{00000000-0000-0000-0000-000000000004}', 643, 978, 40, 1, '2010-06-01', 'manual')")});
    // Every export row depends on these four rates being stored.
    QVERIFY2(stored.type() == QDBusMessage::ReplyMessage, qPrintable(stored.errorMessage()));
}

void ExportRatesTest::cleanupTestCase()
{
    if (m_session)
        m_session->disconnectClient(m_client);
    m_session.reset();
}

void ExportRatesTest::ratesToStandardOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("csv");

    // 2010-05-01 to 2010-06-10 takes the rates of 28.05 and 01.06. It leaves out 15.06 and the
    // rate of currency 978. The 3050.5 rate keeps its 100 units.
    QTest::newRow("letter codes, two days") << QStringList{"RUB", "USD", "2010-05-01", "2010-06-10"}
                                            << Header + "2010-05-28,30.1234,1\r\n2010-06-01,3050.5,100\r\n";
    // Names as GetExchangeRateByDate takes them; "/" and any letter case for the switch.
    QTest::newRow("names") << QStringList{"Российский рубль", "US Dollar", "2010-06-01", "2010-06-30"}
                           << Header + "2010-06-01,3050.5,100\r\n2010-06-15,30.75,1\r\n";
    // With no rate in the range, the output is the header alone.
    QTest::newRow("no rates in the days") << QStringList{"RUB", "USD", "2011-01-01", "2011-12-31"} << Header;
}

void ExportRatesTest::ratesToStandardOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, csv);
    // The rows are run with the switch written in lower case after a slash.
    const Outcome outcome = run(QStringList{QStringLiteral("/exportrates")} + arguments);
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    QCOMPARE(outcome.out, csv);
    // A successful export writes nothing to stderr.
    QCOMPARE(outcome.err, QString());
}

// The file is filled first with longer text, so comparing its whole content shows that the export
// replaces the file rather than writing over its start.
void ExportRatesTest::ratesIntoAFile()
{
    const QString path = m_folder.filePath(QStringLiteral("rates.csv"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older, longer file that the export replaces whole\n");
    old.close();
    // -o sits between the two days, so options and positional arguments may be mixed.
    const Outcome outcome = run({"-ExportRates", "RUB", "USD", "2010-05-28", "-o", path, "2010-06-01"});
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
    // The confirmation goes to stdout, with the days written as dd.MM.yyyy.
    QCOMPARE(outcome.out, QStringLiteral("Exported 2 rates of RUB to USD, 28.05.2010 to 01.06.2010, into %1\n").arg(path));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(written.readAll()), Header + "2010-05-28,30.1234,1\r\n2010-06-01,3050.5,100\r\n");
}

void ExportRatesTest::failuresEndWithExitCode1_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown currency") << QStringList{"RUB", "XYZ", "2010-05-01", "2010-06-10"}
                                      << "No currency has the name or letter code \"XYZ\"";
    QTest::newRow("first day after the last") << QStringList{"RUB", "USD", "2010-06-10", "2010-05-01"}
                                              << "The first day (10.06.2010) is after the last day (01.05.2010)";
    // A single day written as dd.MM.yyyy is rejected as a first day.
    QTest::newRow("day in another form") << QStringList{"RUB", "USD", "01.05.2010"}
                                         << "The first day \"01.05.2010\" is not a day written as yyyy-mm-dd";
    // The error names only the file, not the folder that is missing.
    QTest::newRow("a folder that is not there") << QStringList{"RUB", "USD", "-o", "missing-folder/rates.csv"}
                                                << "rates.csv cannot be written";
}

void ExportRatesTest::failuresEndWithExitCode1()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    // Each row gets -ExportRates added in front; stdout must stay empty, and stderr carries the
    // program's prefix and the row's message.
    const Outcome outcome = run(QStringList{QStringLiteral("-ExportRates")} + arguments);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(QStringLiteral("Tessaran: ")) && outcome.err.contains(error), qPrintable(outcome.err));
}

void ExportRatesTest::usageErrorsEndWithExitCode2_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    // Before the fix, a mistyped switch handed off to the running instance and ended with 0.
    QTest::newRow("mistyped command") << QStringList{"-ExportRate", "RUB", "USD"} << "unknown switch -ExportRate";
    QTest::newRow("unknown switch") << QStringList{"--help"} << "unknown switch --help";
    // An unknown switch is rejected even next to a known one.
    QTest::newRow("beside a known switch") << QStringList{"-Automation", "/Quiet"} << "unknown switch /Quiet";
    QTest::newRow("one currency") << QStringList{"-ExportRates", "RUB"}
                                  << "-ExportRates needs two currencies and at most two days";
    QTest::newRow("switch of the command") << QStringList{"-ExportRates", "RUB", "USD", "-f", "x.csv"}
                                           << "-ExportRates does not know the switch -f";
    QTest::newRow("file name missing") << QStringList{"-ExportRates", "RUB", "USD", "-o"} << "-o needs the name of a file";
}

// The arguments run as given, because each row carries its own switches. Exit code 2, a message at
// the very start of stderr and the usage text mark a usage error.
void ExportRatesTest::usageErrorsEndWithExitCode2()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.exitCode, 2);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(QStringLiteral("Tessaran: ") + error), qPrintable(outcome.err));
    QVERIFY2(outcome.err.contains(QStringLiteral("usage: tessaran")), qPrintable(outcome.err));
}

QTEST_GUILESS_MAIN(ExportRatesTest)
#include "tst_export_rates.moc"
