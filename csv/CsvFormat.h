#pragma once

#include "platform/Currency.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

// How values stand in a CSV file: the separator, the decimal separator and the form of
// days; written files may start with a UTF-8 byte-order mark. The same settings write a
// file and read it back.
struct CsvFormat
{
    QChar separator = QLatin1Char(',');
    QChar decimalPoint = QLatin1Char('.');
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    bool byteOrderMark = false;

    // "for programs": ISO days, "." and ",", no byte-order mark.
    static CsvFormat forPrograms();
    // "for a spreadsheet in my language": the user's short date and decimal separator, ";"
    // between fields where the decimal separator is ",", and a byte-order mark so that a
    // spreadsheet reads the file as UTF-8.
    static CsvFormat forSpreadsheet(const QLocale &locale = QLocale());

    // A cell's text: a QDate as a day, a Currency in its shortest decimal form, a double
    // in at most 15 digits, anything else as its text.
    QString cellText(const QVariant &value) const;
    QString dayText(const QDate &day) const;
    QString numberText(Currency amount) const;

    // A number as a person or a spreadsheet writes it: the decimal separator of the
    // format, blanks and (where unambiguous) the other separator between groups of three
    // digits, a sign; more than four decimals round half to even. Answers false for
    // anything else.
    bool readNumber(const QString &text, Currency &amount) const;
    // A day in the format's form; one-digit days and months are read too.
    QDate readDay(const QString &text) const;

    // The file's bytes: UTF-8, after the byte-order mark when the format has one.
    QByteArray encode(const QString &text) const;

    bool operator==(const CsvFormat &other) const;
};
