#pragma once

#include <QStringList>

// The command line "tessaran -UpdateRates <letter code> [<first day> [<last day>]]
// [-Source CBR|ECB]" (days as yyyy-mm-dd; the last day defaults to today, the first to
// ten days before the last; the source to the central bank, "-Source ECB" for the
// European Central Bank): a client of the automation server's Tessaran.Updates
// interface. The session bus starts the registered server when none runs, so the command
// works with the window open or not. On a terminal it draws the progress on stderr. Prints a one-line summary
// ("Stored 7 rates of USD, 01.03.2010 to 10.03.2010") and answers 0, or prints the
// error on stderr and answers 1.
int RunUpdateRatesCommand(const QStringList &arguments);
