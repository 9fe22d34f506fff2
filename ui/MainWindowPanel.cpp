// The record panel, the quick search and the express calculation: one refresh per
// dated kind, run when its view's focused record changes and when the kind is
// switched to.
#include "MainWindow.h"

#include "Localizer.h"
#include "OleDate.h"
#include "Query.h"
#include "ShortDate.h"
#include "Tdm.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>

struct TMainFrm::PanelFields
{
    Kind kind;
    QString rateField;
    bool exchangeRate;       // rate per nominal unit, and the nominal in cxLabel5
    QString firstColumn;     // the view's first column, shown in the first and last labels
    bool firstColumnIsDate;  // else a general floating-point number
    bool blankBeforeTotal;
};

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

void TMainFrm::refreshPanel(const PanelFields &fields)
{
    if (m_activeKind != fields.kind || !m_dm)
        return;
    Query *query = kindQuery(fields.kind);
    const bool current = query->RecNo() >= 0;

    const QString word = sourceWord(current ? query->FieldByName(QStringLiteral("Source")).AsString() : QString());
    if (!word.isEmpty())
        cxLabel2->setText(word);
    cxLabel9->setText(dayText(current ? query->FieldByName(QStringLiteral("DateEdit")).Value() : QVariant()));

    m_fastCalcRate = Currency::fromDouble(fieldNumber(query, fields.rateField));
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
        const int column = query->fieldIndex(fields.firstColumn);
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

void TMainFrm::ExchangeRateRecordChange()
{
    refreshPanel({ExchangeRates, QStringLiteral("FromNumberUnits"), true, QStringLiteral("DayDate"), true, true});
}

void TMainFrm::FederalFundsRateRecordChange()
{
    refreshPanel({RefinancingRate, QStringLiteral("mvalue"), false, QStringLiteral("DayDate"), true, true});
}

void TMainFrm::InflationIndexRecordChange()
{
    refreshPanel({InflationIndex, QStringLiteral("mvalue"), false, QStringLiteral("DayDate"), true, false});
}

void TMainFrm::MinimumWageRecordChange()
{
    refreshPanel({MinimumWage, QStringLiteral("mValue"), false, QStringLiteral("DayDate"), true, false});
}

void TMainFrm::VATIndexRecordChange()
{
    refreshPanel({VAT, QStringLiteral("mvalue"), false, QStringLiteral("mvalue"), false, false});
}

void TMainFrm::RecalcFastCalc()
{
    cxCurrencyEdit2->setValue(cxCurrencyEdit1->value() * m_fastCalcRate.toDouble());
}

void TMainFrm::cxButton1Click()
{
    switch (m_activeKind) {
    case ExchangeRates:
    case MinimumWage:
    case RefinancingRate:
    case InflationIndex:
        // No record of that day: the focus and the panel stay as they are.
        kindQuery(m_activeKind)->Locate(QStringLiteral("DayDate"), cxDateEdit1->date());
        break;
    case VAT:
    case Countries:
        break;
    }
}
