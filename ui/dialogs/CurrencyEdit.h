#pragma once

#include "platform/Currency.h"

#include <QDoubleSpinBox>

// An amount editor: shows at least two decimals with thousands separators in the
// user's locale, keeps up to four (a rate of 30,1234 is not cut to 30,12 when the
// dialog is confirmed) and accepts what the user types in that locale, with or without
// the separators. A number beyond the amounts' range is kept as typed, not cut or
// replaced, so that the dialog can refuse it and the user correct it.
class CurrencyEdit : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    // The largest amount of the editor either way.
    static Currency limit();

    Currency amount() const;
    void setAmount(Currency amount);
    // The typed text is a number within the limit.
    bool holdsAmount() const;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    // The typed text without group separators, in the locale's own form.
    QString withoutGroups(const QString &text) const;
};
