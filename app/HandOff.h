#pragma once

class QDBusConnection;

// A second start hands over to the running instance: it sets Visible to true on the
// running server, which shows its window and brings it to the front. Answers the exit
// code: 0 when the instance answered; 1 when the call failed, after the error was
// shown (in a message box when there is a display, always on stderr).
int HandOff(const QDBusConnection &bus, bool display);
