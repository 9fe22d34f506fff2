#pragma once

#include <QStringList>

// The command line "tessaran -ExportRates <from> <to> [<first day> [<last day>]]
// [-o <file>]": the rates of a pair (letter codes or names, as GetExchangeRateByDate
// takes them) as CSV "for programs", asked of the automation server's Tessaran.Updates
// interface (the running instance, or the server the bus starts). Days as yyyy-mm-dd;
// the last day defaults to today, the first to ten days before the last. Writes to the
// file, replacing it whole, and prints a one-line summary; without -o writes the CSV to
// standard output. Answers 0, 1 with the error on stderr, or 2 with the usage for
// arguments it cannot read.
int RunExportRatesCommand(const QStringList &arguments);
