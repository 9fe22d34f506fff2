#include "SqlScript.h"

#include "ScriptConnection.h"
#include "ScriptGuard.h"
#include "TessaranError.h"

void SqlScript::Execute()
{
    if (!m_connection)
        throw TessaranError(QStringLiteral("The script has no connection"));
    const QString script = m_lines.join(QLatin1Char('\n'));
    ScriptGuard::check(script);
    ScriptConnection::run(*m_connection, script);
}
