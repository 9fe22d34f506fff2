#pragma once

#include <QString>

// Where the program's given files lie and where it may write.
namespace ProgramFolder {

// The folder of the executable, without a trailing separator (tests may set another).
QString path();
void setPath(const QString &folder);

// The program folder when it is writable, otherwise $XDG_DATA_HOME/Tessaran
// (an installed copy): home of the data folder and the localizer's logs.
QString writablePath();

} // namespace ProgramFolder
