#pragma once

#include "platform/TessaranError.h"

// A failure the database server reported, with its error number: the store tells a
// conflict worth retrying, a duplicate key or a lost server apart by it.
class DatabaseError : public TessaranError
{
public:
    DatabaseError(const QString &message, unsigned int code)
        : TessaranError(message), m_code(code) {}

    unsigned int code() const noexcept { return m_code; }

private:
    unsigned int m_code;
};
