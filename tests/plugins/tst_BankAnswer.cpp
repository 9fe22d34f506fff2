// Reading the bank's answers: its fixed number and day formats, its code page, the
// saved answers themselves, and the answers that are not a list of rates.
#include "plugins/AnswerExcerpt.h"
#include "plugins/BankAnswer.h"
#include "plugins/BankFormat.h"
#include "tests/support/BankServer.h"
#include "platform/TessaranError.h"
#include "plugins/Windows1251.h"
#include "plugins/XmlBytes.h"

#include <QStringDecoder>
#include <QtTest>

// Lets the numbers table hold an empty optional for the rows that must not parse, beside rows with
// an expected count of units.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

using Records = QList<BankAnswer::Record>;

// "date|nominal|value" per record.
QStringList flat(const Records &records)
{
    // Joins each record's date, nominal and value with '|'. A whole list then compares in one
    // QCOMPARE, and a failure prints readable rows. The texts stay as the answer wrote them,
    // unconverted.
    QStringList result;
    for (const BankAnswer::Record &r : records)
        result << r.date + u'|' + r.nominal + u'|' + r.value;
    return result;
}

// Runs the work and returns the TessaranError message, or a null string when nothing was thrown.
// Callers test for an empty result to tell refusal from success. Exceptions of other types are not
// caught here.
QString failureOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const TessaranError &error) {
        return error.message();
    }
    return QString();
}

} // namespace

class BankAnswerTest : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void days_data();
    void days();
    void requestDaysIgnoreTheLocale();
    void windows1251MatchesTheCodePage();
    void declaredEncodings_data();
    void declaredEncodings();
    void savedAnswers_data();
    void savedAnswers();
    void answersThatAreNotRates_data();
    void answersThatAreNotRates();
    void recordsThatDoNotConvert_data();
    void recordsThatDoNotConvert();
};

// Units are ten-thousandths: "30,1234" gives 301234 and "100" gives 1000000. A fifth decimal
// rounds half to even: "0,00015" is 1.5 units and rounds to 2, while "0,00005" is 0.5 and rounds
// to 0. Only a comma separates decimals. Grouping, blanks, a lone sign and non-ASCII digits are
// refused. An exponent may have up to three digits.
void BankAnswerTest::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("units");

    QTest::newRow("four decimals") << "30,1234" << std::optional<qint64>(301234);
    QTest::newRow("nominal") << "100" << std::optional<qint64>(1000000);
    QTest::newRow("large nominal") << "1000000" << std::optional<qint64>(10000000000);
    QTest::newRow("fifth decimal rounds up") << "61,47046" << std::optional<qint64>(614705);
    QTest::newRow("tie to even, down") << "0,00005" << std::optional<qint64>(0);
    QTest::newRow("tie to even, up") << "0,00015" << std::optional<qint64>(2);
    // 7.21103E-05 is 0.721103 of a unit, which rounds to 1.
    QTest::newRow("exponent, negative") << "7,21103E-05" << std::optional<qint64>(1);
    QTest::newRow("exponent, lower case") << "2,22616e-05" << std::optional<qint64>(0);
    QTest::newRow("exponent, exactly half a unit") << "5E-05" << std::optional<qint64>(0);
    QTest::newRow("exponent, above half a unit") << "5,00001E-05" << std::optional<qint64>(1);
    // 1.5E+03 is 1500, that is 1500 × 10000 = 15000000 units.
    QTest::newRow("exponent, positive") << "1,5E+03" << std::optional<qint64>(15000000);
    QTest::newRow("exponent, no sign") << "1,23456E2" << std::optional<qint64>(1234560);
    QTest::newRow("negative") << "-1,5" << std::optional<qint64>(-15000);
    QTest::newRow("decimal point is not the bank's") << "30.1234" << std::optional<qint64>();
    QTest::newRow("grouping") << "1 000,5" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
    QTest::newRow("comma alone") << "," << std::optional<qint64>();
    QTest::newRow("word") << "n/a" << std::optional<qint64>();
    // 1E+20 times 10000 units is far above the largest qint64, so no value is returned.
    QTest::newRow("beyond the range") << "1E+20" << std::optional<qint64>();
    // 9.99999E+14 × 10000 is about 9.99999E+18, above the qint64 maximum of about 9.22E+18, so the
    // parse fails even with an exponent that is otherwise valid.
    QTest::newRow("fifteen digits beyond the range") << "9,99999E+14" << std::optional<qint64>();
    QTest::newRow("plus sign") << "+2,5" << std::optional<qint64>(25000);
    QTest::newRow("leading zeros") << "007,5" << std::optional<qint64>(75000);
    QTest::newRow("exponent, three digits") << "1E-005" << std::optional<qint64>(0);
    // The value would fit, but a four-digit exponent is refused by form alone.
    QTest::newRow("exponent, four digits") << "1E+0001" << std::optional<qint64>();
    QTest::newRow("exponent without digits") << "1E" << std::optional<qint64>();
    QTest::newRow("comma without decimals") << "1," << std::optional<qint64>();
    QTest::newRow("decimals without a whole") << ",5" << std::optional<qint64>();
    QTest::newRow("sign alone") << "-" << std::optional<qint64>();
    QTest::newRow("two signs") << "--1" << std::optional<qint64>();
    QTest::newRow("trailing blank") << "1 " << std::optional<qint64>();
    QTest::newRow("digits of another script") << QString::fromUtf8("\u0661\u0662") << std::optional<qint64>();
}

// Presence is compared first, so value is dereferenced only in rows where a number is expected;
// there units() must match exactly.
void BankAnswerTest::numbers()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, units);
    const std::optional<Currency> value = BankFormat::number(text);
    QCOMPARE(value.has_value(), units.has_value());
    if (units)
        QCOMPARE(value->units(), *units);
}

// Only the bank's form parses: two-digit day, two-digit month and four-digit year, separated by
// dots. A real day written any other way, or a day that does not exist, gives no result.
void BankAnswerTest::days_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("day");

    QTest::newRow("bank form") << "01.03.2010" << QDate(2010, 3, 1);
    QTest::newRow("leap day") << "29.02.2000" << QDate(2000, 2, 29);
    QTest::newRow("no such day") << "30.02.2010" << QDate();
    QTest::newRow("slashes") << "01/03/2010" << QDate();
    QTest::newRow("ISO") << "2010-03-01" << QDate();
    QTest::newRow("short year") << "01.03.10" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letter for a digit") << "0a.03.2010" << QDate();
    QTest::newRow("sign in the year") << "01.03.+010" << QDate();
    QTest::newRow("digits of another script") << QString::fromUtf8("\u0660\u0661.03.2010") << QDate();
    QTest::newRow("one character more") << "01.03.20100" << QDate();
}

void BankAnswerTest::days()
{
    QFETCH(QString, text);
    QFETCH(QDate, day);
    // value_or(QDate()) turns a refused text into an invalid QDate, so those rows compare against
    // QDate().
    QCOMPARE(BankFormat::day(text).value_or(QDate()), day);
}

// requestDay must write day/month/year with slashes whatever the default locale is. The loop sets
// four defaults in turn. The system locale is restored afterwards so later tests do not inherit
// the last one.
void BankAnswerTest::requestDaysIgnoreTheLocale()
{
    for (const char *name : {"ru_RU", "en_US", "de_DE", "C"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        QCOMPARE(BankFormat::requestDay(QDate(2010, 3, 1)), QStringLiteral("01/03/2010"));
        QCOMPARE(BankFormat::requestDay(QDate(2010, 12, 31)), QStringLiteral("31/12/2010"));
    }
    QLocale::setDefault(QLocale::system());
}

void BankAnswerTest::windows1251MatchesTheCodePage()
{
    // Feeds every byte value once, so the decoder's whole table is exercised. A size of 256 shows
    // that each byte yields exactly one QChar.
    QByteArray every(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        every[i] = char(i);
    const QString ours = Windows1251::decode(every);
    QCOMPARE(ours.size(), 256);
    QCOMPARE(ours.at(0xC0), QChar(0x0410));  // А
    QCOMPARE(ours.at(0xFF), QChar(0x044F));  // я
    QCOMPARE(ours.at(0xA8), QChar(0x0401));  // Ё
    QCOMPARE(ours.at(0xB9), QChar(0x2116));  // №
    QCOMPARE(ours.at(0x88), QChar(0x20AC));  // €
    QCOMPARE(ours.at(0x41), QChar(u'A'));
    // Where Qt can decode the code page itself (built with ICU), both agree byte by byte.
    QStringDecoder system("windows-1251");
    // QStringDecoder is invalid when this Qt has no such codec; then the test is skipped after the
    // sample checks above.
    if (!system.isValid())
        QSKIP("This Qt cannot decode windows-1251 itself; the table is checked by its samples above");
    const QString theirs = system.decode(every);
    // Compares position by position, so a mismatch report names the exact byte in hexadecimal.
    for (int i = 0; i < 256; ++i) {
        if (i != 0x98) // unassigned; decoders differ in what they put there
            QVERIFY2(ours.at(i) == theirs.at(i), qPrintable(QStringLiteral("byte %1").arg(i, 2, 16)));
    }
}

// DecodeXmlBytes takes the encoding from the XML declaration. Double or single quotes, any letter
// case of the name and a space before "?>" are all accepted. Without a declaration it reads UTF-8,
// and a UTF-8 byte-order mark is passed over.
void BankAnswerTest::declaredEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QByteArray ruble = "\xD0\xF3\xE1\xEB\xFC"; // "Рубль" in windows-1251
    QTest::newRow("windows-1251") << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><a>" + ruble + "</a>")
                                  << QStringLiteral("Рубль");
    QTest::newRow("windows-1251, space before ?>")
        << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\" ?><a>" + ruble + "</a>") << QStringLiteral("Рубль");
    QTest::newRow("upper case name") << QByteArray("<?xml version='1.0' encoding='WINDOWS-1251'?><a>" + ruble + "</a>")
                                     << QStringLiteral("Рубль");
    QTest::newRow("utf-8") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?><a>Рубль</a>") << QStringLiteral("Рубль");
    QTest::newRow("none: UTF-8") << QByteArray("<a>Рубль</a>") << QStringLiteral("Рубль");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF<a>Рубль</a>") << QStringLiteral("Рубль");
}

void BankAnswerTest::declaredEncodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Uses contains rather than equality, so the declaration and tags around the word do not
    // affect the check.
    QVERIFY(DecodeXmlBytes(bytes).contains(text));
}

// Each sample is a saved answer read through BankServer::sample. Records come back in document
// order, with their texts exactly as written. A range with no days gives an empty list, not an
// error.
void BankAnswerTest::savedAnswers_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QStringList>("records");

    QTest::newRow("one line") << "dynamic_1.xml" << QStringList{"26.10.2021|1|10,9908", "27.10.2021|1|10,8993"};
    QTest::newRow("no declaration, indented")
        << "dynamic_3.xml"
        << QStringList{"02.03.2001|1|28,6200", "03.03.2001|1|28,6500", "06.03.2001|1|28,6600", "07.03.2001|1|28,6300",
                       "08.03.2001|1|28,6200", "12.03.2001|1|28,6200", "13.03.2001|1|28,6700", "14.03.2001|1|28,6500"};
    QTest::newRow("tabs, space before ?>") << "dynamic_4.xml" << QStringList{"01.12.2017|1|58,5814", "02.12.2017|1|58,5182"};
    QTest::newRow("nominal 100") << "dynamic_6.xml" << QStringList{"01.09.2018|100|61,4704", "04.09.2018|100|61,0172"};
    QTest::newRow("empty range") << "dynamic_7_empty.xml" << QStringList{};
}

void BankAnswerTest::savedAnswers()
{
    QFETCH(QString, sample);
    QFETCH(QStringList, records);
    // Every record that records() returns must also convert to a valid day, which ties the reader
    // and the converter together on real answers.
    const Records read = BankAnswer::records(BankServer::sample(sample));
    QCOMPARE(flat(read), records);
    for (const BankAnswer::Record &record : read)
        QVERIFY(BankAnswer::convert(record).day.isValid());
}

// records() throws TessaranError for anything that is not a list of rates. The message gives the
// reason and, where there is readable text, quotes it with the tags removed. For example, the
// heading and the paragraph below it are joined by one space.
void BankAnswerTest::answersThatAreNotRates_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("error answer, utf-8")
        << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\" ?><ValCurs>Error in parameters</ValCurs>")
        << QStringList{"The bank refused the request: Error in parameters"};
    QTest::newRow("HTML of a traffic filter")
        << QByteArray("<!DOCTYPE html>\n<html><head><title>DDoS-Guard</title><script>var a = 1 < 2;</script></head>"
                      "<body><h1>Checking your browser before accessing cbr.ru</h1><p>This process is automatic.</p>"
                      "</body></html>")
        << QStringList{"not a list of rates", "\"Checking your browser before accessing cbr.ru This process is automatic.\""};
    QTest::newRow("well-formed XHTML") << QByteArray("<html><body><p>Service unavailable</p></body></html>")
                                       << QStringList{"root element is <html>", "\"Service unavailable\""};
    // The answer stops inside a record, so the XML is not well-formed and is reported as "not XML"
    // rather than as an incomplete list.
    QTest::newRow("cut short") << QByteArray("<ValCurs ID=\"R01235\"><Record Date=\"02.03.2001\"><Nominal>1</Nominal>")
                               << QStringList{"not XML"};
    QTest::newRow("plain text") << QByteArray("Too many requests, please wait") << QStringList{"not XML", "\"Too many requests, please wait\""};
    QTest::newRow("empty") << QByteArray() << QStringList{"(an empty answer)"};
    // A declared encoding that cannot be decoded is named in the message.
    QTest::newRow("unknown encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"x-unheard-of\"?><ValCurs/>")
                                      << QStringList{"x-unheard-of"};
}

void BankAnswerTest::answersThatAreNotRates()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    // The returned list is discarded; only whether records() throws, and what it says, is checked.
    const QString message = failureOf([&] { BankAnswer::records(body); });
    QVERIFY2(!message.isEmpty(), "the answer must be refused");
    for (const QString &part : expected)
        QVERIFY2(message.contains(part), qPrintable(message));
}

// convert refuses a record whose value, nominal or day does not parse. The message names the
// record by its day text as written, or as an unnamed day when that text is empty, then the
// failing field with its text quoted.
void BankAnswerTest::recordsThatDoNotConvert_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("nominal");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("value with a point") << "02.03.2001" << "1" << "28.62" << "record of 02.03.2001 does not convert: Value \"28.62\"";
    QTest::newRow("empty value") << "02.03.2001" << "1" << "" << "record of 02.03.2001 does not convert: Value \"\"";
    // "0" parses as a number, but a nominal of zero is still refused.
    QTest::newRow("zero nominal") << "02.03.2001" << "0" << "28,62" << "Nominal \"0\"";
    QTest::newRow("day in another form") << "2001-03-02" << "1" << "28,62" << "record of 2001-03-02 does not convert: the day";
    QTest::newRow("no day") << "" << "1" << "28,62" << "record of an unnamed day";
}

void BankAnswerTest::recordsThatDoNotConvert()
{
    QFETCH(QString, date);
    QFETCH(QString, nominal);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // Builds the record from the three row texts in its field order; the fourth field is left as a
    // null string.
    const QString message = failureOf([&] { BankAnswer::convert({date, nominal, value, QString()}); });
    QVERIFY2(message.contains(expected), qPrintable(message));
}

// Creates a core application without GUI before running the tests.
QTEST_GUILESS_MAIN(BankAnswerTest)
#include "tst_BankAnswer.moc"
