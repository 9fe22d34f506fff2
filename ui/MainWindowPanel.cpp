// The record panel's handlers: the panel (RecordPanel) shows the active kind's list as
// the kind table describes it, when its view's focused record changes and when the
// kind is switched to.
#include "ui/MainWindow.h"

#include "ui/KindTable.h"
#include "store/Query.h"
#include "ui/RecordPanel.h"
#include "localization/Localizer.h"
#include "platform/ShortDate.h"

#include <QStatusBar>

void TMainFrm::refreshPanelOf(Kind kind)
{
    const std::optional<KindDescriptor::Panel> &panel = KindDescriptor::of(kind).panel;
    if (m_activeKind != kind || !m_dm || !panel)
        return;
    Query *query = kindQuery(kind);
    m_panel->showRecord(*query, *panel, *QZDLocalizer1);
}

void TMainFrm::ExchangeRateRecordChange() { refreshPanelOf(Kind::ExchangeRates); }
void TMainFrm::FederalFundsRateRecordChange() { refreshPanelOf(Kind::RefinancingRate); }
void TMainFrm::InflationIndexRecordChange() { refreshPanelOf(Kind::InflationIndex); }
void TMainFrm::MinimumWageRecordChange() { refreshPanelOf(Kind::MinimumWage); }
void TMainFrm::VATIndexRecordChange() { refreshPanelOf(Kind::VAT); }

Currency TMainFrm::FastCalcRate() const
{
    return m_panel->rate();
}

void TMainFrm::RecalcFastCalc()
{
    m_panel->recalculate();
}

void TMainFrm::cxButton1Click()
{
    if (!KindDescriptor::of(m_activeKind).quickSearch)
        return;
    // No record of that day: the focus and the panel stay as they are, and the status line says so.
    const QDate day = m_panel->searchDay();
    if (kindQuery(m_activeKind)->Locate(QStringLiteral("DayDate"), day))
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(QZDLocalizer1->GetValueEx(QStringLiteral("String.No_record_on_day"), true)
                                     .arg(ShortDateText(day)));
}
