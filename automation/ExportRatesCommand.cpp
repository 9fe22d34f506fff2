/*
 * Reads the -ExportRates arguments and calls ExportExchangeRates on the automation server with one
 * blocking session-bus call. The CSV it answers is written as UTF-8, either to standard output or
 * to a file followed by a summary line. The exit code is 2 for unreadable arguments, shown with
 * the usage text. It is 1 for bus, server or write failures, reported on stderr, and 0 otherwise.
 */
#include "automation/ExportRatesCommand.h"

#include "automation/InterfaceTable.h"
#include "csv/CsvText.h"
#include "platform/ConsoleReport.h"
#include "platform/StartMode.h"
#include "platform/TessaranError.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDate>
#include <QRegularExpression>

#include <cstdio>

namespace {

// Reading a long history takes a moment, never minutes.
constexpr int CallTimeoutMs = 5 * 60 * 1000;

// Reports the problem first and then the general start usage, both on stderr; the 2 marks an
// argument error.
int usage(const QString &problem)
{
    ReportOnConsole(problem);
    std::fputs(qUtf8Printable(StartUsage()), stderr);
    return 2;
}

} // namespace

int RunExportRatesCommand(const QStringList &arguments)
{
    QStringList positional;
    QString file;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // Both -o and /o are accepted in any letter case, and the next argument is taken as the
        // file even when it starts with '-'.
        if (argument.compare(QLatin1String("-o"), Qt::CaseInsensitive) == 0
            || argument.compare(QLatin1String("/o"), Qt::CaseInsensitive) == 0) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("-o needs the name of a file"));
            file = arguments.at(++i);
        } else if (argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            return usage(QStringLiteral("-ExportRates does not know the switch %1").arg(argument));
        } else {
            positional << argument;
        }
    }
    if (positional.size() < 2 || positional.size() > 4)
        return usage(QStringLiteral("-ExportRates needs two currencies and at most two days"));
    // With only two currencies, the last day is today and the first is ten days before it. An
    // unreadable last day leaves the first day empty, yet both are still sent, and the server's
    // day check rejects them.
    const QString lastDay = positional.value(3, QDate::currentDate().toString(Qt::ISODate));
    const QDate last = QDate::fromString(lastDay, QStringLiteral("yyyy-MM-dd"));
    const QString firstDay = positional.value(2, last.isValid() ? last.addDays(-10).toString(Qt::ISODate) : QString());

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        ReportOnConsole(QStringLiteral("cannot reach the session bus: %1").arg(bus.lastError().message()));
        return 1;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                       InterfaceTable::UpdatesInterfaceName,
                                                       InterfaceTable::ExportExchangeRatesName);
    call << positional.at(0) << positional.at(1) << firstDay << lastDay;
    const QDBusMessage reply = bus.call(call, QDBus::Block, CallTimeoutMs);
    // Error replies, including a timeout or a server that cannot be started, are not ReplyMessage;
    // their text goes to stderr.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        ReportOnConsole(reply.errorMessage());
        return 1;
    }
    const QString csv = reply.arguments().value(0).toString();
    const QByteArray bytes = csv.toUtf8();
    if (file.isEmpty()) {
        // A short write or a failed flush both count as failure, so a closed pipe gives exit code
        // 1.
        if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) || std::fflush(stdout) != 0) {
            ReportOnConsole(QStringLiteral("the rates cannot be written to standard output"));
            return 1;
        }
        return 0;
    }
    try {
        // Failures while writing the file arrive as TessaranError and become exit code 1.
        CsvText::writeFile(file, bytes);
    } catch (const TessaranError &error) {
        ReportOnConsole(error.message());
        return 1;
    }
    // The header line is not a rate.
    const qsizetype rates = csv.count(QLatin1String("\r\n")) - 1;
    // The first day is read back from its ISO text, since it may come from the arguments rather
    // than from last; both days are printed as dd.MM.yyyy.
    std::printf("Exported %lld %s of %s to %s, %s to %s, into %s\n", static_cast<long long>(rates),
                rates == 1 ? "rate" : "rates", qUtf8Printable(positional.at(0)), qUtf8Printable(positional.at(1)),
                qUtf8Printable(QDate::fromString(firstDay, Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"))),
                qUtf8Printable(last.toString(QStringLiteral("dd.MM.yyyy"))), qUtf8Printable(file));
    return 0;
}
