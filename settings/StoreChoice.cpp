/*
 * Decides between the embedded store and the server. The environment variable is read first, and
 * only when it is empty or unset does the registry value decide.
 */
#include "settings/StoreChoice.h"

#include "platform/Registry.h"
#include "platform/TessaranError.h"
#include "settings/TessaranSettings.h"

namespace StoreChoice {

namespace {

const QString ValueName = QStringLiteral("StoreServer");
const char *const Variable = "TESSARAN_STORE";

} // namespace

bool serverChosen()
{
    const QString overridden = qEnvironmentVariable(Variable);
    // The comparison is exact and case-sensitive, so "Server" is refused with an error.
    if (overridden == QLatin1String("server"))
        return true;
    if (overridden == QLatin1String("embedded"))
        return false;
    if (!overridden.isEmpty())
        throw TessaranError(QStringLiteral("%1 is \"%2\": it must be \"embedded\" or \"server\"")
                                .arg(QLatin1String(Variable), overridden));
    // Only the value 1 chooses the server; 0, a missing value or any other number means the
    // embedded store.
    return RegistryKey::currentUser(settingsKeyPath()).readIntegerOr(ValueName, 0) == 1;
}

void chooseServer(bool server)
{
    // Creates the settings key when it is missing, so the choice can be stored before any settings
    // exist.
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing).writeInteger(ValueName, server ? 1 : 0);
}

} // namespace StoreChoice
