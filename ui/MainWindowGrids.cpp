// The grids (KindGrids) over the data module's shared queries, and the in-place
// editing of the country list in developer mode.
#include "ui/MainWindow.h"

#include "ui/KindGrids.h"
#include "ui/UnpostedRowGuard.h"
#include "ui/widgets/LookupComboBox.h"
#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "platform/RecordId.h"
#include "store/Query.h"
#include "store/QueryTableModel.h"
#include "store/Selection.h"
#include "store/Tdm.h"

#include <QKeyEvent>
#include <QTableView>

Query *TMainFrm::kindQuery(Kind kind) const
{
    return m_dm ? m_dm->selection()->query(kind) : nullptr;
}

void TMainFrm::bindGrids()
{
    cxLookupComboBox1->setList(new QueryTableModel(m_dm->mqryCountryEx, cxLookupComboBox1), QStringLiteral("NumericCode"),
                               QStringLiteral("Currency_International"),
                               {{QStringLiteral("Currency_International"), 100}, {QStringLiteral("LetterCode"), 69}});
    m_grids->bind(*m_dm->selection());
    connect(m_grids, &KindGrids::failed, this,
            [this](const QString &message) { MessageBox::critical(this, windowTitle(), message); });
    // The focused-record change of the views.
    connect(m_grids, &KindGrids::focusMoved, this, [this](Kind kind) { guarded([this, kind] { refreshPanelOf(kind); }); });
    m_unposted = new UnpostedRowGuard(cxGrid1DBTableView1, m_dm->myqryCountry, this);
    followRecordCounts();
}

void TMainFrm::applyDevMode()
{
    if (m_unposted && !m_isDevMode)
        m_unposted->cancel();
    m_grids->setDevMode(m_isDevMode);
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (isAltLetterForSelector(watched, event))
        return true;
    // In developer mode the country list takes new rows (Insert) and drops the focused
    // one (Ctrl+Delete, after a question) in place.
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && m_isDevMode && m_dm) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Query *countries = m_dm->myqryCountry;
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            // The new row has its identifier at once, so Enter in its editor can post it.
            guarded([this, countries] {
                m_unposted->cancel();
                countries->Insert();
                countries->FieldByName(QStringLiteral("ID")).setValue(NewRecordID());
            });
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier && countries->RecNo() >= 0) {
            if (MessageBox::question(this, QZDLocalizer1->GetValueEx(QStringLiteral("String.Confirm_deletion"), true),
                                     QZDLocalizer1->GetValueEx(QStringLiteral("String.RemoveCurrentRecord"), true))
                == QMessageBox::Yes)
                guarded([countries] { countries->Delete(); });
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
