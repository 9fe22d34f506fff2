#pragma once

#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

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

// Throws TessaranError naming the record's day and the text that does not convert.
Rate convert(const Record &record);

} // namespace BankAnswer
