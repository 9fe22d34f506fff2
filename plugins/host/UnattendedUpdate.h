#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class Tdm;

// An update of the exchange rates without a window (a timer, a script, the automation
// interface): a bank plug-in's run with the days given instead of the dialog, stored in
// steps like a run from the window.
namespace UnattendedUpdate {

// The sources by name: "CBR", the central bank's rates in roubles (the default), and
// "ECB", the European Central Bank's rates against the euro.
const QStringList &sourceNames();

// Fetches the rates of the currency with this letter code from the source (its name in
// any case) for the days and stores them; answers how many were stored. Every Progress
// of the run reaches `progress`. Throws TessaranError for an unknown source, an unknown
// or unsupported currency, a first day after the last, and every failure of the run (the
// rates stored before it stay stored).
int run(Tdm &store, const QString &source, const QString &letterCode, const QDate &firstDay, const QDate &lastDay,
        const std::function<void(int value, int count)> &progress);

} // namespace UnattendedUpdate
