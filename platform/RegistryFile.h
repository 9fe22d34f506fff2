#pragma once

#include "platform/RegistryData.h"

#include <QString>

#include <functional>

// Reading and changing the registry file safely between processes.
namespace RegistryFile {

// The registry stored in `file`; empty when the file does not exist.
// Throws TessaranError when the file cannot be read or is damaged.
RegistryData read(const QString &file);

// Holds the lock file while it re-reads `file`, lets `change` edit the contents and, when
// `change` returns true, replaces the file atomically. Throws TessaranError with the reason
// when the folder, the lock or the file cannot be had; the file is then left as it was.
void update(const QString &file, const std::function<bool(RegistryData &)> &change);

} // namespace RegistryFile
