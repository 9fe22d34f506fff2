#pragma once

#include <QString>

// A new record identifier: a fresh GUID in registry form, 38 characters, upper case,
// whose text sorts after every identifier this process made before.
QString NewRecordID();
