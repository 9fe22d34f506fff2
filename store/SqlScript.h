#pragma once

#include <QObject>
#include <QStringList>

class EmbeddedConnection;

// Runs a script of statements on a connection: the creation script and free SQL.
class SqlScript : public QObject
{
    Q_OBJECT

public:
    explicit SqlScript(QObject *parent = nullptr) : QObject(parent) {}

    void setConnection(EmbeddedConnection *connection) { m_connection = connection; }
    EmbeddedConnection *connection() const { return m_connection; }

    QStringList &SQL() { return m_lines; }
    // Stops at the first failing statement with the database's message; the
    // statements before it stay executed.
    void Execute();

private:
    EmbeddedConnection *m_connection = nullptr;
    QStringList m_lines;
};
