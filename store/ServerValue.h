#pragma once

#include "store/Field.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

struct st_mysql_field;

// The server's text protocol read into typed values, and days and moments written as
// the server reads them.
namespace ServerValue {

QString dayText(const QDate &day);
QString momentText(const QDateTime &moment);

FieldDef::Kind kindOf(const st_mysql_field &field);
// NULL (a null data pointer) and the zero date read as a null value.
QVariant valueOf(FieldDef::Kind kind, const char *data, unsigned long length);

} // namespace ServerValue
