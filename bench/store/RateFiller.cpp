/*
 * Replaces every stored rate with generated ones: a temporary table pairs two base codes with up
 * to 70 other catalogue codes, and one insert joins it with a day sequence for a random rate per
 * pair and day.
 */
#include "bench/store/RateFiller.h"

#include "store/Tdm.h"

#include <QDate>

RateFill fillRates(Tdm &dm, int rates)
{
    const int pairs = 140;
    // Rates round down to whole days per pair, at least one: 1,000,000 rates gives 7142 days, so
    // the sequence below is seq_0_to_7141.
    const int days = qMax(1, rates / pairs);
    EmbeddedConnection *con = dm.MyEmbCon;
    con->execute(QStringLiteral("DELETE FROM tblexchangerate"));
    // Pairs: the ruble and the dollar against 70 other currencies each.
    con->execute(QStringLiteral("CREATE TEMPORARY TABLE bench_pairs (FromCurrency INT, ToCurrency INT)"));
    con->execute(QStringLiteral(
        "INSERT INTO bench_pairs SELECT base.code, other.NumericCode FROM "
        "(SELECT 643 AS code UNION ALL SELECT 840) base JOIN "
        "(SELECT NumericCode FROM tblcurrency WHERE NumericCode>0 AND NumericCode NOT IN (643, 840) "
        " GROUP BY NumericCode ORDER BY NumericCode LIMIT 70) other"));
    // Rows straight from the server's sequence tables: a million rows in seconds.
    con->execute(QStringLiteral(
                     "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                     "DayDate, Source, DateEdit) "
                     "SELECT CONCAT('{', UPPER(UUID()), '}'), p.FromCurrency, p.ToCurrency, "
                     "ROUND(10 + RAND() * 90, 4), 1, DATE_SUB(CURDATE(), INTERVAL d.seq DAY), 'internet', NOW() "
                     "FROM bench_pairs p JOIN seq_0_to_%1 d")
                     .arg(days - 1));
    con->execute(QStringLiteral("DROP TEMPORARY TABLE bench_pairs"));
    // Reports the planned 140 pairs, not a count of the rows inserted.
    return {pairs, days};
}
