/*
 * Tests value types and helpers shared by the platform code: OLE date serials, a fixed-point
 * Currency held as signed 64-bit ten-thousandths, new record IDs, hex text to and from streams and
 * byte arrays, locale short dates, two-digit year expansion and TessaranError's localized
 * messages. Nearly every slot has a _data slot whose rows QFETCH reads, so each case is one row.
 * The checks use only the types' public calls.
 */
#include "platform/Currency.h"
#include "platform/HexStream.h"
#include "platform/OleDate.h"
#include "platform/RecordId.h"
#include "platform/ShortDate.h"
#include "platform/TessaranError.h"

#include <limits>

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class SharedTypesTest : public QObject
{
    Q_OBJECT

private slots:
    // A serial counts days from 1899-12-30 and its fraction gives the time of day. For negative
    // serials the fraction still runs forward: -1.25 is one day back, 1899-12-29, plus a quarter
    // day, 06:00.
    void oleDateRoundTrip_data()
    {
        QTest::addColumn<double>("serial");
        QTest::addColumn<QDateTime>("moment");
        QTest::newRow("epoch") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        QTest::newRow("day one") << 1.0 << QDateTime(QDate(1899, 12, 31), QTime(0, 0));
        QTest::newRow("2010-05-28") << 40326.0 << QDateTime(QDate(2010, 5, 28), QTime(0, 0));
        QTest::newRow("15:00") << 40326.625 << QDateTime(QDate(2010, 5, 28), QTime(15, 0));
        QTest::newRow("06:00 before epoch") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
        QTest::newRow("last millisecond") << 40326.0 + 86399999.0 / 86400000.0
                                          << QDateTime(QDate(2010, 5, 28), QTime(23, 59, 59, 999));
    }
    void oleDateRoundTrip()
    {
        QFETCH(double, serial);
        QFETCH(QDateTime, moment);
        QCOMPARE(OleDate::toDateTime(serial), moment);
        // Going back from a date only needs to come within 1e-9 of the serial, since a fraction of
        // a day is rarely exact in binary.
        QVERIFY(qAbs(OleDate::fromDateTime(moment) - serial) < 1e-9);
        QCOMPARE(OleDate::toDate(serial), moment.date());
    }

    // Each row must make toDateTime throw instead of returning a date.
    void oleDateOutOfRange_data()
    {
        QTest::addColumn<double>("serial");
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
        QTest::newRow("after 9999") << 2958466.0;
        QTest::newRow("before year 100") << -657435.0;
    }
    void oleDateOutOfRange()
    {
        QFETCH(double, serial);
        QVERIFY_THROWS_EXCEPTION(TessaranError, OleDate::toDateTime(serial));
    }

    // Units are the value times 10000, rounded half to even: 3/7 gives 4285.71, so 4286; 0.00005
    // gives half a unit and rounds to 0, while 0.00015 gives 1.5 and rounds to 2.
    void currencyFromDouble_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("units");
        QTest::newRow("exact") << 30.1234 << qint64(301234);
        QTest::newRow("3/7") << 3.0 / 7.0 << qint64(4286);
        QTest::newRow("tie to even down") << 0.00005 * 1 + 0.0 << qint64(0);
        QTest::newRow("tie to even up") << 0.00015 << qint64(2);
        QTest::newRow("negative") << -2.5 << qint64(-25000);
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << qint64(3000);
    }
    void currencyFromDouble()
    {
        QFETCH(double, value);
        QFETCH(qint64, units);
        QCOMPARE(Currency::fromDouble(value).units(), units);
    }

    // Either a dot or a comma separates decimals; past four decimals a value rounds half to even,
    // so "0.00005000" gives 0 and "0.000050001" gives 1. The range is that of qint64 units,
    // 922337203685477.5807 down to -922337203685477.5808, and rounding that would pass it fails.
    // Blanks around the text and a plus sign are accepted; other scripts' digits are not.
    void currencyFromDecimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("dot") << "30.1234" << true << qint64(301234);
        QTest::newRow("comma") << "30,5" << true << qint64(305000);
        QTest::newRow("whole") << "8" << true << qint64(80000);
        QTest::newRow("eight decimals rounds") << "0.42857143" << true << qint64(4286);
        QTest::newRow("exact half to even") << "0.00005000" << true << qint64(0);
        QTest::newRow("above half") << "0.000050001" << true << qint64(1);
        QTest::newRow("negative") << "-1.5" << true << qint64(-15000);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("two separators") << "1.2.3" << false << qint64(0);
        QTest::newRow("largest") << "922337203685477.5807" << true << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << "-922337203685477.5808" << true << std::numeric_limits<qint64>::min();
        QTest::newRow("just beyond the largest") << "922337203685477.5808" << false << qint64(0);
        QTest::newRow("fifteen whole digits beyond the range") << "999999999999999" << false << qint64(0);
        QTest::newRow("rounding beyond the range") << "922337203685477.58075" << false << qint64(0);
        QTest::newRow("sixteen whole digits") << "1000000000000000" << false << qint64(0);
        QTest::newRow("decimals only") << ".5" << true << qint64(5000);
        QTest::newRow("point after the whole") << "5." << true << qint64(50000);
        QTest::newRow("plus sign, blanks around") << " +2,25 " << true << qint64(22500);
        QTest::newRow("sign only") << "-" << false << qint64(0);
        QTest::newRow("point only") << "." << false << qint64(0);
        QTest::newRow("blank inside") << "1 5" << false << qint64(0);
        QTest::newRow("other script's digits") << QString::fromUtf8("\u0663") << false << qint64(0);
    }
    void currencyFromDecimalText()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        // The flag starts at the opposite of the expected result, so the test fails when
        // fromDecimalText leaves it unset.
        bool parsed = !ok;
        const Currency c = Currency::fromDecimalText(text, &parsed);
        QCOMPARE(parsed, ok);
        if (ok)
            QCOMPARE(c.units(), units);
    }

    // Rows expect the locale's decimal separator and no digit grouping; the short text drops
    // trailing zeros and the fixed text always shows four decimals.
    void currencyTexts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("fixed");
        QTest::newRow("ru rate") << "ru_RU" << qint64(301234) << "30,1234" << "30,1234";
        QTest::newRow("ru half") << "ru_RU" << qint64(305000) << "30,5" << "30,5000";
        QTest::newRow("ru whole, no grouping") << "ru_RU" << qint64(43300000) << "4330" << "4330,0000";
        QTest::newRow("en rate") << "en_US" << qint64(4286) << "0.4286" << "0.4286";
        QTest::newRow("en large, no grouping") << "en_US" << qint64(12345678900000) << "1234567890" << "1234567890.0000";
        QTest::newRow("en negative") << "en_US" << qint64(-15000) << "-1.5" << "-1.5000";
        QTest::newRow("zero") << "ru_RU" << qint64(0) << "0" << "0,0000";
    }
    void currencyTexts()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, units);
        QFETCH(QString, shortest);
        QFETCH(QString, fixed);
        const Currency c = Currency::fromUnits(units);
        QCOMPARE(c.toShortText(QLocale(locale)), shortest);
        QCOMPARE(c.toFixed4Text(QLocale(locale)), fixed);
    }

    void newRecordIdIsRegistryFormAndFresh()
    {
        // Braced, upper-case hexadecimal groups of 8-4-4-4-12 characters, 38 characters in all.
        static const QRegularExpression form(
            QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
        QSet<QString> seen;
        QString previous;
        // More than one millisecond's counter: the order holds across its overflow.
        for (int i = 0; i < 10000; ++i) {
            const QString id = NewRecordID();
            QCOMPARE(id.size(), 38);
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            QVERIFY(!seen.contains(id));
            // Sorted by the time made, so the tables' clustered index grows at its end.
            QVERIFY2(id > previous, qPrintable(previous + QLatin1String(" then ") + id));
            seen.insert(id);
            previous = id;
        }
    }

    // The position is set to 2, yet all three bytes are expected, so the stream is encoded from
    // its start and its position is put back afterwards.
    void streamToHexKeepsPosition()
    {
        QByteArray bytes("\x00\x1F\xA0", 3);
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        stream.seek(2);
        QCOMPARE(StreamToHex(stream), QStringLiteral("001FA0"));
        QCOMPARE(stream.pos(), qint64(2));
    }

    // A rate per unit of its nominal: exact, ties to even, 0 for a nominal of 0.
    void currencyPer_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("rate");
        QTest::newRow("per 100") << "3012.34" << "100" << "30.1234";
        QTest::newRow("a third") << "1" << "3" << "0.3333";
        QTest::newRow("two thirds round up") << "2" << "3" << "0.6667";
        QTest::newRow("a tie goes to even, down") << "1" << "20000" << "0";
        QTest::newRow("a tie goes to even, up") << "3" << "20000" << "0.0002";
        QTest::newRow("negative") << "-2" << "3" << "-0.6667";
        QTest::newRow("negative nominal") << "2" << "-3" << "-0.6667";
        QTest::newRow("nominal 0") << "-5" << "0" << "0";
        QTest::newRow("largest amount per half") << "99999999999.9999" << "0.5" << "199999999999.9998";
    }
    void currencyPer()
    {
        QFETCH(QString, amount);
        QFETCH(QString, count);
        QFETCH(QString, rate);
        QCOMPARE(Currency::fromDecimalText(amount).per(Currency::fromDecimalText(count)).toShortText(QLocale::c()), rate);
    }

    // Decoding writes from the stream's start and leaves the position at 0. The stream is sized to
    // half the text's length even when decoding stops early: "41zz42" gives "A" in a stream of 3
    // bytes. A longer stream keeps its tail, a trailing odd digit is dropped, and empty text
    // leaves the stream as it was.
    void hexToStream_data()
    {
        QTest::addColumn<QByteArray>("initial");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("decodedPrefix");
        QTest::addColumn<int>("size");
        QTest::newRow("lower case") << QByteArray() << "001fa0" << QByteArray("\x00\x1F\xA0", 3) << 3;
        QTest::newRow("odd last digit ignored") << QByteArray() << "ABC" << QByteArray("\xAB", 1) << 1;
        QTest::newRow("stops at z, keeps size") << QByteArray() << "41zz42" << QByteArray("A", 1) << 3;
        QTest::newRow("longer stream keeps its tail") << QByteArray("xyzw") << "4142" << QByteArray("ABzw") << 4;
        QTest::newRow("empty text") << QByteArray("q") << "" << QByteArray("q") << 1;
    }
    void hexToStream()
    {
        QFETCH(QByteArray, initial);
        QFETCH(QString, text);
        QFETCH(QByteArray, decodedPrefix);
        QFETCH(int, size);
        QByteArray bytes = initial;
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadWrite);
        HexToStream(text, stream);
        QCOMPARE(stream.pos(), qint64(0));
        QCOMPARE(bytes.size(), size);
        QCOMPARE(bytes.left(decodedPrefix.size()), decodedPrefix);
    }

    void hexToBytesStopRules()
    {
        // ':' lies inside '0'..'f' but is no digit: the store decodes on, language flags stop.
        QCOMPARE(HexToBytes(QStringLiteral("41:042"), HexStop::OutsideRange).size(), 3);
        QCOMPARE(HexToBytes(QStringLiteral("41:042"), HexStop::NonHexDigit), QByteArray("A"));
    }

    // The en_US row expects a four-digit year and no leading zeros.
    void shortDate_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru") << "ru_RU" << "01.02.2010";
        QTest::newRow("en widens the year") << "en_US" << "2/1/2010";
        QTest::newRow("de") << "de_DE" << "01.02.2010";
    }
    void shortDate()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(ShortDateText(QDate(2010, 2, 1), QLocale(locale)), text);
    }

    // A two-digit year is the nearest of the hundred years up to the current one.
    void nearestPastYear_data()
    {
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("currentYear");
        QTest::addColumn<int>("year");
        QTest::newRow("last century") << 99 << 2026 << 1999;
        // A year equal to the current one is kept; 27 in 2026 would lie in the future, so it goes
        // back to 1927.
        QTest::newRow("this year") << 26 << 2026 << 2026;
        QTest::newRow("next year is a century ago") << 27 << 2026 << 1927;
        QTest::newRow("year 00") << 0 << 2026 << 2000;
        QTest::newRow("at a century's turn") << 0 << 2100 << 2100;
        QTest::newRow("after a century's turn") << 99 << 2100 << 2099;
    }
    void nearestPastYear()
    {
        QFETCH(int, typed);
        QFETCH(int, currentYear);
        QFETCH(int, year);
        QCOMPARE(NearestPastYear(typed, currentYear), year);
    }

    // A keyed message in English and in the form a language gives its key.
    void localizedText_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("form"); // the language's; empty: it lacks the key
        QTest::addColumn<QString>("inEnglish");
        QTest::addColumn<QString>("inLanguage");
        QTest::newRow("filled") << QStringLiteral("Port %1 of \"%2\"") << QStringList{QStringLiteral("0"), QStringLiteral("x")}
                                << QStringLiteral("Порт %1 адреса «%2»") << QStringLiteral("Port 0 of \"x\"")
                                << QStringLiteral("Порт 0 адреса «x»");
        QTest::newRow("reordered") << QStringLiteral("%1 of %2") << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                   << QStringLiteral("%2: %1") << QStringLiteral("a of b") << QStringLiteral("b: a");
        QTest::newRow("key missing") << QStringLiteral("No %1") << QStringList{QStringLiteral("host")} << QString()
                                     << QStringLiteral("No host") << QStringLiteral("No host");
        QTest::newRow("a value holding a placeholder") << QStringLiteral("%1 and %2") << QStringList{QStringLiteral("%2"), QStringLiteral("b")}
                                                       << QStringLiteral("%2 und %1") << QStringLiteral("%2 and b")
                                                       << QStringLiteral("b und %2");
        QTest::newRow("more placeholders than values") << QStringLiteral("%1 at 100%2") << QStringList{QStringLiteral("x")}
                                                       << QStringLiteral("%1 bei 100%2") << QStringLiteral("x at 100%2")
                                                       << QStringLiteral("x bei 100%2");
    }
    void localizedText()
    {
        QFETCH(QString, english);
        QFETCH(QStringList, args);
        QFETCH(QString, form);
        QFETCH(QString, inEnglish);
        QFETCH(QString, inLanguage);
        // The QStrings become LocalizedText values, the same conversion the braced list uses in
        // the next test.
        const TessaranError error("Test.Key", english, std::vector<LocalizedText>(args.cbegin(), args.cend()));
        QCOMPARE(error.message(), inEnglish);
        QCOMPARE(QString::fromStdString(error.what()), inEnglish);
        QCOMPARE(error.text().text([&](const QString &key) { return key == QStringLiteral("Test.Key") ? form : QString(); }),
                 inLanguage);
    }

    // A message quoting another is translated whole; a value without a key is never
    // read as a form.
    void localizedTextQuotingAnother()
    {
        const LocalizedText inner("Test.Inner", QStringLiteral("its root is <%1>"), {QStringLiteral("html")});
        const TessaranError error("Test.Outer", QStringLiteral("Not rates (%1): %2"), {inner, QStringLiteral("50%1")});
        const QHash<QString, QString> german{{QStringLiteral("Test.Outer"), QStringLiteral("Keine Kurse (%1): %2")},
                                             {QStringLiteral("Test.Inner"), QStringLiteral("Wurzel ist <%1>")}};
        QCOMPARE(error.message(), QStringLiteral("Not rates (its root is <html>): 50%1"));
        QCOMPARE(error.text().text([&](const QString &key) { return german.value(key); }),
                 QStringLiteral("Keine Kurse (Wurzel ist <html>): 50%1"));
        // An error built from plain text has no key, so its text stays unchanged even though this
        // lookup returns "x" for any key.
        QCOMPARE(TessaranError(QStringLiteral("Plain 100%1")).text().text([](const QString &) { return QStringLiteral("x"); }),
                 QStringLiteral("Plain 100%1"));
    }
};

QTEST_GUILESS_MAIN(SharedTypesTest)
#include "tst_SharedTypes.moc"
