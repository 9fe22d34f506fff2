/*
 * Imports a CSV file into one of the store's indicator lists in steps. targets lists the columns a
 * table needs. guessColumns proposes a column for each target, first from header names and then
 * from what sampled fields hold. records reads the text with the detected layout and drops a
 * header. check parses and validates every record against the plan, and write stores the result
 * only if no line failed. A plan's column indices follow the order of targets, with -1 meaning
 * unmapped.
 */
#include "exchange/CsvImport.h"

#include "platform/OleDate.h"
#include "platform/ShortDate.h"
#include "platform/TessaranError.h"

namespace CsvImport {

namespace {

using Type = Target::Type;

// The largest amount an edit dialog takes.
const Currency Limit = Currency::fromUnits(999999999999999);

} // namespace

// Position matters: check and guessColumns index plan.columns and captions by target position. For
// rates, check takes target 1 as the value and target 2 as the nominal.
QList<Target> targets(StoreChange::Table table)
{
    const Target day{QStringLiteral("Date"), Type::Day, true};
    const Target value{QStringLiteral("Value"), Type::Number, true};
    switch (table) {
    // Both numbers of a rate are optional here, but check requires at least one mapped and reads
    // an unmapped one as one unit.
    case StoreChange::Table::ExchangeRates:
        // "Currency units" is the nominal's caption in a file of -ExportRates.
        return {day, {QStringLiteral("Value"), Type::Number, false},
                {QStringLiteral("Nominal"), Type::Number, false, {QStringLiteral("Currency units")}}};
    case StoreChange::Table::RefinancingRate:
    case StoreChange::Table::InflationIndex:
        return {day, value};
    case StoreChange::Table::MinimumWage:
        return {day, {QStringLiteral("Per month"), Type::Number, true}, {QStringLiteral("Per hour"), Type::Number, false}};
    case StoreChange::Table::VAT:
        return {value, {QStringLiteral("Description"), Type::Text, false}};
    default:
        // Any other table has no targets and throws, which also stops check and guessColumns for
        // it.
        throw TessaranError(QStringLiteral("This list cannot be imported"));
    }
}

QString Checked::report() const
{
    QStringList lines;
    for (const LineProblem &problem : problems)
        lines << QStringLiteral("Line %1: %2").arg(problem.line).arg(problem.reason);
    // badLines counts every failing line while problems keeps at most ListedProblems, so the rest
    // appear only as a count.
    if (badLines > problems.size())
        lines << QStringLiteral("... and %1 more lines with problems").arg(badLines - problems.size());
    return lines.join(QLatin1Char('\n'));
}

QList<CsvTable::Record> records(const QString &text, const CsvLayout &layout)
{
    QList<CsvTable::Record> result = CsvTable::records(text, layout.format.separator);
    // Only the first record is dropped; the remaining records keep their line numbers in the file.
    if (layout.header && !result.isEmpty())
        result.removeFirst();
    return result;
}

Checked check(const QList<CsvTable::Record> &records, const Plan &plan)
{
    const QList<Target> wanted = targets(plan.table);
    // The plan must have one entry per target, in the order targets gives.
    if (plan.columns.size() != wanted.size())
        throw TessaranError(QStringLiteral("The column mapping does not fit the list"));
    for (qsizetype t = 0; t < wanted.size(); ++t)
        if (wanted.at(t).required && plan.columns.at(t) < 0)
            throw TessaranError(QStringLiteral("Choose the column of \"%1\"").arg(wanted.at(t).name));
    const bool rates = plan.table == StoreChange::Table::ExchangeRates;
    // Columns 1 and 2 are the rate's value and nominal in the order of targets.
    if (rates && plan.columns.at(1) < 0 && plan.columns.at(2) < 0)
        throw TessaranError(QStringLiteral("Choose the column of \"Value\" or of \"Nominal\""));

    const CsvFormat &format = plan.layout.format;
    const QString decimal(format.decimalPoint);
    Checked checked;
    // Counts records after any header was removed; write's message reports this total.
    checked.lines = int(records.size());
    if (rates)
        checked.rates.reserve(records.size());
    else
        checked.values.reserve(records.size());
    for (const CsvTable::Record &record : records) {
        QString problem;
        QDate day;
        Currency amounts[2] = {Currency(), Currency()};
        int amountCount = 0;
        QString text;
        // Targets are checked in order and the first problem ends the record, so each line reports
        // a single reason.
        for (qsizetype t = 0; t < wanted.size() && problem.isEmpty(); ++t) {
            const Target &target = wanted.at(t);
            const int column = plan.columns.at(t);
            // amounts fills in target order, so amounts[0] and amounts[1] are the first and second
            // number targets whether or not they are mapped.
            if (target.type == Type::Number && column < 0) {
                // An unmapped nominal or value of a rate is one unit; an hourly wage none.
                amounts[amountCount++] = rates ? Currency::fromUnits(Currency::Scale) : Currency();
                continue;
            }
            if (column < 0)
                continue;
            // Example: a record of 2 fields with Value mapped to index 2 reports "it has 2 fields,
            // "Value" is in field 3", counting fields from 1.
            if (column >= record.fields.size()) {
                problem = QStringLiteral("it has %1 fields, \"%2\" is in field %3")
                              .arg(record.fields.size())
                              .arg(target.name)
                              .arg(column + 1);
                break;
            }
            const QString field = record.fields.at(column).trimmed();
            switch (target.type) {
            case Type::Day:
                // The empty test comes before the validity test, so an empty field gets the "is
                // empty" message; valid days before OleDate::epoch() are refused.
                day = format.readDay(field);
                if (field.isEmpty())
                    problem = QStringLiteral("\"%1\" is empty").arg(target.name);
                else if (!day.isValid())
                    problem = QStringLiteral("\"%1\" is not a day written as %2").arg(field, format.dateFormat);
                else if (day < OleDate::epoch())
                    problem = QStringLiteral("the day %1 is before %2").arg(field, ShortDateText(OleDate::epoch()));
                break;
            case Type::Number: {
                Currency amount;
                // An empty optional number outside rates is stored as zero. For rates an empty
                // mapped field is an error even though the column is optional.
                if (field.isEmpty() && !target.required && !rates) {
                    amounts[amountCount++] = Currency();
                    break;
                }
                if (field.isEmpty())
                    problem = QStringLiteral("\"%1\" is empty").arg(target.name);
                else if (!format.readNumber(field, amount))
                    problem = QStringLiteral("\"%1\" is not a number with the decimal separator \"%2\"").arg(field, decimal);
                else if (amount.units() > Limit.units() || amount.units() < -Limit.units())
                    problem = QStringLiteral("%1 is out of range (at most eleven whole digits)").arg(field);
                else if (rates && amount.units() <= 0)
                    problem = QStringLiteral("%1 is not above 0: a rate needs a value and a nominal above 0").arg(field);
                // The amount is appended even when a problem was found, since that record is
                // discarded below anyway.
                amounts[amountCount++] = amount;
                break;
            }
            case Type::Text:
                // Text is taken untrimmed, unlike the other fields, and limited to 255 characters.
                text = record.fields.at(column);
                if (text.size() > 255)
                    problem = QStringLiteral("\"%1\" is longer than 255 characters").arg(target.name);
                break;
            }
        }
        if (!problem.isEmpty()) {
            ++checked.badLines;
            if (checked.problems.size() < ListedProblems)
                checked.problems << LineProblem{record.line, problem};
            continue;
        }
        // VAT has no day: its value carries a null QDate and the description. Other indicators
        // take the day and both amounts, so a wage's hourly amount is amounts[1]. Rates get 0
        // currencies here, which write fills in.
        if (rates)
            checked.rates << Tdm::ExchangeRateValue{0, 0, amounts[0], amounts[1], day};
        else if (plan.table == StoreChange::Table::VAT)
            checked.values << Tdm::IndicatorValue{QDate(), amounts[0], Currency(), text};
        else
            checked.values << Tdm::IndicatorValue{day, amounts[0], amounts[1], QString()};
    }
    return checked;
}

void write(Tdm &store, const Plan &plan, const Checked &checked, int otherCurrency)
{
    // All or nothing: one bad line rejects the whole import, and the message includes the report.
    if (checked.badLines > 0)
        throw TessaranError(QStringLiteral("The file was not imported: %1 of its %2 lines have problems. Nothing was written.\n%3")
                                .arg(checked.badLines)
                                .arg(checked.lines)
                                .arg(checked.report()));
    if (plan.table != StoreChange::Table::ExchangeRates) {
        store.IndicatorsImport(plan.table, checked.values, Source);
        return;
    }
    // Every rate is stored from the country's currency to otherCurrency; both must be positive.
    const int countryCurrency = store.selection()->countryCurrency();
    if (countryCurrency <= 0)
        throw TessaranError(QStringLiteral("The country has no currency of its own: no exchange rate can be written for it"));
    if (otherCurrency <= 0)
        throw TessaranError(QStringLiteral("No currency is chosen: choose the currency of the rates"));
    // A copy, since checked is const and the currencies are set per rate.
    QList<Tdm::ExchangeRateValue> rates = checked.rates;
    for (Tdm::ExchangeRateValue &rate : rates) {
        rate.FromCurrency = countryCurrency;
        rate.ToCurrency = otherCurrency;
    }
    store.ExchangeRatesImport(rates, Source);
}

QList<int> guessColumns(StoreChange::Table table, const QList<CsvTable::Record> &sample, const CsvLayout &layout,
                        const QStringList &header, const QList<QStringList> &captions)
{
    const QList<Target> wanted = targets(table);
    QList<int> columns(wanted.size(), -1);
    QList<int> taken;
    // By name first.
    for (qsizetype t = 0; t < wanted.size(); ++t) {
        // A target matches by its name, its aliases or the caption at its position, compared
        // trimmed and case-insensitively; a column already taken by an earlier target is skipped.
        QStringList names{wanted.at(t).name};
        names += wanted.at(t).aliases;
        names += captions.value(t);
        for (qsizetype c = 0; c < header.size() && columns.at(t) < 0; ++c)
            for (const QString &name : names)
                if (!name.isEmpty() && header.at(c).trimmed().compare(name, Qt::CaseInsensitive) == 0 && !taken.contains(int(c))) {
                    columns[t] = int(c);
                    taken << int(c);
                    break;
                }
    }
    // Then by what the columns hold: a column every sampled line has a value of that kind in.
    qsizetype width = 0;
    // Width is that of the widest sampled record; in shorter records value() gives an empty field,
    // which neither reader accepts.
    for (const CsvTable::Record &record : sample)
        width = std::max(width, record.fields.size());
    const auto holds = [&](int column, Type type) {
        // An empty sample matches nothing, so no column is mapped by content.
        if (sample.isEmpty())
            return false;
        for (const CsvTable::Record &record : sample) {
            const QString field = record.fields.value(column).trimmed();
            Currency amount;
            if (type == Type::Day ? !layout.format.readDay(field).isValid() : !layout.format.readNumber(field, amount))
                return false;
        }
        return true;
    };
    for (qsizetype t = 0; t < wanted.size(); ++t) {
        if (columns.at(t) >= 0 || wanted.at(t).type == Type::Text)
            continue;
        // Optional numbers stay unmapped unless named: a rate's nominal is mostly 1.
        if (wanted.at(t).type == Type::Number && !wanted.at(t).required && !(table == StoreChange::Table::ExchangeRates && t == 1))
            continue;
        // Columns are tried left to right, and the first free one whose every sampled field reads
        // as the type wins. Texts are never guessed; optional numbers are guessed only for a
        // rate's value.
        for (int c = 0; c < width; ++c)
            if (!taken.contains(c) && holds(c, wanted.at(t).type)) {
                columns[t] = c;
                taken << c;
                break;
            }
    }
    return columns;
}

} // namespace CsvImport
