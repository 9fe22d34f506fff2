#pragma once

class QCoreApplication;

// The program's start-up: the instance marker first (a second start hands over to the
// running instance), then the start mode of the command line. display: whether the
// process can open windows (the application object is then a QApplication).
// Answers the process exit code.
int RunTessaran(QCoreApplication &application, bool display);
