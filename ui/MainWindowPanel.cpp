// The record panel, the quick search and the express calculation: one refresh per
// dated kind, run when its view's focused record changes and when the kind is
// switched to.
#include "MainWindow.h"

#include "KindTable.h"

#include "Localizer.h"
#include "OleDate.h"
#include "Query.h"
#include "ShortDate.h"
#include "Tdm.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>

namespace {

// Source words are fixed English words; any other value leaves the label alone.
QString sourceWord(const QString &source)
{
    if (source == QLatin1String("manual"))
        return QStringLiteral("manually");
    if (source == QLatin1String("internet"))
        return QStringLiteral("from Internet");
    if (source == QLatin1String("import"))
        return QStringLiteral("imported");
    return QString();
}

// A day as the short date; a missing day is the zero date, 30 December 1899.
QString dayText(const QVariant &value)
{
    QDate day = value.toDate();
    if (value.userType() == QMetaType::QDateTime)
        day = value.toDateTime().date();
    return ShortDateText(day.isValid() ? day : OleDate::epoch());
}

// Up to 15 significant digits, no trailing zeros, the locale's decimal separator.
QString generalNumber(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

double fieldNumber(Query *query, const QString &name)
{
    return query->RecNo() >= 0 ? query->FieldByName(name).AsFloat() : 0.0;
}

} // namespace

void TMainFrm::refreshPanelOf(Kind kind)
{
    const std::optional<KindDescriptor::Panel> &panel = KindDescriptor::of(kind).panel;
    if (m_activeKind != kind || !m_dm || !panel)
        return;
    const KindDescriptor::Panel &fields = *panel;
    Query *query = kindQuery(kind);
    const bool current = query->RecNo() >= 0;

    const QString word = sourceWord(current ? query->FieldByName(QStringLiteral("Source")).AsString() : QString());
    if (!word.isEmpty())
        cxLabel2->setText(word);
    cxLabel9->setText(dayText(current ? query->FieldByName(QStringLiteral("DateEdit")).Value() : QVariant()));

    m_fastCalcRate = Currency::fromDouble(fieldNumber(query, QLatin1String(fields.rateField)));
    if (fields.exchangeRate) {
        const Currency nominal = Currency::fromDouble(fieldNumber(query, QStringLiteral("ToNumberUnits")));
        if (nominal.units() != 0)
            m_fastCalcRate = Currency::fromDouble(m_fastCalcRate.toDouble() / nominal.toDouble());
    }
    RecalcFastCalc();

    if (fields.exchangeRate)
        cxLabel5->setText(QZDLocalizer1->GetValueEx(QStringLiteral("String.Unit"), true) + QStringLiteral(": ")
                          + (current ? query->FieldByName(QStringLiteral("ToNumberUnits")).AsString() : QString()));
    else
        cxLabel5->clear();

    const int count = query->RecordCount();
    if (count > 0) {
        const int column = query->fieldIndex(QLatin1String(fields.firstColumn));
        const auto text = [&](int row) {
            const QVariant value = query->rowValue(row, column);
            return fields.firstColumnIsDate ? dayText(value) : generalNumber(value.toDouble());
        };
        cxLabel4->setText(QZDLocalizer1->GetValueEx(QStringLiteral("String.First_record"), true) + u' ' + text(0));
        cxLabel6->setText(QZDLocalizer1->GetValueEx(QStringLiteral("String.Last_record"), true) + u' '
                          + text(count - 1));
    }
    cxLabel7->setText(QZDLocalizer1->GetValueEx(QStringLiteral("String.Total"), true)
                      + (fields.blankBeforeTotal ? QStringLiteral(" ") : QString()) + QString::number(count));
}

void TMainFrm::ExchangeRateRecordChange() { refreshPanelOf(ExchangeRates); }
void TMainFrm::FederalFundsRateRecordChange() { refreshPanelOf(RefinancingRate); }
void TMainFrm::InflationIndexRecordChange() { refreshPanelOf(InflationIndex); }
void TMainFrm::MinimumWageRecordChange() { refreshPanelOf(MinimumWage); }
void TMainFrm::VATIndexRecordChange() { refreshPanelOf(VAT); }

void TMainFrm::RecalcFastCalc()
{
    cxCurrencyEdit2->setValue(cxCurrencyEdit1->value() * m_fastCalcRate.toDouble());
}

void TMainFrm::cxButton1Click()
{
    // No record of that day: the focus and the panel stay as they are.
    if (KindDescriptor::of(m_activeKind).quickSearch)
        kindQuery(m_activeKind)->Locate(QStringLiteral("DayDate"), cxDateEdit1->date());
}
