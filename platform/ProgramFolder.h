#pragma once

#include <QString>

// Where the program's given files lie and where it may write.
namespace ProgramFolder {

// The folder of the program's given files (create.sql, langs, help, the bank's code map),
// without a trailing separator: the installed data folder (share/tessaran beside the
// executable's bin folder) when it is there, otherwise the folder of the executable (a
// copy run from its build folder). Tests may set another.
QString path();
void setPath(const QString &folder);

// The share folder of an installed copy (the one holding share/tessaran), or empty for a
// copy run from its build folder or a folder set by setPath.
QString installedSharePath();

// The program folder when it is writable and not an installed copy, otherwise
// $XDG_DATA_HOME/Tessaran: home of the data folder and the localizer's logs.
QString writablePath();

} // namespace ProgramFolder
