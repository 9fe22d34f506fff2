/*
 * Guesses a CSV file's layout from its first records. For each candidate separator it reads a
 * sample with CsvTable::records and scores it: records that share the most common field count
 * weigh most, then fields that look like numbers or days. The best-scoring sample then yields the
 * decimal separator, the date form and whether the first record is a header. The header test reads
 * values through the CsvFormat built in the earlier steps. dateFormats supplies the candidate day
 * forms, the locale's short date first.
 */
#include "csv/CsvDetection.h"

#include "platform/ShortDate.h"
#include "platform/TessaranError.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace CsvDetection {

namespace {

// Candidates in the order tried; detect replaces its choice only on a strictly higher score, so on
// equal scores the earlier separator wins.
const QChar Separators[] = {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char('|')};

// The records of the start of the text; a separator that does not read is no candidate.
QList<CsvTable::Record> sample(QStringView text, QChar separator, bool &readable)
{
    // Enough lines for the sample, cut at a line end; a quoted field across the cut
    // then fails to read, which only costs that separator its chance.
    qsizetype end = 0;
    // Each pass finds the next newline, the first search starting at 0 and later ones just past
    // the previous newline. After SampleRecords + 1 passes (51 with 50), the cut keeps 51 lines
    // while only 50 records are returned. end becomes -1 when the text has fewer lines.
    for (int lines = 0; lines < SampleRecords + 1 && end >= 0; ++lines)
        end = text.indexOf(u'\n', end + (lines > 0 ? 1 : 0));
    try {
        readable = true;
        // With end at -1 the whole text is read.
        QList<CsvTable::Record> records = CsvTable::records(end < 0 ? text : text.left(end), separator);
        return records.mid(0, SampleRecords);
    } catch (const TessaranError &) {
        readable = false;
        return {};
    }
}

bool looksLikeNumber(const QString &field)
{
    // An optional sign, digits that may be grouped by spaces, no-break or narrow no-break spaces,
    // and at most one decimal part after "." or ",". "1 234,56" and "-7" match; "1.234.567" does
    // not.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[\\d\\s\\x{00A0}\\x{202F}]*\\d([.,]\\d+)?\\s*$"));
    return number.match(field).hasMatch();
}

bool looksLikeDay(const QString &field, const QStringList &formats)
{
    // Any candidate form that reads the field makes it a day.
    for (const QString &format : formats) {
        CsvFormat reader;
        reader.dateFormat = format;
        if (reader.readDay(field).isValid())
            return true;
    }
    return false;
}

// Counts the sample's fields that look like a number or a day; detect weighs this count ten times
// in its score.
int typedFields(const QList<CsvTable::Record> &records, const QStringList &formats)
{
    int typed = 0;
    for (const CsvTable::Record &record : records)
        for (const QString &field : record.fields)
            if (looksLikeNumber(field) || looksLikeDay(field, formats))
                ++typed;
    return typed;
}

// The field count most records have.
qsizetype modalWidth(const QList<CsvTable::Record> &records)
{
    std::map<qsizetype, int> counts;
    for (const CsvTable::Record &record : records)
        ++counts[record.fields.size()];
    qsizetype width = 0;
    int most = 0;
    // The map visits sizes in ascending order and only a strictly greater count replaces the
    // choice, so ties go to the smaller width: counts {2:5, 3:5} give 2. An empty list gives 0.
    for (const auto &[size, count] : counts)
        if (count > most) {
            most = count;
            width = size;
        }
    return width;
}

QChar decimalPointOf(const QList<CsvTable::Record> &records)
{
    static const QRegularExpression comma(QStringLiteral("^\\s*[+-]?\\d+,\\d+\\s*$"));
    static const QRegularExpression point(QStringLiteral("^\\s*[+-]?\\d+\\.\\d+\\s*$"));
    int commas = 0;
    int points = 0;
    for (const CsvTable::Record &record : records)
        for (const QString &field : record.fields) {
            commas += comma.match(field).hasMatch();
            points += point.match(field).hasMatch();
        }
    // Equal counts, including no decimal fields at all, give ".".
    return commas > points ? QLatin1Char(',') : QLatin1Char('.');
}

// The form that reads most day fields of one column, of equal ones the first listed.
QString dateFormatOf(const QList<CsvTable::Record> &records, const QStringList &formats)
{
    // A form earns the count of its single best column, not of the whole sample. Only a higher
    // count replaces the choice, so on ties the earliest form, the locale's short date, stays.
    // formats must not be empty, which dateFormats guarantees.
    QString best = formats.first();
    int bestCount = 0;
    for (const QString &format : formats) {
        CsvFormat reader;
        reader.dateFormat = format;
        std::map<qsizetype, int> readByColumn;
        for (const CsvTable::Record &record : records)
            for (qsizetype column = 0; column < record.fields.size(); ++column)
                if (reader.readDay(record.fields.at(column)).isValid())
                    ++readByColumn[column];
        for (const auto &[column, count] : readByColumn)
            if (count > bestCount) {
                bestCount = count;
                best = format;
            }
    }
    return best;
}

// A field counts as a value only in the decimal separator and date form already chosen for the
// layout.
bool isValue(const QString &field, const CsvFormat &format)
{
    Currency amount;
    return format.readNumber(field, amount) || format.readDay(field).isValid();
}

} // namespace

// The locale's short date form leads; each fixed form follows unless the locale already yields it,
// so no form is tried twice.
QStringList dateFormats(const QLocale &locale)
{
    QStringList formats{ShortDateFormat(locale)};
    for (const char *format : {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy", "MM/dd/yyyy", "yyyy/MM/dd", "dd-MM-yyyy",
                               "yyyy.MM.dd", "yyyyMMdd"}) {
        const QString text = QLatin1String(format);
        if (!formats.contains(text))
            formats << text;
    }
    return formats;
}

CsvLayout detect(QStringView text, const QLocale &locale)
{
    const QStringList formats = dateFormats(locale);
    CsvLayout layout;
    QList<CsvTable::Record> chosen;
    // Starting at -1 lets a score of 0 still choose the first readable separator.
    qint64 bestScore = -1;
    for (const QChar separator : Separators) {
        bool readable = false;
        const QList<CsvTable::Record> records = sample(text, separator, readable);
        if (!readable || records.isEmpty())
            continue;
        const qsizetype width = modalWidth(records);
        const auto consistent = std::count_if(records.cbegin(), records.cend(), [width](const CsvTable::Record &record) {
            return record.fields.size() == width;
        });
        // Lines that split alike weigh most, then fields that read as values: a line of
        // "01.03.2010;30,12" splits into two fields at "," too, but only ";" makes both values.
        const qint64 score = (width > 1 ? qint64(consistent) * 1000000 : 0) + typedFields(records, formats) * 10
                             + (width > 1 ? 1 : 0);
        // Example: 50 records all 3 wide with 80 typed fields score 50*1000000 + 800 + 1 =
        // 50000801. A split into one field scores only typed fields times 10, so it wins only
        // where no separator gives a wider modal width.
        if (score > bestScore) {
            bestScore = score;
            layout.format.separator = separator;
            chosen = records;
        }
    }
    // No separator gave a readable, non-empty sample, so the default layout is returned.
    if (chosen.isEmpty())
        return layout;
    layout.format.decimalPoint = decimalPointOf(chosen);
    // Quoted fields such as "1,5" can make "," the decimal separator while "," also separates
    // fields. That clash falls back to "."; a clash with any other separator falls back to ",".
    if (layout.format.decimalPoint == layout.format.separator)
        layout.format.decimalPoint = layout.format.separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    // Chosen after the decimal separator is final, because the header test below reads with both.
    layout.format.dateFormat = dateFormatOf(chosen, formats);
    // A header names its columns: none of its fields is a value, while a later line has some.
    const QStringList &first = chosen.first().fields;
    const bool firstHasValues = std::any_of(first.cbegin(), first.cend(),
                                            [&](const QString &field) { return isValue(field, layout.format); });
    const bool laterHaveValues = std::any_of(chosen.cbegin() + 1, chosen.cend(), [&](const CsvTable::Record &record) {
        return std::any_of(record.fields.cbegin(), record.fields.cend(),
                           [&](const QString &field) { return isValue(field, layout.format); });
    });
    // A single record is a header when it holds no values. With more records, the first is a
    // header only if some later one has a value, so a file of text only keeps its first line as
    // data.
    layout.header = !firstHasValues && (laterHaveValues || chosen.size() == 1);
    return layout;
}

} // namespace CsvDetection
