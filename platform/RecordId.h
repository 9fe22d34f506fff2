#pragma once

#include <QString>

// A new record identifier: a fresh GUID in registry form, 38 characters, upper case.
QString NewRecordID();
