#pragma once

#include <QComboBox>
#include <QVariant>

class Query;

// A currency selector over a list of the store (the other currencies of the current
// country): its value is the chosen row's NumericCode, its drop-down shows the
// international currency name and the letter code. It follows the list when the list
// is reopened, keeping the chosen currency while the list still holds it.
class CurrencyLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    CurrencyLookupComboBox(Query *currencies, QWidget *parent = nullptr);

    // The chosen NumericCode, or an invalid value when no currency is chosen.
    QVariant EditValue() const;
    // Chooses the currency with that code; one the list lacks leaves none chosen.
    void setEditValue(const QVariant &numericCode);

private:
    void reload();

    Query *m_currencies;
};
