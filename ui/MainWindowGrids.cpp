// The grids (KindGrids) over the data module's shared queries, and the in-place
// editing of the country list in developer mode.
#include "ui/MainWindow.h"

#include "ui/KindGrids.h"
#include "ui/widgets/LookupComboBox.h"
#include "localization/Localizer.h"
#include "ui/widgets/MessageBox.h"
#include "store/Query.h"
#include "store/QueryTableModel.h"
#include "store/Selection.h"
#include "store/Tdm.h"

#include <QKeyEvent>
#include <QTableView>

Query *TMainFrm::kindQuery(Kind kind) const
{
    return m_dm ? m_dm->selection()->query(m_grids->entry(kind).table) : nullptr;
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
}

void TMainFrm::applyDevMode()
{
    m_grids->setDevMode(m_isDevMode);
}

bool TMainFrm::eventFilter(QObject *watched, QEvent *event)
{
    // In developer mode the country list takes new rows (Insert) and drops the focused
    // one (Ctrl+Delete, after a question) in place.
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress && m_isDevMode && m_dm) {
        const auto *key = static_cast<QKeyEvent *>(event);
        Query *countries = m_dm->myqryCountry;
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            guarded([countries] { countries->Insert(); });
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
