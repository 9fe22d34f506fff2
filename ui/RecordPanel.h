#pragma once

#include "platform/Currency.h"
#include "ui/KindTable.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPushButton;
class Query;
class TQZDLocalizer;

// The record panel on the right of the main window: how the focused record came in and
// when it was last edited, the first and last entry and the number of records; the
// quick search by day; the express calculation by the focused rate. Its components keep
// the form's names (Panel2, cxGroupBox2..4, cxLabel1..7 and 9, cxDateEdit1, cxButton1,
// cxCurrencyEdit1 and 2).
class RecordPanel : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPanel(QWidget *parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Shows the list's focused record and its extent as the kind's panel describes.
    void showRecord(Query &records, const KindDescriptor::Panel &fields, TQZDLocalizer &localizer);
    // The rate the express calculation multiplies by (per unit of the nominal).
    Currency rate() const { return m_rate; }
    // The result from the amount (after a refresh, and as the amount is typed).
    void recalculate();
    // The amount from the result, as the result is typed.
    void calculateAmount();
    void setSearchEnabled(bool enabled);
    QDate searchDay() const;
    // The panel's captions in the current language.
    void localize(TQZDLocalizer &localizer);

signals:
    void searchRequested();

private:
    static constexpr int DesignWidth = 230;
    Currency m_rate;
    bool m_calculating = false;   // one field is being set from the other
    QGroupBox *cxGroupBox2, *cxGroupBox3, *cxGroupBox4;
    QLabel *cxLabel1, *cxLabel2, *cxLabel3, *cxLabel4, *cxLabel5, *cxLabel6, *cxLabel7, *cxLabel9;
    QDateEdit *cxDateEdit1;
    QPushButton *cxButton1;
    QDoubleSpinBox *cxCurrencyEdit1, *cxCurrencyEdit2;
};
