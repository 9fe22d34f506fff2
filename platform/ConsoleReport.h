#pragma once

#include <QString>

// A line for the user on stderr, marked with the program's name: the start-up and the
// command-line client report there what a window would otherwise show.
void ReportOnConsole(const QString &text);
