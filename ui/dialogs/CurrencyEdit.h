#pragma once

#include "platform/Currency.h"

#include <QDoubleSpinBox>

// An amount editor: shows at least two decimals with thousands separators in the
// user's locale, keeps up to four (a rate of 30,1234 is not cut to 30,12 when the
// dialog is confirmed) and accepts what the user types in that locale, with or without
// the separators.
class CurrencyEdit : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    Currency amount() const;
    void setAmount(Currency amount);

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;

private:
    // The typed text without group separators, in the locale's own form.
    QString withoutGroups(const QString &text) const;
};
