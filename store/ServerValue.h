#pragma once

#include "Field.h"

#include <QByteArray>
#include <QVariant>

struct st_mysql_field;

// The server's text protocol read into typed values.
namespace ServerValue {

FieldDef::Kind kindOf(const st_mysql_field &field);
// NULL (a null data pointer) and the zero date read as a null value.
QVariant valueOf(FieldDef::Kind kind, const char *data, unsigned long length);

} // namespace ServerValue
