#include "SqlScript.h"

#include "EmbeddedConnection.h"
#include "TessaranError.h"

void SqlScript::Execute()
{
    if (!m_connection)
        throw TessaranError(QStringLiteral("The script has no connection"));
    m_connection->executeScript(m_lines.join(QLatin1Char('\n')));
}
