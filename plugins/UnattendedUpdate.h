#pragma once

#include <QDate>
#include <QString>

#include <functional>

class Tdm;

// An update of the exchange rates without a window (a timer, a script, the automation
// interface): the bank plug-in's run with the days given instead of the dialog, stored
// in one write batch like a run from the window.
namespace UnattendedUpdate {

// Fetches the rates of the currency with this letter code in roubles for the days and
// stores them; answers how many were stored. Every Progress of the run reaches
// `progress`. Throws TessaranError for an unknown or unsupported currency, a first day
// after the last, and every failure of the run (the rates stored before it stay stored).
int run(Tdm &store, const QString &letterCode, const QDate &firstDay, const QDate &lastDay,
        const std::function<void(int value, int count)> &progress);

} // namespace UnattendedUpdate
