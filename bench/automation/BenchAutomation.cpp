// Times GetExchangeRateByDate through the session bus on a store of 1,000,000 rates
// beside a bare round trip to the same server process (org.freedesktop.DBus.Peer.Ping,
// answered by the bus library without reaching our code), and prints the ratio.
//   bench_automation [rates]     (default 1000000)
// The program copy lives in a temporary folder; bench_store fills its data folder.
#include "OleDate.h"
#include "PrivateSessionBus.h"
#include "InterfaceTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

#include <functional>

namespace {

constexpr int Calls = 2000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double microsecondsPerCall(const std::function<void()> &call)
{
    for (int i = 0; i < Calls / 10; ++i)
        call();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Calls; ++i)
        call();
    return double(timer.nsecsElapsed()) / 1000.0 / Calls;
}

QString answer(QDBusConnection &client, const QString &member, const QVariantList &arguments)
{
    const QDBusMessage reply = PrivateSessionBus::call(client, member, arguments);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        out() << member << " failed: " << reply.errorMessage() << Qt::endl;
        std::exit(1);
    }
    return reply.arguments().constFirst().toString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QString rates = application.arguments().value(1, QStringLiteral("1000000"));

    const ProgramCopy program(QStringLiteral(TESSARAN_BUILT_PROGRAM_DIR));
    if (!program.isValid()) {
        out() << "Build the program first: " << TESSARAN_BUILT_PROGRAM_DIR << Qt::endl;
        return 1;
    }
    PrivateSessionBus session(program, 60000);
    out() << "Filling the store: " << Qt::flush;
    if (session.runProgram(QStringLiteral(TESSARAN_BENCH_STORE), {"fill", program.folder(), rates}) != 0)
        return 1;
    if (!session.start()) {
        out() << session.errorString() << Qt::endl;
        return 1;
    }
    QDBusConnection client = session.connectClient();

    // The pairs the filler stored: the ruble against the currencies that have a rate today.
    const double today = OleDate::fromDate(QDate::currentDate());
    QStringList others;
    for (const QString &code : answer(client, "GetCurrencyListByField", {"LetterCode"}).split(QLatin1Char(','))) {
        if (code != QLatin1String("RUB") && answer(client, "GetExchangeRateByDate", {"RUB", code, today}).startsWith("C:"))
            others << code;
    }
    if (others.isEmpty()) {
        out() << "No rates of the ruble found" << Qt::endl;
        return 1;
    }

    // Random pairs and moments within the last 7,000 days, time of day included.
    QRandomGenerator random(20100528);
    const double byDate = microsecondsPerCall([&] {
        const QString other = others.at(random.bounded(int(others.size())));
        answer(client, "GetExchangeRateByDate", {"RUB", other, today - random.bounded(7000.0)});
    });
    // A member whose store work is one indexed lookup: what the bus and the dispatch cost.
    const double lookup = microsecondsPerCall([&] { answer(client, "GetLetterCodeBySpecName", {"LetterCode", "RUB"}); });
    const QDBusMessage ping = QDBusMessage::createMethodCall(InterfaceTable::BusName, QStringLiteral("/"),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"),
                                                             QStringLiteral("Ping"));
    const double roundTrip = microsecondsPerCall([&] { client.call(ping); });

    out() << "GetExchangeRateByDate (" << others.size() << " pairs, " << rates << " rates)\t"
          << QString::number(byDate, 'f', 1) << " us/call" << Qt::endl;
    out() << "GetLetterCodeBySpecName (one indexed lookup)\t" << QString::number(lookup, 'f', 1) << " us/call"
          << Qt::endl;
    out() << "Peer.Ping round trip to the same process\t" << QString::number(roundTrip, 'f', 1) << " us/call" << Qt::endl;
    out() << "ratio\t" << QString::number(byDate / roundTrip, 'f', 2) << "x (goal: at most 2x)" << Qt::endl;
    session.disconnectClient(client);
    return 0;
}
