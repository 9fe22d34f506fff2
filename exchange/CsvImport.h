#pragma once

#include "csv/CsvDetection.h"
#include "csv/CsvTable.h"
#include "store/StoreChange.h"
#include "store/Tdm.h"

#include <QList>
#include <QString>

// Importing a CSV file into a list of the selected country: exchange rates (of the
// country's currency against a chosen one), the refinancing rate, the inflation index,
// the minimum wage or VAT. Every line is checked first; a file with a bad line writes
// nothing, a good one is written in one transaction with the source "import".
namespace CsvImport {

inline const QString Source = QStringLiteral("import");
// Problems listed for a refused file; the rest are counted.
inline constexpr int ListedProblems = 100;

// What a column can be mapped to.
struct Target
{
    enum class Type { Day, Number, Text };
    QString name;       // also its key in the remembered mapping
    Type type;
    bool required;
    QStringList aliases = {};   // other header names it goes by
};

// The targets of a list, in the order the dialog shows them. Exchange rates: Date, Value
// (units of the country's currency) and Nominal (units of the other), either of the
// last two 1 when not mapped; the refinancing rate and the inflation index: Date and
// Value; the minimum wage: Date, Per month and Per hour (0 when not mapped); VAT: Value
// and Description.
QList<Target> targets(StoreChange::Table table);

// How to read the file: its form, and for each target the column (from 0) that holds
// it, -1 for none.
struct Plan
{
    StoreChange::Table table = StoreChange::Table::ExchangeRates;
    CsvLayout layout;
    QList<int> columns;
};

struct LineProblem
{
    int line;
    QString reason;
};

struct Checked
{
    QList<Tdm::ExchangeRateValue> rates;    // with the pair left 0: the writer sets it
    QList<Tdm::IndicatorValue> values;
    QList<LineProblem> problems;            // the first ListedProblems
    int badLines = 0;
    int lines = 0;                          // records read, the header not counted

    // "Line 7: ..." for each listed problem, and how many more there are.
    QString report() const;
};

// The records of the text in the plan's form (a header record is left out). Throws
// TessaranError for text that is not CSV.
QList<CsvTable::Record> records(const QString &text, const CsvLayout &layout);

// Checks every record as the edit dialogs check a typed record: a day from 30.12.1899 on,
// amounts of at most eleven whole digits, a rate and a nominal above 0. Throws
// TessaranError when the plan maps no column to a required target.
Checked check(const QList<CsvTable::Record> &records, const Plan &plan);

// Writes checked values into the store: exchange rates from the selected country's
// currency to `otherCurrency` (a numeric code); the others into the selected country's
// list. Throws TessaranError when the check found problems (listing them) or the store
// refuses; nothing is written then.
void write(Tdm &store, const Plan &plan, const Checked &checked, int otherCurrency = 0);

// The columns guessed for the targets of a list from the file's header and values:
// a header naming a target (its name, an alias or any of `captions` for it, letter case aside),
// else the first column of days for a day and the next columns of numbers in turn.
QList<int> guessColumns(StoreChange::Table table, const QList<CsvTable::Record> &sample, const CsvLayout &layout,
                        const QStringList &header, const QList<QStringList> &captions = {});

} // namespace CsvImport
