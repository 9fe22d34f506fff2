#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RegistryData;

// A small registry of keys holding typed values, in place of the Windows registry.
//
// The current user's registry is ONE file, $XDG_CONFIG_HOME/Tessaran/registry.json
// ($XDG_CONFIG_HOME defaults to ~/.config). It is JSON so that types survive and a person
// can still read and edit it:
//
//   {
//     "format": "Tessaran registry 1",
//     "keys": [
//       { "path": "Software\\Vorkanth\\QZDTessaran\\3.0",
//         "values": [ { "name": "Country", "type": "REG_SZ",        "data": "Russia" },
//                     { "name": "ActData", "type": "REG_DWORD",     "data": 1 },
//                     { "name": "Folder",  "type": "REG_EXPAND_SZ", "data": "%HOME%\\x" } ] }
//     ]
//   }
//
// Keys and values keep the order they were created in (the order they are listed in).
// A key exists when it is stored or when a stored key lies below it.
//
// Key paths use "\" separators and are case-blind, as are value names; a leading "\" is
// optional, a trailing "\" and empty segments are ignored. Every change re-reads the file
// under a lock file (registry.json.lock) and replaces the file atomically (a temporary file
// in the same folder, flushed, then renamed), so a crash leaves the old or the new file and
// two processes changing different values never lose each other's.
//
// The machine-wide registry is read only and built in: the key
// "SOFTWARE\Microsoft\Windows\CurrentVersion" holds "CommonFilesDir", the user's XDG data
// folder ($XDG_DATA_HOME, default ~/.local/share), where shared add-ons are installed.
//
// The order of the members inside each JSON object does not matter.
//
// Failures throw TessaranError with the registry's messages:
//   "Failed to get data for '<name>'"   reading a value (or key) that does not exist
//   "Invalid data type for '<name>'"    reading a value stored with another type
//   "Failed to set data for '<name>'"   writing into a key that does not exist
// When the file cannot be read, locked or written (or is damaged), the message of the
// operation ("Failed to get data for '<name>'", "Failed to set data for '<name>'",
// "Failed to create key '<path>'", "Failed to open key '<path>'") is followed by ": " and
// the reason; the file is then left as it was.

enum class RegistryValueType { String, ExpandString, Integer };

// One named value with its type; `text` holds the strings, `number` the integer.
struct RegistryValue
{
    QString name;
    RegistryValueType type = RegistryValueType::String;
    QString text;
    qint32 number = 0;

    static RegistryValue string(const QString &name, const QString &text);
    static RegistryValue expandString(const QString &name, const QString &text);
    static RegistryValue integer(const QString &name, qint32 number);

    bool operator==(const RegistryValue &other) const;
};

enum class RegistryOpen {
    Existing,        // never creates the key; writes into a missing key fail
    CreateIfMissing  // creates the key now, and again on a write should it have gone
};

class RegistryKey
{
public:
    // A key of the current user's registry.
    static RegistryKey currentUser(const QString &path, RegistryOpen mode = RegistryOpen::Existing);
    // A key of the machine-wide registry (read only).
    static RegistryKey localMachine(const QString &path);

    // The path without leading or trailing separators, as it was asked for.
    QString path() const;

    // Every query looks at the registry as it is now, not as it was at opening.
    bool exists() const;
    bool valueExists(const QString &name) const;
    std::optional<RegistryValueType> valueType(const QString &name) const;
    QStringList valueNames() const;

    // A string value (plain or expandable, never expanded).
    QString readString(const QString &name) const;
    // The same, but a missing value (or key) gives `fallback`; a wrong type still fails.
    QString readStringOr(const QString &name, const QString &fallback) const;
    qint32 readInteger(const QString &name) const;
    // The same, but a missing value (or key) gives `fallback`; a wrong type still fails.
    qint32 readIntegerOr(const QString &name, qint32 fallback) const;

    // Each write replaces the value and its type.
    void writeString(const QString &name, const QString &text);
    void writeExpandString(const QString &name, const QString &text);
    void writeInteger(const QString &name, qint32 number);
    // Writes all values in one atomic step: afterwards all of them are stored, or none.
    void writeValues(const QList<RegistryValue> &values);
    // False when there was no such value.
    bool deleteValue(const QString &name);

    // Creates the missing key holding `initialValues`, in one atomic step; false (and no
    // change) when the key already exists.
    bool create(const QList<RegistryValue> &initialValues = {});

private:
    enum class Hive { CurrentUser, LocalMachine };
    RegistryKey(Hive hive, const QString &path, RegistryOpen mode);
    RegistryData load() const;
    // The value as stored now; empty when it or its key is missing.
    std::optional<RegistryValue> storedValue(const QString &name) const;
    // Throws `message` when this key cannot be changed.
    void requireWritable(const QString &message) const;

    Hive m_hive;
    QString m_path;
    RegistryOpen m_mode;
};

namespace Registry {
// The file of the current user's registry.
QString currentUserFile();
} // namespace Registry
