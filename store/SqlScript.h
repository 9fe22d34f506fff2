#pragma once

#include <QObject>
#include <QStringList>

class EmbeddedConnection;

// Runs free SQL: a script of statements, on a session of its own made as the
// connection's is (ScriptConnection), once ScriptGuard has let every statement pass.
class SqlScript : public QObject
{
    Q_OBJECT

public:
    explicit SqlScript(QObject *parent = nullptr) : QObject(parent) {}

    void setConnection(EmbeddedConnection *connection) { m_connection = connection; }
    EmbeddedConnection *connection() const { return m_connection; }

    QStringList &SQL() { return m_lines; }
    // Refuses the whole script when a statement may not run (ScriptGuard). Otherwise
    // stops at the first failing statement with the database's message; the statements
    // before it stay executed. A transaction the script leaves open is rolled back and
    // reported as a failure.
    void Execute();

private:
    EmbeddedConnection *m_connection = nullptr;
    QStringList m_lines;
};
