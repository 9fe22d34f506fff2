#pragma once

#include <QString>

// Trying connection options before they are saved.
namespace ServerCheck {

// Connects to the server that the [tessaran] group of optionFile (read alone, in place of
// the standard option files) names; answers how it was reached ("127.0.0.1 via TCP/IP").
// Throws DatabaseError with the server's message when it cannot connect.
QString reach(const QString &optionFile);

} // namespace ServerCheck
