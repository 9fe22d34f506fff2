// An update of 2,500 rates (ten years of one currency's working days) served by a local
// stand-in for the bank, stored as the program stores a run (one write batch, one
// commit), against the same run committing every value on its own.
//   bench_update [runs]      prints min / median / max seconds of each way
#include "BankServer.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "TCBRUpdatePlug.h"
#include "TDefaultOutIntf.h"
#include "Tdm.h"
#include "TessaranError.h"
#include "TessaranSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Rates = 2500;

// The bank's answer for USD over the working days from 1 January 2001 on.
QByteArray tenYearsOfDollars()
{
    QByteArray answer = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><ValCurs ID=\"R01235\" "
                        "name=\"Foreign Currency Market Dynamic\">";
    QDate day(2001, 1, 1);
    for (int i = 0; i < Rates; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const int tenThousandths = 280000 + (i * 37) % 50000;
        answer += "<Record Date=\"" + day.toString(QStringLiteral("dd.MM.yyyy")).toLatin1()
                  + "\" Id=\"R01235\"><Nominal>1</Nominal><Value>" + QByteArray::number(tenThousandths / 10000) + ','
                  + QByteArray::number(tenThousandths % 10000).rightJustified(4, '0') + "</Value></Record>";
        ++i;
    }
    return answer + "</ValCurs>";
}

// The host as it was before runs were batched: every value its own statement and commit.
class CommitPerValue : public TDefaultOutIntf
{
public:
    explicit CommitPerValue(Tdm &store) : TDefaultOutIntf(store), m_store(store) {}

    bool AddValue(AddValueRec value) override
    {
        const QString id = m_store.ExchangeRateAvailable(value.par2, value.par1, value.Date);
        if (id.isEmpty())
            m_store.ExchangeRateAdd(value.par1, value.par2, value.Value1, value.Value2, value.Date, QStringLiteral("internet"));
        else
            m_store.ExchangeRateEdit(id, value.par1, value.par2, value.Value1, value.Value2, value.Date,
                                     QStringLiteral("internet"));
        return true;
    }

private:
    Tdm &m_store;
};

class NoQuestions : public iUpdateFront
{
public:
    std::optional<DayRange> AskDays(const DayRange &) override { return DayRange{QDate(2001, 1, 1), QDate(2010, 7, 30)}; }
    void Tell(const QString &text) override { throw TessaranError(text); }
};

double timedRun(Tdm &dm, const std::shared_ptr<iTesaranOutputIn> &host)
{
    dm.MyEmbCon->execute(QStringLiteral("DELETE FROM tblexchangerate"));
    TCBRUpdatePlug plug(std::make_shared<NoQuestions>());
    plug.SetCalBackIntf(host);
    plug.SetConnectOptoins(InetConnetOpt());
    CostomOptinsAndParam options;
    options.CurrencyDeciminal = 643;
    options.ToCurrencyDeciminal = 840;
    plug.SetCustomOptoins(options);
    QElapsedTimer timer;
    timer.start();
    plug.Execute();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (plug.LastStored() != Rates)
        throw TessaranError(QStringLiteral("stored %1 rates, not %2").arg(plug.LastStored()).arg(Rates));
    return seconds;
}

void report(const char *name, QList<double> seconds)
{
    std::sort(seconds.begin(), seconds.end());
    QTextStream(stdout) << QStringLiteral("%1  min %2 s  median %3 s  max %4 s  (%5 runs)")
                               .arg(QLatin1String(name), -32)
                               .arg(seconds.first(), 0, 'f', 3)
                               .arg(seconds.at(seconds.size() / 2), 0, 'f', 3)
                               .arg(seconds.last(), 0, 'f', 3)
                               .arg(seconds.size())
                        << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int runs = std::max(1, application.arguments().value(1, QStringLiteral("5")).toInt());
    QTemporaryDir work;
    qputenv("XDG_CONFIG_HOME", work.filePath(QStringLiteral("config")).toUtf8());
    const QString built = QStringLiteral(TESSARAN_BUILT_PROGRAM_DIR);
    for (const char *file : {"create.sql", "ToISOFromCBR.ini"}) {
        if (!QFile::copy(built + u'/' + QLatin1String(file), work.filePath(QLatin1String(file))))
            qFatal("Build the program first: %s/%s is missing", qPrintable(built), file);
    }
    ProgramFolder::setPath(work.path());

    BankServer bank;
    if (!bank.listen())
        qFatal("Cannot listen on 127.0.0.1");
    bank.serve(BankServer::Response::ok(tenYearsOfDollars()));
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
        .writeString(QStringLiteral("CBRAddress"), bank.address());

    try {
        Tdm dm;
        dm.DataModuleCreate();
        QList<double> batched;
        QList<double> perValue;
        for (int i = 0; i < runs; ++i) {
            batched << timedRun(dm, std::make_shared<TDefaultOutIntf>(dm));
            perValue << timedRun(dm, std::make_shared<CommitPerValue>(dm));
        }
        QTextStream(stdout) << "Update of " << Rates << " rates from a local server:" << Qt::endl;
        report("one commit per run", batched);
        report("one commit per value", perValue);
    } catch (const TessaranError &error) {
        qFatal("%s", qPrintable(error.message()));
    }
    return 0;
}
