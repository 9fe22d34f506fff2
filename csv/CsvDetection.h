#pragma once

#include "csv/CsvFormat.h"
#include "csv/CsvTable.h"

#include <QLocale>
#include <QStringView>

// What a CSV file's first lines tell of its form: the separator that splits them into
// the same number of fields, the decimal separator its numbers use, the form of its days
// (of equally fitting forms, the user's own first) and whether its first line is a
// header. The user confirms or corrects it before anything is read.
struct CsvLayout
{
    CsvFormat format;
    bool header = false;
};

namespace CsvDetection {

// How many records of the file's start are looked at.
inline constexpr int SampleRecords = 50;

CsvLayout detect(QStringView text, const QLocale &locale = QLocale());

// The forms of days tried, the locale's short date first.
QStringList dateFormats(const QLocale &locale = QLocale());

} // namespace CsvDetection
