#pragma once

#include "platform/LocalizedText.h"

#include "platform/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The bank's answer to a rate request (XML_dynamic): a root "ValCurs" whose child
// elements are the day records, each with the attribute "Date" and the child elements
// "Nominal" and "Value" (the price of Nominal units in roubles).
namespace BankAnswer {

// One record as it stands in the answer.
struct Record
{
    QString date;
    QString nominal;
    QString value;
    QString id; // the bank's code of the currency
};

// One record converted.
struct Rate
{
    QDate day;
    Currency value;   // the price of `nominal` units
    Currency nominal;
};

// The records in document order. Throws TessaranError saying what came back when the
// body is not the bank's rate list: not XML (an HTML page of a traffic filter), another
// root element, or the bank's refusal (a ValCurs holding only text, as
// "Error in parameters"). The whole answer is read before any record is handed on.
QList<Record> records(const QByteArray &body);

// The largest value and nominal taken from an answer (exclusive): a hundred trillion.
// Beyond that a value is no price and a nominal no count of units; both stay far from
// the edge of Currency's range, where arithmetic would overflow.
inline constexpr qint64 MaxAmountUnits = Q_INT64_C(100000000000000) * Currency::Scale;

// How an answer writes its days and numbers: the central bank's "dd.mm.yyyy" and decimal
// comma unless told otherwise.
struct Notation
{
    std::optional<QDate> (*day)(const QString &text) = nullptr;
    QChar decimalPoint = u',';
};

// Throws TessaranError naming the record (its day and Id) and the text that does not
// convert, or the value or nominal that is not positive or not below MaxAmountUnits, or
// a rate of one unit (Value / Nominal) that rounds to 0.
Rate convert(const Record &record, const Notation &notation = {});

// "The bank's record of 01.09.2018 <what> (the record's Id: "R01235")": a message about
// the record, its texts cut to a readable length.
LocalizedText recordMessage(const Record &record, const LocalizedText &what);

} // namespace BankAnswer
