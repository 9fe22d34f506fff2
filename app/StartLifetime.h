#pragma once

class ClientTracker;
class QCoreApplication;
class TMainFrm;
class TerminationSignals;

// How a start ends. An automation start ends when its clients release it (the client
// tracker), but not while its window is on screen. A normal start ends when the user
// closes its window, whatever its clients do.
void connectStartLifetime(bool automation, ClientTracker &tracker, TerminationSignals &terminations, TMainFrm *window,
                          QCoreApplication &application);
