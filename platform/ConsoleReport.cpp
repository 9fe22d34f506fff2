/*
 * Writes each message as one UTF-8 line to stderr.
 */
#include "platform/ConsoleReport.h"

#include <cstdio>

void ReportOnConsole(const QString &text)
{
    std::fprintf(stderr, "Tessaran: %s\n", qUtf8Printable(text));
}
