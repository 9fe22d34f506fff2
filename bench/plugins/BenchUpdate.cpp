// An update of 2,500 rates (ten years of one currency's working days) served by a local
// stand-in for the bank and stored by the plug-in as the program stores a run, against
// its reference: the same download, a plain read of the XML and one set-based
// INSERT ... SELECT of the same rows into a scratch table of the same form. The two
// alternate run by run, after one warm-up run of each.
//   bench_update [runs]      prints min / median / max of each and of their ratio
// The program folder is TESSARAN_PROGRAM_DIR's (or the build's).
#include "plugins/BankDownload.h"
#include "tests/support/BankServer.h"
#include "bench/BenchProgramFolder.h"
#include "store/EmbeddedConnection.h"
#include "bench/Rounds.h"
#include "plugins/XmlBytes.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"
#include "plugins/TCBRUpdatePlug.h"
#include "plugins/host/TDefaultOutIntf.h"
#include "store/Tdm.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// The feed builder and both post-run checks use this count, so a run counts only if it stored
// exactly this many.
constexpr int Rates = 2500;

// The bank's answer for USD over the working days from 1 January 2001 on.
QByteArray tenYearsOfDollars()
{
    QByteArray answer = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\" "
                        "name=\"Foreign Currency Market Dynamic\">";
    QDate day(2001, 1, 1);
    // The for-increment advances the day on every pass, but i advances only after a record is
    // written, so weekends are skipped without being counted.
    for (int i = 0; i < Rates; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        // The values cycle through 280000..329999 ten-thousandths: i = 3 gives 280111, written as
        // "28,0111".
        const int tenThousandths = 280000 + (i * 37) % 50000;
        answer += "<Record Date=\"" + day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1()
                  + "\" Id=\"R01235\"><Nominal>1</Nominal><Value>" + QByteArray::number(tenThousandths / 10000) + ','
                  + QByteArray::number(tenThousandths % 10000).rightJustified(4, '0') + "</Value></Record>";
        ++i;
    }
    return answer + "</ValCurs>";
}

// Answers the day prompt with a fixed span and turns any message into an exception, so no run
// waits for a person and any complaint aborts the benchmark.
class NoQuestions : public iUpdateFront
{
public:
    std::optional<DayRange> AskDays(const DayRange &) override { return DayRange{QDate(2001, 1, 1), QDate(2010, 7, 30)}; }
    void Tell(const LocalizedText &text) override { throw TessaranError(text); }
};

double timedRun(Tdm &dm, const std::shared_ptr<iTesaranOutputIn> &host)
{
    // Every run starts with an empty rates table, so each one stores the same 2,500 rates as new
    // rows.
    dm.MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate"));
    TCBRUpdatePlug plug(std::make_shared<NoQuestions>());
    plug.SetCalBackIntf(host);
    plug.SetConnectOptoins(InetConnetOpt());
    CostomOptinsAndParam options;
    // The plug-in's pair is 643 to 840, the same codes the reference's INSERT writes.
    options.CurrencyDeciminal = 643;
    options.ToCurrencyDeciminal = 840;
    plug.SetCustomOptoins(options);
    QElapsedTimer timer;
    timer.start();
    // Only Execute is timed; building and configuring the plug-in stay outside the figure.
    plug.Execute();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The count is checked after the clock stops, so the check costs no time in the run.
    if (plug.LastStored() != Rates)
        throw TessaranError(QStringLiteral("stored %1 rates, not %2").arg(plug.LastStored()).arg(Rates));
    return seconds;
}

// Created in main as LIKE tblexchangerate, so the reference writes rows of the same form without
// touching the real rates.
const QString ScratchTable = QStringLiteral("bench_scratch_rates");

// Download, plain read and one set-based write of the same rows: what the update costs
// at least.
double timedReference(Tdm &dm)
{
    EmbeddedConnection &connection = *dm.MyEmbCon;
    connection.execute(QStringLiteral("DELETE FROM %1").arg(ScratchTable));
    QElapsedTimer timer;
    timer.start();
    QUrlQuery query;
    // The query carries the same span NoQuestions answers with and the id that the served records
    // carry.
    query.setQueryItems({{QStringLiteral("date_req1"), QStringLiteral("01/01/2001")},
                         {QStringLiteral("date_req2"), QStringLiteral("30/07/2010")},
                         {QStringLiteral("VAL_NM_RQ"), QStringLiteral("R01235")}});
    const QByteArray body = BankDownload::get({BankSettings::load(), InetConnetOpt()},
                                              QStringLiteral("/scripts/XML_dynamic.asp"), query, [] { return false; });
    QXmlStreamReader xml(DecodeXmlBytes(body));
    QStringList rows;
    QString day;
    QString nominal;
    // Each Record's Date is kept until its Value arrives, with the Nominal read in between, so
    // every Value completes one row.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("Record"))
            day = xml.attributes().value(QLatin1String("Date")).toString();
        else if (xml.name() == QLatin1String("Nominal"))
            nominal = xml.readElementText();
        else if (xml.name() == QLatin1String("Value"))
            rows << QStringLiteral("('%1','%2','%3')").arg(day, nominal, xml.readElementText());
    }
    // A single statement for all rows: REPLACE turns "28,0111" into 28.0111, and STR_TO_DATE reads
    // the dd.mm.yyyy days.
    connection.execute(QStringLiteral("INSERT INTO %1 (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                                      "DayDate, Source, DateEdit) "
                                      "WITH r (d, n, v) AS (VALUES %2) "
                                      "SELECT UUID(), 643, 840, REPLACE(v, ',', '.'), n, STR_TO_DATE(d, '%d.%m.%Y'), "
                                      "'internet', NOW() FROM r")
                           .arg(ScratchTable, rows.join(QLatin1Char(','))));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // The row count is checked after timing, just as the plug-in's run is checked.
    if (rows.size() != Rates)
        throw TessaranError(QStringLiteral("the reference read %1 rates, not %2").arg(rows.size()).arg(Rates));
    return seconds;
}

void report(const QString &name, const std::vector<double> &values, const QString &unit, int decimals = 3)
{
    const Spread spread = spreadOf(values);
    // A field width of -36 left-aligns the names, so the columns line up.
    QTextStream(stdout) << QStringLiteral("%1  min %2  median %3  max %4 %5")
                               .arg(name, -36)
                               .arg(spread.min, 0, 'f', decimals)
                               .arg(spread.median, 0, 'f', decimals)
                               .arg(spread.max, 0, 'f', decimals)
                               .arg(unit)
                        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = std::max(1, application.arguments().value(1, QStringLiteral("5")).toInt());
    QTemporaryDir work;
    // Points the per-user configuration folder into the temporary folder, so the address written
    // below lands there.
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toUtf8());
    const QString built = benchProgramFolder();
    for (const char *file : {"create.sql", "ToISOFromCBR.ini"}) {
        if (!QFile::copy(built + u'/' + QLatin1String(file), work.filePath(QLatin1String(file))))
            qFatal("Build the program first: %s/%s is missing", qPrintable(built), file);
    }
    ProgramFolder::setPath(work.path());

    // The local server answers with the same feed every time, and the CBRAddress setting sends the
    // plug-in to it.
    BankServer bank;
    if (!bank.listen())
        qFatal("Cannot listen on 127.0.0.1");
    bank.serve(BankServer::Response::ok(tenYearsOfDollars()));
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("CBRAddress"), bank.address());

    try {
        Tdm dm;
        dm.DataModuleCreate();
        dm.MyEmbCon->execute(QStringLiteral("CREATE TABLE %1 LIKE tblexchangerate").arg(ScratchTable));
        const auto program = [&dm] { return timedRun(dm, std::make_shared<TDefaultOutIntf>(dm)); };
        // These warm-up runs are discarded; they make the first timed run comparable to the rest.
        program();
        timedReference(dm);
        std::vector<double> update, reference, ratio;
        for (int i = 0; i < runs; ++i) {
            update.push_back(program());
            reference.push_back(timedReference(dm));
            // The ratio is taken per run: 0.9 s against 0.3 s gives 3.0x, exactly the goal.
            ratio.push_back(update.back() / reference.back());
        }
        QTextStream(stdout) << "Update of " << Rates << " rates from a local server, " << runs << " runs:" << Qt::endl;
        report(QStringLiteral("the plug-in's run"), update, QStringLiteral("s"));
        report(QStringLiteral("download, read, one INSERT ... SELECT"), reference, QStringLiteral("s"));
        report(QStringLiteral("ratio"), ratio, QStringLiteral("x (goal: at most 3x)"), 2);
    } catch (const TessaranError &error) {
        qFatal("%s", qPrintable(error.message()));
    }
    return 0;
}
