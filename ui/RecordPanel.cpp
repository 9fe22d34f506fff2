/*
 * Builds the side panel of three groups: facts about the focused record and the whole list, a
 * quick search by day, and a two-way calculator that converts an amount by m_rate. The window
 * calls showRecord with the list and the kind's panel description; it sets the labels and the
 * rate, then recalculates. The button only re-emits searchRequested, and the window performs the
 * search. m_calculating keeps the two editors' change handlers from feeding each other.
 */
#include "ui/RecordPanel.h"

#include "localization/Localizer.h"
#include "platform/OleDate.h"
#include "store/Query.h"
#include "platform/ShortDate.h"
#include "ui/widgets/DayEdit.h"

#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the widget, so creating and naming fit one expression.
template <typename W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel *panelLabel(QWidget *parent, const char *name, const QString &caption)
{
    auto *label = named(new QLabel(caption, parent), name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QFrame *rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A currency editor: two decimals with thousands separators (",0.00;-,0.00").
QDoubleSpinBox *currencyEdit(QWidget *parent, const char *name)
{
    auto *edit = named(new QDoubleSpinBox(parent), name);
    edit->setDecimals(2);
    // A wide range is needed because a QDoubleSpinBox otherwise stops at 99.99.
    edit->setRange(-1e13, 1e13);
    edit->setGroupSeparatorShown(true);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumWidth(145);
    edit->setValue(0);
    return edit;
}

// Source words are fixed English words; any other value leaves the label alone.
QString sourceWord(const QString &source)
{
    // Matching is exact and case-sensitive.
    if (source == QLatin1String("manual"))
        return QStringLiteral("manually");
    if (source == QLatin1String("internet"))
        return QStringLiteral("from Internet");
    if (source == QLatin1String("import"))
        return QStringLiteral("imported");
    return QString();
}

// A day as the short date; a missing day shows as nothing.
QString dayText(const QVariant &value)
{
    // A date-time value contributes only its date; an invalid or null value gives an empty text.
    QDate day = value.toDate();
    if (value.userType() == QMetaType::QDateTime)
        day = value.toDateTime().date();
    return day.isValid() ? ShortDateText(day) : QString();
}

// The rows holding the least and the greatest value of a column, whatever order the
// list comes in; the first of equal values.
std::pair<int, int> extremeRows(Query &records, int column)
{
    // Both start at row 0, so an empty list returns {0, 0}; showRecord checks RecordCount first.
    // Strict comparisons keep the first of equal values, and values that do not compare (e.g. null
    // against a number) are skipped.
    int least = 0;
    int greatest = 0;
    for (int row = 1; row < records.RecordCount(); ++row) {
        const QVariant value = records.rowValue(row, column);
        if (QVariant::compare(value, records.rowValue(least, column)) == QPartialOrdering::Less)
            least = row;
        if (QVariant::compare(value, records.rowValue(greatest, column)) == QPartialOrdering::Greater)
            greatest = row;
    }
    return {least, greatest};
}

// Up to 15 significant digits, no trailing zeros, the locale's decimal separator.
QString generalNumber(double value)
{
    // The default locale's decimal separator without grouping: 1234.5 shows as "1234.5", and 15
    // digits hide binary noise such as 0.1 becoming 0.10000000000000001.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

double fieldNumber(Query &records, const QString &name)
{
    // Without a current record every field counts as 0, which makes the rate 0.
    return records.RecNo() >= 0 ? records.FieldByName(name).AsFloat() : 0.0;
}

} // namespace

RecordPanel::RecordPanel(QWidget *parent)
    : QWidget(parent)
{
    // Widgets keep fixed object names.
    setObjectName(QStringLiteral("Panel2"));
    auto *panel2Layout = new QVBoxLayout(this);
    panel2Layout->setContentsMargins(4, 4, 4, 4);

    cxGroupBox2 = named(new QGroupBox(QStringLiteral("Информация"), this), "cxGroupBox2");
    auto *infoLayout = new QVBoxLayout(cxGroupBox2);
    infoLayout->setSpacing(2);
    cxLabel1 = panelLabel(cxGroupBox2, "cxLabel1", QStringLiteral("Текущая запись добавлена"));
    cxLabel2 = panelLabel(cxGroupBox2, "cxLabel2", QStringLiteral("Из интернета"));
    cxLabel3 = panelLabel(cxGroupBox2, "cxLabel3", QStringLiteral("Дата редактирования:"));
    cxLabel9 = panelLabel(cxGroupBox2, "cxLabel9", QStringLiteral("Дата редактирования:"));
    cxLabel5 = panelLabel(cxGroupBox2, "cxLabel5", QStringLiteral("Номинал валюты:"));
    cxLabel4 = panelLabel(cxGroupBox2, "cxLabel4", QStringLiteral("Первая запись"));
    cxLabel6 = panelLabel(cxGroupBox2, "cxLabel6", QStringLiteral("Последняя запись"));
    cxLabel7 = panelLabel(cxGroupBox2, "cxLabel7", QStringLiteral("Общее количество записей"));
    infoLayout->addWidget(cxLabel1);
    auto *sourceRow = new QHBoxLayout;
    sourceRow->addSpacing(16);
    sourceRow->addWidget(cxLabel2, 1);
    infoLayout->addLayout(sourceRow);
    infoLayout->addWidget(cxLabel3);
    infoLayout->addWidget(cxLabel9);
    infoLayout->addWidget(cxLabel5);
    infoLayout->addWidget(rule(cxGroupBox2));
    infoLayout->addWidget(cxLabel4);
    infoLayout->addWidget(cxLabel6);
    infoLayout->addWidget(rule(cxGroupBox2));
    infoLayout->addWidget(cxLabel7);
    infoLayout->addStretch(1);

    cxGroupBox3 = named(new QGroupBox(QStringLiteral("Быстрый пойск"), this), "cxGroupBox3");
    auto *searchLayout = new QHBoxLayout(cxGroupBox3);
    cxDateEdit1 = named(new DayEdit(cxGroupBox3), "cxDateEdit1");
    cxDateEdit1->setCalendarPopup(true);
    cxDateEdit1->setMinimumWidth(121);
    // The search day starts as today.
    cxDateEdit1->setDate(QDate::currentDate());
    cxButton1 = named(new QPushButton(QStringLiteral("Поиск"), cxGroupBox3), "cxButton1");
    searchLayout->addWidget(cxDateEdit1, 1);
    searchLayout->addWidget(cxButton1);

    cxGroupBox4 = named(new QGroupBox(QStringLiteral("Экспресс расчет"), this), "cxGroupBox4");
    auto *calcLayout = new QVBoxLayout(cxGroupBox4);
    cxCurrencyEdit1 = currencyEdit(cxGroupBox4, "cxCurrencyEdit1");
    cxCurrencyEdit2 = currencyEdit(cxGroupBox4, "cxCurrencyEdit2");
    calcLayout->addWidget(cxCurrencyEdit1);
    calcLayout->addWidget(cxCurrencyEdit2);
    calcLayout->addStretch(1);

    panel2Layout->addWidget(cxGroupBox2);
    panel2Layout->addWidget(cxGroupBox3);
    panel2Layout->addWidget(cxGroupBox4, 1);
    // The window connects searchRequested to its search handler, which reads searchDay.
    connect(cxButton1, &QPushButton::clicked, this, &RecordPanel::searchRequested);
    // Typing in either field computes the other one.
    connect(cxCurrencyEdit1, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_calculating)
            recalculate();
    });
    connect(cxCurrencyEdit2, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_calculating)
            calculateAmount();
    });
}

// At least the design's width; wider when a language's captions need it.
QSize RecordPanel::sizeHint() const
{
    // DesignWidth is a floor only; longer captions in a language widen the panel.
    return QWidget::sizeHint().expandedTo(QSize(DesignWidth, 0));
}

QSize RecordPanel::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(DesignWidth, 0));
}

void RecordPanel::showRecord(Query &records, const KindDescriptor::Panel &fields, TQZDLocalizer &localizer)
{
    // A RecNo of at least 0 means a focused record; otherwise the record-specific labels are
    // cleared.
    const bool current = records.RecNo() >= 0;

    if (current) {
        // A source value that sourceWord does not know keeps whatever cxLabel2 showed before.
        const QString word = sourceWord(records.FieldByName(QStringLiteral("Source")).AsString());
        if (!word.isEmpty())
            cxLabel2->setText(word);
    } else {
        cxLabel2->clear();
    }
    cxLabel9->setText(current ? dayText(records.FieldByName(QStringLiteral("DateEdit")).Value()) : QString());

    // For exchange-rate kinds the field value is combined with ToNumberUnits through
    // Currency::per, so the calculator uses the rate together with the currency's unit count.
    m_rate = Currency::fromDouble(fieldNumber(records, QLatin1String(fields.rateField)));
    if (fields.exchangeRate)
        m_rate = m_rate.per(Currency::fromDouble(fieldNumber(records, QStringLiteral("ToNumberUnits"))));
    // Recalculating here makes the result follow the new rate at once, with the amount left as
    // typed.
    recalculate();

    if (fields.exchangeRate && current)
        cxLabel5->setText(localizer.GetValueEx(QStringLiteral("String.Unit"), true) + QStringLiteral(": ")
                          + records.FieldByName(QStringLiteral("ToNumberUnits")).AsString());
    else
        cxLabel5->clear();

    const QString first = localizer.GetValueEx(QStringLiteral("String.First_record"), true);
    const QString last = localizer.GetValueEx(QStringLiteral("String.Last_record"), true);
    // A first column missing from the list gives -1, and the labels then show their bare captions.
    const int column = records.fieldIndex(QLatin1String(fields.firstColumn));
    if (records.RecordCount() > 0 && column >= 0) {
        const auto text = [&](int row) {
            const QVariant value = records.rowValue(row, column);
            return fields.firstColumnIsDate ? dayText(value) : generalNumber(value.toDouble());
        };
        // First and last are the least and greatest values of the column, found by scanning, so
        // the list's sort order does not matter.
        const auto [earliest, latest] = extremeRows(records, column);
        cxLabel4->setText(first + u' ' + text(earliest));
        cxLabel6->setText(last + u' ' + text(latest));
    } else {
        cxLabel4->setText(first);
        cxLabel6->setText(last);
    }
    const int count = records.RecordCount();
    // blankBeforeTotal decides whether a space separates the caption from the count.
    cxLabel7->setText(localizer.GetValueEx(QStringLiteral("String.Total"), true)
                      + (fields.blankBeforeTotal ? QStringLiteral(" ") : QString()) + QString::number(count));
}

void RecordPanel::recalculate()
{
    // The rollback restores m_calculating on return, so the valueChanged raised by setValue does
    // not start calculateAmount.
    const QScopedValueRollback quiet(m_calculating, true);
    cxCurrencyEdit2->setValue(cxCurrencyEdit1->value() * m_rate.toDouble());
}

void RecordPanel::calculateAmount()
{
    // Without a rate no amount gives the result: the amount stays as typed.
    if (m_rate.units() == 0)
        return;
    // The guard keeps the first editor's change handler from recalculating the result just typed.
    const QScopedValueRollback quiet(m_calculating, true);
    cxCurrencyEdit1->setValue(cxCurrencyEdit2->value() / m_rate.toDouble());
}

// Date and button are enabled together, so a disabled search cannot be started from the button.
void RecordPanel::setSearchEnabled(bool enabled)
{
    cxDateEdit1->setEnabled(enabled);
    cxButton1->setEnabled(enabled);
}

QDate RecordPanel::searchDay() const
{
    return cxDateEdit1->date();
}

// Resets the captions to their bare localized texts; the source and edit-date labels are left
// alone, and showRecord adds the values again.
void RecordPanel::localize(TQZDLocalizer &localizer)
{
    const auto text = [&localizer](const char *key) { return localizer.GetValueEx(QLatin1String(key), true); };
    cxGroupBox2->setTitle(text("String.Information"));
    cxLabel1->setText(text("String.time_input_date_updated"));
    cxLabel3->setText(text("String.DataLastEditorRecord") + QLatin1Char(':'));
    cxGroupBox3->setTitle(text("String.QuickSearch"));
    cxButton1->setText(text("String.Find"));
    cxGroupBox4->setTitle(text("String.Quick_calculation"));
    cxLabel4->setText(text("String.First_record"));
    cxLabel6->setText(text("String.Last_record"));
    cxLabel5->setText(text("String.Unit"));
    cxLabel7->setText(text("String.Total"));
}
