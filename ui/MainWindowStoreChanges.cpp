// Following the store's announced writes: whoever wrote (a command of the window, an
// automation client, an update from the bank, free SQL), the lists on screen show it.
#include "ui/MainWindow.h"

#include "ui/KindGrids.h"

#include "store/Query.h"
#include "store/Selection.h"
#include "store/Tdm.h"

void TMainFrm::followStoreChange(const StoreChange &change)
{
    if (!m_dm || !m_dm->myqryCountry->Active())
        return;
    if (change.touches(StoreChange::Table::Countries)) {
        // The country list holds what was written through it, and the store rereads it
        // after free SQL; the selectors are rebuilt from it. Its current row stays where
        // the writer left it (a country just added is the current one).
        m_dm->selection()->keepingRow([this] {
            ReloadCountryImageCombo();
            m_dm->mqryCountryEx->Reopen();
        });
    }
    for (const KindGrids::Entry &info : m_grids->entries()) {
        Query *query = kindQuery(info.kind);
        // A row being edited in place is the user's: it is not thrown away.
        if (info.kind == Kind::Countries || !query->Active() || query->state() != Query::State::Browse)
            continue;
        if (m_dm->selection()->touches(info.kind, change))
            reopenKind(info.kind, query->RecNo() < 0 ? QString() : query->FieldByName(QStringLiteral("id")).AsString());
    }
}
