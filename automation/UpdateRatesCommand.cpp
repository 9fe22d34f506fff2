/*
 * Parses the arguments into a letter code, two days and a source, then calls
 * UpdateExchangeRatesFrom on the session bus without blocking. While the call runs, a local event
 * loop lets the server's progress signals reach a TerminalBar, which redraws one line on stderr.
 * The bar must be connected before the call is sent, and destroying it erases whatever it left
 * drawn. Only the call's reply (the stored count, or an error) decides the exit status.
 */
#include "automation/UpdateRatesCommand.h"

#include "platform/ConsoleReport.h"
#include "automation/InterfaceTable.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDate>
#include <QEventLoop>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace {

// The server's own time-out ends a silent download; this only guards against a server
// that hangs.
constexpr int CallTimeoutMs = 15 * 60 * 1000;
// The bar's width in columns; clear() blanks 24 more to cover the brackets and the "n/m" counter
// as well.
constexpr int BarWidth = 40;

// Every error path returns through here, so the message goes to the console and the command's exit
// status is 1.
int fail(const QString &text)
{
    ReportOnConsole(text);
    return 1;
}

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Draws "[#####     ]  3/7" over itself on a terminal.
class TerminalBar : public QObject
{
    Q_OBJECT

public:
    // Drawing is on only when stderr is a terminal, so redirected output never receives carriage
    // returns or bar characters.
    TerminalBar() : m_on(isatty(STDERR_FILENO) == 1) {}
    ~TerminalBar() override { clear(); }

public slots:
    void show(int value, int count)
    {
        if (!m_on)
            return;
        // The final report (value equal to count) erases the bar, so the summary line starts on a
        // clean terminal line.
        if (value == count) {
            clear();
            return;
        }
        // Reports count from zero: value 2 of count 7 shows "3/7" with 40 * 3 / 7 = 17 cells
        // filled.
        const int done = value + 1;
        const int filled = BarWidth * done / count;
        std::fprintf(stderr, "\r[%s%s] %d/%d", QByteArray(filled, '#').constData(),
                     QByteArray(BarWidth - filled, ' ').constData(), done, count);
        std::fflush(stderr);
        m_drawn = true;
    }

private:
    void clear()
    {
        // Erases only what was drawn, so runs that never drew (not a terminal, no reports) print
        // nothing to stderr.
        if (m_drawn)
            std::fprintf(stderr, "\r%s\r", QByteArray(BarWidth + 24, ' ').constData());
        m_drawn = false;
    }

    bool m_on;
    bool m_drawn = false;
};

} // namespace

int RunUpdateRatesCommand(const QStringList &arguments)
{
    // "-Source <name>" may stand anywhere after the command.
    QStringList positional = arguments;
    QString source = QStringLiteral("CBR");
    // Matches "-Source" or "/source" in any case, at any position in the arguments.
    const qsizetype sourceAt = positional.indexOf(QRegularExpression(QStringLiteral("^[-/]source$"),
                                                                     QRegularExpression::CaseInsensitiveOption));
    if (sourceAt >= 0) {
        if (sourceAt + 1 >= positional.size())
            return fail(QStringLiteral("-Source needs the name of a source: CBR or ECB"));
        source = positional.at(sourceAt + 1);
        // Removes the flag and its value together, so only the letter code and the days are left
        // to count as positional.
        positional.remove(sourceAt, 2);
    }
    if (positional.isEmpty() || positional.size() > 3)
        return fail(QStringLiteral("usage: tessaran -UpdateRates <letter code> [<first day> [<last day>]] "
                                   "[-Source CBR|ECB], days as yyyy-mm-dd"));
    const QString letterCode = positional.at(0);
    const QDate today = QDate::currentDate();
    const QString lastDay = positional.value(2, today.toString(Qt::ISODate));
    const QDate last = QDate::fromString(lastDay, QStringLiteral("yyyy-MM-dd"));
    // The default first day is ten days before the last: 2010-03-10 gives 2010-02-28. If the last
    // day doesn't parse, the first is left empty and both strings are sent as given.
    const QString firstDay = positional.value(1, last.isValid() ? last.addDays(-10).toString(Qt::ISODate) : QString());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return fail(QStringLiteral("cannot reach the session bus: %1").arg(bus.lastError().message()));
    TerminalBar bar;
    // Connected before the call is sent, so even the first progress report reaches the bar.
    bus.connect(InterfaceTable::BusName, InterfaceTable::ObjectPath, InterfaceTable::UpdatesInterfaceName,
                InterfaceTable::ProgressSignalName, &bar, SLOT(show(int, int)));

    QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                       InterfaceTable::UpdatesInterfaceName,
                                                       InterfaceTable::UpdateExchangeRatesFromName);
    // The arguments follow UpdateExchangeRatesFrom's order: source, letter code, first day, last
    // day.
    call << source << letterCode << firstDay << lastDay;
    // Waited for in an event loop, so the progress signals arrive meanwhile.
    QDBusPendingCallWatcher watcher(bus.asyncCall(call, CallTimeoutMs));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // If the reply has already arrived, finished was emitted before the connection existed and
    // exec would never return.
    if (!watcher.isFinished())
        loop.exec();
    const QDBusPendingReply<uint> reply = watcher;
    if (reply.isError())
        return fail(reply.error().message());
    const uint stored = reply.value();
    // The first day is parsed again from its string because it may be the default built above;
    // both days print as dd.MM.yyyy.
    std::printf("Stored %u %s of %s, %s to %s\n", stored, stored == 1 ? "rate" : "rates", qUtf8Printable(letterCode),
                qUtf8Printable(dayText(QDate::fromString(firstDay, QStringLiteral("yyyy-MM-dd")))),
                qUtf8Printable(dayText(last)));
    return 0;
}

#include "UpdateRatesCommand.moc"
