/*
 * Loads and saves the chart's layout as three integer values of the program's settings key in the
 * current user's registry. Loading starts from a default ChartLayout, so each missing value falls
 * back on its own default; saving writes the three values together.
 */
#include "settings/ChartLayout.h"

#include "platform/Registry.h"
#include "settings/TessaranSettings.h"

namespace {

// Inside ChartLayout's own operator== the members of the same names hide these value names, so
// there it compares fields.
const QString shown = QStringLiteral("ChartShown");
const QString below = QStringLiteral("ChartBelow");
const QString share = QStringLiteral("ChartShare");

} // namespace

bool ChartLayout::operator==(const ChartLayout &other) const
{
    return shown == other.shown && below == other.below && share == other.share;
}

ChartLayout LoadChartLayout()
{
    const RegistryKey key = RegistryKey::currentUser(settingsKeyPath());
    // The defaults come from the struct's own initializers, so they are stated only once.
    const ChartLayout defaults;
    ChartLayout layout;
    // Any nonzero integer reads as true.
    layout.shown = key.readIntegerOr(shown, defaults.shown) != 0;
    layout.below = key.readIntegerOr(below, defaults.below) != 0;
    layout.share = key.readIntegerOr(share, defaults.share);
    // A stored 0 or 1000 reads as 500, the default.
    if (layout.share < 1 || layout.share > 999)
        layout.share = defaults.share;
    return layout;
}

void SaveChartLayout(const ChartLayout &layout)
{
    // Booleans go out as 1 and 0, the values LoadChartLayout turns back into them.
    RegistryKey::currentUser(settingsKeyPath(), RegistryOpen::CreateIfMissing)
        .writeValues({RegistryValue::integer(shown, layout.shown ? 1 : 0),
                      RegistryValue::integer(below, layout.below ? 1 : 0),
                      RegistryValue::integer(share, layout.share)});
}
