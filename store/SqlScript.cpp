/*
 * Joins the script's lines with newlines, lets ScriptGuard check the whole text, then runs it
 * through ScriptConnection.
 */
#include "store/SqlScript.h"

#include "store/ScriptConnection.h"
#include "store/ScriptGuard.h"
#include "platform/TessaranError.h"

void SqlScript::Execute()
{
    if (!m_connection)
        throw TessaranError(QStringLiteral("The script has no connection"));
    const QString script = m_lines.join(QLatin1Char('\n'));
    ScriptGuard::check(script);
    ScriptConnection::run(*m_connection, script);
}
