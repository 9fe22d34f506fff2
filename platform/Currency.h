#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Fixed-point amount: a signed 64-bit count of ten-thousandths. Amounts, rates and
// percentages travel in this form so that 0,1 + 0,2 is exactly 0,3.
class Currency
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 tenThousandths) { Currency c; c.m_units = tenThousandths; return c; }
    // To the nearest ten-thousandth, ties to even.
    static Currency fromDouble(double value);
    // A decimal text with "." or "," as separator, as the database and the bank write it.
    static Currency fromDecimalText(const QString &text, bool *ok = nullptr);

    constexpr qint64 units() const { return m_units; }
    // This amount for one of count (a rate of an exchange quoted for a nominal): exact,
    // to the nearest ten-thousandth, ties to even; 0 for a count of 0. The window and
    // the store's answers both divide here, so they never show two rates of one record.
    Currency per(Currency count) const;
    double toDouble() const { return double(m_units) / Scale; }

    // Shortest decimal text: no trailing zeros, no grouping ("30,5", "8").
    QString toShortText(const QLocale &locale = QLocale()) const;
    // Exactly four decimals, no grouping ("30,1234", "8,0000").
    QString toFixed4Text(const QLocale &locale = QLocale()) const;
    // The database's literal form: "." as separator, four decimals.
    QString toSqlText() const;

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_units == b.m_units; }
    friend constexpr bool operator!=(Currency a, Currency b) { return a.m_units != b.m_units; }
    friend constexpr bool operator<(Currency a, Currency b) { return a.m_units < b.m_units; }

private:
    qint64 m_units = 0;
};
