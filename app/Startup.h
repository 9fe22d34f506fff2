#pragma once

class QCoreApplication;

// The program's start-up: the instance marker first, then the start mode of the
// command line. Answers the process exit code.
int RunTessaran(QCoreApplication &application);
