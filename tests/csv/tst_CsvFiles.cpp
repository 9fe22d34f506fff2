// CSV files as people and programs write them: reading, recognising the form, writing.
#include "csv/CsvDetection.h"
#include "csv/CsvFormat.h"
#include "csv/CsvTable.h"
#include "csv/CsvText.h"
#include "csv/CsvWriter.h"
#include "platform/TessaranError.h"

#include <QtTest>

// Each test slot has a matching _data slot that fills a QtTest table, and QtTest runs the slot
// once for each row; every row's name says which real-world case it covers.
class CsvFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void realFilesAreRecognisedAndRead_data();
    void realFilesAreRecognisedAndRead();
    void brokenQuotesNameTheirLine_data();
    void brokenQuotesNameTheirLine();
    void encodings_data();
    void encodings();
    void windows1251IsRefusedNamingTheLine();
    void numbersAsPeopleWriteThem_data();
    void numbersAsPeopleWriteThem();
    void daysAsPeopleWriteThem_data();
    void daysAsPeopleWriteThem();
    void theTwoForms_data();
    void theTwoForms();
    void fieldsAreQuotedWhereNeeded_data();
    void fieldsAreQuotedWhereNeeded();
    void writtenFieldsReadBack();
};

void CsvFilesTest::realFilesAreRecognisedAndRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<bool>("header");
    // The number is the line of the text on which the record begins, counting from 1, so a field
    // that holds a line break makes the next record's number jump by more than one.
    QTest::addColumn<QList<int>>("lines");          // the line each record starts on
    QTest::addColumn<QStringList>("lastRecord");

    // A plain file for programs: comma between fields, a decimal point, ISO days, a header and LF
    // line ends; it is recognised the same way under a Russian locale.
    QTest::newRow("for programs, LF") << QByteArray("Date,Value\n2010-03-01,30.1234\n2010-03-02,30.5\n") << "ru_RU"
                                      << "," << "." << "yyyy-MM-dd" << true << QList<int>{1, 2, 3}
                                      << QStringList{"2010-03-02", "30.5"};
    // The byte-order mark and the CRLF line ends must not change the form that is recognised, and
    // they must not change the record line numbers either.
    QTest::newRow("byte-order mark and CRLF")
        << QByteArray("\xEF\xBB\xBF" "Date,Value\r\n2010-03-01,30.1234\r\n2010-03-02,30.5\r\n") << "en_US" << ","
        << "." << "yyyy-MM-dd" << true << QList<int>{1, 2, 3} << QStringList{"2010-03-02", "30.5"};
    // A Russian spreadsheet's "CSV UTF-8": ";" between fields, decimal commas, grouped
    // thousands with a no-break space, a byte-order mark, CRLF.
    QTest::newRow("Russian spreadsheet")
        << QByteArray("\xEF\xBB\xBF\xD0\x94\xD0\xB0\xD1\x82\xD0\xB0;\xD0\x97\xD0\xBD\xD0\xB0\xD1\x87\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5\r\n"
                      "01.03.2010;30,1234\r\n02.03.2010;1\xC2\xA0" "234,5\r\n03.03.2010;30\r\n")
        << "ru_RU" << ";" << "," << "dd.MM.yyyy" << true << QList<int>{1, 2, 3, 4} << QStringList{"03.03.2010", "30"};
    // The form is taken from the values rather than from the locale: an en_US user still gets ";"
    // and a decimal comma here, and with no header both lines are records.
    QTest::newRow("the same read by an English user")
        << QByteArray("01.03.2010;30,1234\r\n02.03.2010;30,5\r\n") << "en_US" << ";" << "," << "dd.MM.yyyy" << false
        << QList<int>{1, 2} << QStringList{"02.03.2010", "30,5"};
    QTest::newRow("quoted separators, quotes and a line break")
        << QByteArray("Date,Value,Note\n2010-03-01,30.1,\"he said \"\"sell\"\", then left\"\n"
                      "2010-03-02,30.2,\"two\nlines\"\n2010-03-03,30.3,plain\n")
        << "ru_RU" << "," << "." << "yyyy-MM-dd" << true << QList<int>{1, 2, 3, 5}
        << QStringList{"2010-03-03", "30.3", "plain"};
    QTest::newRow("empty last lines") << QByteArray("Date;Value\n01.03.2010;30,1\n\n\n") << "ru_RU" << ";" << ","
                                      << "dd.MM.yyyy" << true << QList<int>{1, 2} << QStringList{"01.03.2010", "30,1"};
    // With no day above 12 to settle it, the order is the user's: en_US puts the month first, so
    // "3/12/2010" is read as 12 March.
    QTest::newRow("no header, the user's month first")
        << QByteArray("3/1/2010,30.1\n3/12/2010,30.2\n") << "en_US" << "," << "." << "M/d/yyyy" << false
        << QList<int>{1, 2} << QStringList{"3/12/2010", "30.2"};
    // 15 cannot be a month, so the day comes first even under en_US, and the two-digit form
    // "dd/MM/yyyy" is expected.
    QTest::newRow("a day above 12 tells the day comes first")
        << QByteArray("03/01/2010,1\n15/03/2010,2\n") << "en_US" << "," << "." << "dd/MM/yyyy" << false
        << QList<int>{1, 2} << QStringList{"15/03/2010", "2"};
    // The numbers in this file are unambiguous, so the decimal point is "." even under de_DE,
    // whose own decimal sign is a comma.
    QTest::newRow("tabs") << QByteArray("Day\tRate\tNominal\n2010-03-01\t0.3\t100\n") << "de_DE" << "\t" << "."
                          << "yyyy-MM-dd" << true << QList<int>{1, 2} << QStringList{"2010-03-01", "0.3", "100"};
    // The euro bank's history: a comma after every line's last field, "N/A" for no rate.
    QTest::newRow("euro bank history") << QByteArray("Date,USD,JPY,RUB,\n2022-03-02,1.1106,128.08,N/A,\n"
                                                     "2022-03-01,1.1162,128.6,117.201,\n")
                                       << "ru_RU" << "," << "." << "yyyy-MM-dd" << true << QList<int>{1, 2, 3}
                                       << QStringList{"2022-03-01", "1.1162", "128.6", "117.201", ""};
}

// The row's bytes are decoded, the form is recognised under the row's locale, and the text is
// split with the recognised separator; every check then runs against the result of that chain.
void CsvFilesTest::realFilesAreRecognisedAndRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QFETCH(QString, decimalPoint);
    QFETCH(QString, dateFormat);
    QFETCH(bool, header);
    QFETCH(QList<int>, lines);
    QFETCH(QStringList, lastRecord);

    const QString text = CsvText::decode(file);
    const CsvLayout layout = CsvDetection::detect(text, QLocale(locale));
    QCOMPARE(QString(layout.format.separator), separator);
    QCOMPARE(QString(layout.format.decimalPoint), decimalPoint);
    QCOMPARE(layout.format.dateFormat, dateFormat);
    QCOMPARE(layout.header, header);

    // The split uses the detected separator rather than the expected one, so a wrong detection
    // shows up in the record lines and fields as well.
    const QList<CsvTable::Record> records = CsvTable::records(text, layout.format.separator);
    QList<int> recordLines;
    for (const CsvTable::Record &record : records)
        recordLines << record.line;
    QCOMPARE(recordLines, lines);
    // In the euro bank row the trailing comma gives an empty last field, so that record has five
    // fields, not four.
    QCOMPARE(records.last().fields, lastRecord);
    // No byte-order mark reaches the first field.
    QVERIFY(!records.first().fields.first().startsWith(QChar(0xFEFF)));
    // Every value of the last record reads in the recognised form.
    QVERIFY(layout.format.readDay(lastRecord.first()).isValid());
    // Only the second field of the last record is read as a number; in the euro bank row that
    // field is "1.1162", not the "N/A" of the row before it.
    Currency amount;
    QVERIFY(layout.format.readNumber(lastRecord.at(1), amount));
}

void CsvFilesTest::brokenQuotesNameTheirLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    // The error names the line where the bad record begins, counted as in the record line numbers.
    QTest::newRow("quote inside a field") << "a,b\nc,d\"e\n" << "line 2 is not CSV: a quote stands inside a field";
    QTest::newRow("text after a quoted field") << "a,\"b\"c\n" << "line 1 is not CSV: a quote stands inside a field";
    QTest::newRow("quoted field never ends") << "a,b\nc,\"d\ne\nf\n" << "line 2 is not CSV: a quoted field does not end";
}

void CsvFilesTest::brokenQuotesNameTheirLine()
{
    QFETCH(QString, text);
    QFETCH(QString, error);
    try {
        // The separator is left to its default here; the rows expect these texts to fail when
        // split that way.
        CsvTable::records(text);
        QFAIL("the text was read");
    } catch (const TessaranError &e) {
        QCOMPARE(e.message(), error);
    }
}

void CsvFilesTest::encodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    const QString russian = QStringLiteral("Дата;Курс\r\n");
    QTest::newRow("UTF-8") << russian.toUtf8() << russian;
    QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + russian.toUtf8() << russian;
    // UTF-16 is built by hand: the FF FE mark, then each character's low byte and then its high
    // byte. Splitting each character into two bytes is enough here because every character in the
    // sample fits in one 16-bit unit.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : russian)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QTest::newRow("UTF-16 little-endian with byte-order mark") << utf16 << russian;
}

void CsvFilesTest::encodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QCOMPARE(CsvText::decode(file), text);
}

void CsvFilesTest::windows1251IsRefusedNamingTheLine()
{
    // "Дата;Курс" and a rate in windows-1251, as an older spreadsheet saves "CSV".
    const QByteArray file("01.03.2010;30,1\r\n\xC4\xE0\xF2\xE0;\xCA\xF3\xF0\xF1\r\n");
    try {
        CsvText::decode(file);
        QFAIL("a windows-1251 file was read");
    } catch (const TessaranError &e) {
        QCOMPARE(e.message(), QStringLiteral("The file is not UTF-8 text: line 2 holds bytes that are not UTF-8 (a file "
                                             "saved in a code page such as windows-1251?). Save it as CSV in UTF-8 "
                                             "and import it again."));
    }
}

void CsvFilesTest::numbersAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    // Amounts are whole units of one ten-thousandth: "30,1234" is 301234 units, and "100" is
    // 1000000.
    QTest::addColumn<qint64>("units");

    QTest::newRow("comma") << "," << "30,1234" << true << qint64(301234);
    // The grouped thousands are dropped: 1234.5 becomes 12345000 units.
    QTest::newRow("no-break space groups") << "," << QString::fromUtf8("1\u00A0234,5") << true << qint64(12345000);
    QTest::newRow("narrow no-break space groups") << "," << QString::fromUtf8("1\u202F234,5") << true << qint64(12345000);
    // With a decimal comma, points are accepted as thousands groups: 1234567.5 becomes 12345675000
    // units.
    QTest::newRow("point groups under a decimal comma") << "," << "1.234.567,5" << true << qint64(12345675000);
    QTest::newRow("comma groups under a decimal point") << "." << "1,234.5" << true << qint64(12345000);
    QTest::newRow("negative") << "," << "-0,5" << true << qint64(-5000);
    QTest::newRow("whole") << "." << "100" << true << qint64(1000000);
    // 1.23445 is 12344.5 units, and the half rounds to the even 12344 rather than up to 12345.
    QTest::newRow("fifth decimal rounds half to even") << "." << "1.23445" << true << qint64(12344);
    // Under a decimal point, a comma followed by two digits is refused: it is read neither as a
    // thousands group nor as the decimal sign.
    QTest::newRow("the other separator as decimal point") << "." << "30,12" << false << qint64(0);
    QTest::newRow("a point under a decimal comma") << "," << "30.12" << false << qint64(0);
    QTest::newRow("no rate") << "." << "N/A" << false << qint64(0);
    // An empty field is refused rather than read as zero, so an empty cell and "N/A" are treated
    // alike.
    QTest::newRow("empty") << "." << "" << false << qint64(0);
}

void CsvFilesTest::numbersAsPeopleWriteThem()
{
    QFETCH(QString, decimalPoint);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(qint64, units);
    CsvFormat format;
    // Only the first character of the column's text sets the decimal sign; each row gives exactly
    // one character.
    format.decimalPoint = decimalPoint.front();
    Currency amount;
    QCOMPARE(format.readNumber(text, amount), read);
    if (read)
        QCOMPARE(amount.units(), units);
}

void CsvFilesTest::daysAsPeopleWriteThem_data()
{
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("text");
    // An invalid QDate means that readDay must refuse the text.
    QTest::addColumn<QDate>("day");   // invalid: refused

    QTest::newRow("ISO") << "yyyy-MM-dd" << "2010-03-01" << QDate(2010, 3, 1);
    // Fields may have one digit even where the format says two, but a three-digit day is refused.
    QTest::newRow("ISO, one-digit month and day") << "yyyy-MM-dd" << "2010-3-1" << QDate(2010, 3, 1);
    QTest::newRow("Russian") << "dd.MM.yyyy" << "01.03.2010" << QDate(2010, 3, 1);
    QTest::newRow("Russian, one-digit day and month") << "dd.MM.yyyy" << "1.3.2010" << QDate(2010, 3, 1);
    // Blanks around the day are trimmed before it is read, while text after the day makes the
    // whole field fail.
    QTest::newRow("blanks around") << "dd.MM.yyyy" << " 01.03.2010\t" << QDate(2010, 3, 1);
    QTest::newRow("American") << "M/d/yyyy" << "3/12/2010" << QDate(2010, 3, 12);
    QTest::newRow("American, two-digit month") << "M/d/yyyy" << "03/12/2010" << QDate(2010, 3, 12);
    QTest::newRow("no separators") << "yyyyMMdd" << "20100301" << QDate(2010, 3, 1);
    QTest::newRow("no such day") << "dd.MM.yyyy" << "31.02.2010" << QDate();
    QTest::newRow("month thirteen") << "yyyy-MM-dd" << "2010-13-01" << QDate();
    QTest::newRow("another separator") << "dd.MM.yyyy" << "01/03/2010" << QDate();
    QTest::newRow("text after the day") << "dd.MM.yyyy" << "01.03.2010x" << QDate();
    QTest::newRow("three-digit day") << "dd.MM.yyyy" << "001.03.2010" << QDate();
    QTest::newRow("empty") << "yyyy-MM-dd" << "" << QDate();
    QTest::newRow("a month's name") << "dd MMM yyyy" << "01 Mar 2010" << QDate(2010, 3, 1);
}

void CsvFilesTest::daysAsPeopleWriteThem()
{
    QFETCH(QString, dateFormat);
    QFETCH(QString, text);
    QFETCH(QDate, day);
    CsvFormat format;
    format.dateFormat = dateFormat;
    QCOMPARE(format.readDay(text), day);
}

void CsvFilesTest::theTwoForms_data()
{
    // The empty row picks CsvFormat::forPrograms(); every other row picks the spreadsheet form for
    // its locale.
    QTest::addColumn<QString>("locale");   // empty: for programs
    QTest::addColumn<QByteArray>("written");

    const QByteArray bom("\xEF\xBB\xBF");
    // The program form has no byte-order mark, uses "," with a decimal point and ISO days, and
    // writes 12345000 units as "1234.5" with no thousands groups.
    QTest::newRow("for programs") << QString() << QByteArray("Date,Value\r\n2010-03-01,1234.5\r\n");
    // The spreadsheet forms start with a byte-order mark; ru_RU and de_DE write the same bytes.
    QTest::newRow("Russian spreadsheet") << "ru_RU" << bom + QByteArray("Date;Value\r\n01.03.2010;1234,5\r\n");
    QTest::newRow("German spreadsheet") << "de_DE" << bom + QByteArray("Date;Value\r\n01.03.2010;1234,5\r\n");
    QTest::newRow("American spreadsheet") << "en_US" << bom + QByteArray("Date,Value\r\n3/1/2010,1234.5\r\n");
}

void CsvFilesTest::theTwoForms()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, written);
    // One header line and one data line are written, the day and the amount going through
    // cellText, and then they are encoded in the chosen form.
    const CsvFormat format = locale.isEmpty() ? CsvFormat::forPrograms() : CsvFormat::forSpreadsheet(QLocale(locale));
    const QString text = CsvWriter::line({"Date", "Value"}, format.separator)
                         + CsvWriter::line({format.cellText(QDate(2010, 3, 1)),
                                            format.cellText(QVariant::fromValue(Currency::fromUnits(12345000)))},
                                           format.separator);
    QCOMPARE(format.encode(text), written);

    // What one form writes, the same form reads back, and the detection recognises it.
    const QString read = CsvText::decode(written);
    // The program form is read back under QLocale::c(), so the detection sees no user locale to
    // lean on.
    const CsvLayout layout = CsvDetection::detect(read, locale.isEmpty() ? QLocale::c() : QLocale(locale));
    QCOMPARE(layout.format.separator, format.separator);
    QCOMPARE(layout.format.decimalPoint, format.decimalPoint);
    QCOMPARE(layout.format.dateFormat, format.dateFormat);
    QVERIFY(layout.header);
    const QStringList values = CsvTable::records(read, format.separator).last().fields;
    QCOMPARE(format.readDay(values.at(0)), QDate(2010, 3, 1));
    Currency amount;
    QVERIFY(format.readNumber(values.at(1), amount));
    // The exact unit count must come back, so nothing written by cellText is rounded or grouped in
    // a way readNumber cannot undo.
    QCOMPARE(amount, Currency::fromUnits(12345000));
}

void CsvFilesTest::fieldsAreQuotedWhereNeeded_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written");

    // A field is quoted only when it must be: when it holds the separator, a quote or a line
    // break, or has a blank at its edge.
    QTest::newRow("plain") << "Euro" << "," << "Euro";
    QTest::newRow("the separator") << "Standard, reduced" << "," << "\"Standard, reduced\"";
    // A comma needs no quotes when ";" is the separator, which keeps decimal commas bare in
    // spreadsheet files.
    QTest::newRow("a comma under semicolons") << "30,5" << ";" << "30,5";
    QTest::newRow("a semicolon under semicolons") << "a;b" << ";" << "\"a;b\"";
    // Each quote inside the field is doubled, and the whole field is then wrapped in quotes.
    QTest::newRow("quotes") << "the \"new\" rate" << "," << "\"the \"\"new\"\" rate\"";
    QTest::newRow("line break") << "two\nlines" << "," << "\"two\nlines\"";
    QTest::newRow("edge blanks") << " padded" << "," << "\" padded\"";
    // An empty field is written as nothing at all, not as a pair of quotes.
    QTest::newRow("empty") << "" << "," << "";
}

void CsvFilesTest::fieldsAreQuotedWhereNeeded()
{
    QFETCH(QString, field);
    QFETCH(QString, separator);
    QFETCH(QString, written);
    QCOMPARE(CsvWriter::field(field, separator.front()), written);
}

// A round trip: rows written with CsvWriter::line must split back into the same fields for each of
// the three separators.
void CsvFilesTest::writtenFieldsReadBack()
{
    const QList<QStringList> rows{{"Country", "Note"},
                                  {"Côte d'Ivoire", "\"quoted\", with; all\r\nkinds"},
                                  {"", " edge "},
                                  {"Россия", "Российский рубль"}};
    for (const QChar separator : {QLatin1Char(','), QLatin1Char(';'), QLatin1Char('\t')}) {
        QString text;
        for (const QStringList &row : rows)
            text += CsvWriter::line(row, separator);
        QList<QStringList> read;
        for (const CsvTable::Record &record : CsvTable::records(text, separator))
            read << record.fields;
        QCOMPARE(read, rows);
    }
}

QTEST_GUILESS_MAIN(CsvFilesTest)
#include "tst_CsvFiles.moc"
