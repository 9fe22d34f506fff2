/*
 * Keeps the window layout text as one registry value beside the other settings under the current
 * user's settings key. Saving creates that key when it is missing, and loading does not.
 */
#include "settings/WindowLayoutSetting.h"

#include "platform/Registry.h"
#include "settings/TessaranSettings.h"

namespace {

const QString windowLayout = QStringLiteral("WindowLayout");

} // namespace

QString LoadWindowLayout()
{
    // When no value is stored, the fallback argument gives an empty text, which is the first-start
    // answer.
    return RegistryKey::currentUser(settingsKeyPath()).readStringOr(windowLayout, QString());
}

void SaveWindowLayout(const QString &layout)
{
    RegistryKey key = RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing);
    key.writeString(windowLayout, layout);
}
