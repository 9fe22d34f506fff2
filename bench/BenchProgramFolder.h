#pragma once

#include <QString>
#include <QtGlobal>

// The built program folder a benchmark copies its program from: TESSARAN_PROGRAM_DIR
// when set (as for the tests), otherwise the folder of the build the benchmark came from.
inline QString benchProgramFolder()
{
    const QString given = qEnvironmentVariable("TESSARAN_PROGRAM_DIR");
    return given.isEmpty() ? QStringLiteral(TESSARAN_BUILT_PROGRAM_DIR) : given;
}
