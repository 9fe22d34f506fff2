// Every member of the automation interface called through a real session bus: the
// bus activates the registered program, which serves the answers of its store
// under a Russian locale. The test process is only a client.
#include "platform/OleDate.h"
#include "tests/support/PrivateSessionBus.h"
#include "automation/InterfaceTable.h"

#include <QDBusError>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The ID FixtureSql gives to Russia; the VAT, wage, inflation and refinancing rows of Russia refer
// to it.
const QString Russia = QStringLiteral("{00000000-0000-0000-0000-000000000001}");

// Known reference data in place of the shipped catalogue, written through the
// automation interface itself. Table order is the primary key order.
const QString FixtureSql = QStringLiteral(
    "DELETE FROM tblcurrency; DELETE FROM tblexchangerate; DELETE FROM tblfederalfundsrate;"
    "DELETE FROM tblinflationindex; DELETE FROM tblminimumwage; DELETE FROM tblvat;"
    "INSERT INTO tblcurrency (ID, CountryName_International, Currency_International, CurrencyShrt_International,"
    " LetterCode, NumericCode, Currency_National, CurrencyShrt_National) VALUES"
    " ('{00000000-0000-0000-0000-000000000001}', 'Russia', 'Russian Ruble', 'Ruble', 'RUB', 643,"
    "  'Российский рубль', 'руб.'),"
    " ('{00000000-0000-0000-0000-000000000002}', 'United States', 'US Dollar', 'Dollar', 'USD', 840, NULL, NULL),"
    " ('{00000000-0000-0000-0000-000000000003}', 'Czech Republic', 'Czech Koruna', 'Koruna', 'CZK', 203, NULL, NULL),"
    " ('{00000000-0000-0000-0000-000000000004}', 'Germany', 'Euro', 'Euro', 'EUR', 978, NULL, NULL),"
    " ('{00000000-0000-0000-0000-000000000005}', 'France', 'Euro', 'Euro', 'EUR', 978, NULL, NULL),"
    " ('{00000000-0000-0000-0000-000000000006}', 'Antarctica', NULL, NULL, NULL, 0, NULL, NULL);"
    "INSERT INTO tblexchangerate (id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source) VALUES"
    " ('{00000000-0000-0000-0001-000000000001}', 643, 840, 30.1234, 1, '2010-05-28', 'manual'),"
    " ('{00000000-0000-0000-0001-000000000002}', 643, 840, 3, 7, '2010-06-01', 'manual'),"
    " ('{00000000-0000-0000-0001-000000000003}', 840, 643, 0.0332, 1, '2010-05-28', 'manual');"
    "INSERT INTO tblfederalfundsrate (id, mvalue, DayDate, RefCountry, Source) VALUES"
    " ('{00000000-0000-0000-0002-000000000001}', 8, '2010-06-01', '{00000000-0000-0000-0000-000000000001}', 'manual'),"
    " ('{00000000-0000-0000-0002-000000000002}', 7.75, '2010-06-15', '{00000000-0000-0000-0000-000000000001}', 'manual'),"
    " ('{00000000-0000-0000-0002-000000000003}', 0.25, '2010-01-01', '{00000000-0000-0000-0000-000000000002}', 'manual');"
    "INSERT INTO tblinflationindex (id, mvalue, DayDate, RefCountry, Source) VALUES"
    " ('{00000000-0000-0000-0003-000000000001}', 8.8, '2010-01-01', '{00000000-0000-0000-0000-000000000001}', 'manual'),"
    " ('{00000000-0000-0000-0003-000000000002}', 13.3, '2009-01-01', '{00000000-0000-0000-0000-000000000001}', 'manual');"
    "INSERT INTO tblminimumwage (id, RefCountry, DayDate, mValue, mValueInDay, Source) VALUES"
    " ('{00000000-0000-0000-0004-000000000001}', '{00000000-0000-0000-0000-000000000001}', '2010-01-01', 4611, 27.5, 'manual'),"
    " ('{00000000-0000-0000-0004-000000000002}', '{00000000-0000-0000-0000-000000000001}', '2009-01-01', 4330, 26, 'manual');"
    "INSERT INTO tblvat (id, mvalue, Description, RefCountry, Source) VALUES"
    " ('{00000000-0000-0000-0005-000000000001}', 18, 'general', '{00000000-0000-0000-0000-000000000001}', 'manual'),"
    " ('{00000000-0000-0000-0005-000000000002}', 10, 'food', '{00000000-0000-0000-0000-000000000001}', 'manual');");

// Turns a local day and hour into the double that GetExchangeRateByDate and
// GetExchangeRatesByDates take, as OleDate::fromDateTime computes it.
double serial(int year, int month, int day, int hour = 0)
{
    return OleDate::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, 0)));
}

// Sends the dates as a list of doubles, which travels as the D-Bus array ad, and blocks up to
// 60000 ms; the returned message is either the reply or the error.
QDBusMessage ratesByDates(QDBusConnection &client, const QString &incur, const QString &outcur, const QList<double> &dates)
{
    QDBusMessage call = QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                                       InterfaceTable::UpdatesInterfaceName,
                                                       InterfaceTable::GetExchangeRatesByDatesName);
    call << incur << outcur << QVariant::fromValue(dates);
    return client.call(call, QDBus::Block, 60000);
}

} // namespace

// The fixture is written once in initTestCase. refenceExecSqlRunsAndReturnsItsInput changes
// Russia's short national name and puts it back, so the other functions read the fixture as
// written.
class AutomationBusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void answers_data();
    void answers();
    void failures_data();
    void failures();
    void refenceExecSqlRunsAndReturnsItsInput_data();
    void refenceExecSqlRunsAndReturnsItsInput();
    void introspectionShowsBothInterfacesWithDispatchIds();
    void manyDaysAreAnsweredAsOneDayIs_data();
    void manyDaysAreAnsweredAsOneDayIs();
    void manyDaysBeyondTheLimitAreRefused();

private:
    std::unique_ptr<ProgramCopy> m_program;
    std::unique_ptr<PrivateSessionBus> m_bus;
    QDBusConnection m_client{QString()};
};

void AutomationBusTest::initTestCase()
{
    m_program = std::make_unique<ProgramCopy>();
    QVERIFY2(m_program->isValid(), "TESSARAN_PROGRAM_DIR must name the built program folder");
    // The fixture goes in through the bus itself: the members must see what a
    // client's script wrote, the country list included.
    m_bus = std::make_unique<PrivateSessionBus>(*m_program, 60000);
    QVERIFY2(m_bus->start(), qPrintable(m_bus->errorString()));
    m_client = m_bus->connectClient();
    // The script clears all six tables before inserting, so only the fixture rows remain. If the
    // script fails, no test function runs.
    const QDBusMessage reply = PrivateSessionBus::call(m_client, QStringLiteral("RefenceExecSql"), {FixtureSql});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
}

void AutomationBusTest::cleanupTestCase()
{
    // The client leaves before the bus is torn down.
    m_bus->disconnectClient(m_client);
    m_bus.reset();
}

void AutomationBusTest::answers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("answer");

    // EUR appears in two rows but once in the list, and Antarctica, which has no letter code, not
    // at all; the order follows the codes CZK, EUR, RUB, USD.
    QTest::newRow("currency list: one entry per letter code, in code order")
        << "GetCurrencyList" << QVariantList{} << "Czech Koruna,Euro,Russian Ruble,US Dollar";
    // All six rows in table order, each after a ';', with spaces turned into underscores, so
    // "United States" becomes United_States.
    QTest::newRow("country list: every country, blanks as underscores")
        << "GetCountryList" << QVariantList{} << ";Russia;United_States;Czech_Republic;Germany;France;Antarctica";
    // The numeric codes follow the letter-code order: CZK 203, EUR 978, RUB 643, USD 840.
    QTest::newRow("currency list by the client's field")
        << "GetCurrencyListByField" << QVariantList{"NumericCode"} << "203,978,643,840";
    // Russia's two VAT rows, 10 and 18, are joined with ':'; a country without rows gives an empty
    // string.
    QTest::newRow("VAT values in ascending order") << "GetNDSListByCountry" << QVariantList{"Russia"} << "10:18";
    QTest::newRow("VAT of a country without rates") << "GetNDSListByCountry" << QVariantList{"Czech Republic"} << "";
    // Entries are joined with '|' and their fields with '&'; numbers use the decimal comma, so
    // 27.5 becomes 27,5.
    QTest::newRow("minimum wage, earliest first") << "GetMinimumWageListByCountry" << QVariantList{"Russia"}
                                                  << "01.01.2009&4330&26|01.01.2010&4611&27,5";
    QTest::newRow("inflation index, earliest first")
        << "GetInflationIndexByCountry" << QVariantList{"Russia"} << "01.01.2009&13,3|01.01.2010&8,8";
    QTest::newRow("refinancing rate, latest first")
        << "GetFederalFundsRateByCountry" << QVariantList{"Russia"} << "15.06.2010&7,75|01.06.2010&8";
    QTest::newRow("refinancing rate of another country")
        << "GetFederalFundsRateByCountry" << QVariantList{"United States"} << "01.01.2010&0,25";
    // The second rate stores 3 units against 7, so its value is 3 / 7 = 0.428571…, shown to four
    // decimals as 0,4286.
    QTest::newRow("rate history of a pair")
        << "GetExchangeRateList" << QVariantList{"RUB", "USD"} << ";28.05.2010=30,1234;01.06.2010=0,4286";
    // Only the row stored from 840 to 643 is shown; the rates of the other direction are not
    // inverted into this list.
    QTest::newRow("rate history of the reverse pair")
        << "GetExchangeRateList" << QVariantList{"USD", "RUB"} << ";28.05.2010=0,0332";
    // A pair without rows still answers with the leading ';'.
    QTest::newRow("rate history of a pair without rates")
        << "GetExchangeRateList" << QVariantList{"EUR", "USD"} << ";";
    QTest::newRow("letter code by a national name")
        << "GetLetterCodeBySpecName" << QVariantList{"Currency_National", "Российский рубль"} << "RUB";
    QTest::newRow("letter code of an unknown name")
        << "GetLetterCodeBySpecName" << QVariantList{"LetterCode", "XYZ"} << "";
    QTest::newRow("letter code: a quote in the name stays text")
        << "GetLetterCodeBySpecName" << QVariantList{"LetterCode", "RUB\" OR \"1\"=\"1"} << "";
    // C: marks a rate stored for exactly that moment; midnight of 28.05.2010 matches the stored
    // day.
    QTest::newRow("rate at midnight of a stored day")
        << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", serial(2010, 5, 28)} << "C:30,1234";
    // At 15:00 the same day is no longer an exact match: N: gives the latest earlier stored day
    // with its rate.
    QTest::newRow("rate at 15:00 of a stored day")
        << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", serial(2010, 5, 28, 15)} << "N:28.05.2010=30,1234";
    // 31.05.2010 has no row, so the rate of 28.05.2010, the latest earlier day, is given.
    QTest::newRow("rate of a day without a rate")
        << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", serial(2010, 5, 31)} << "N:28.05.2010=30,1234";
    // Currencies may be named by their national or international name; 01.06.2010 matches exactly
    // and gives 3 / 7.
    QTest::newRow("rate of 3 per 7 units, currencies by their names")
        << "GetExchangeRateByDate" << QVariantList{"Российский рубль", "US Dollar", serial(2010, 6, 1)} << "C:0,4286";
    // 23:00 on 27.05.2010 lies before every stored day of the pair, which gives F3; F1 and F2 mark
    // an unknown first and an unknown second currency.
    QTest::newRow("rate before the first stored day")
        << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", serial(2010, 5, 27, 23)} << "F3";
    QTest::newRow("rate of an unknown first currency")
        << "GetExchangeRateByDate" << QVariantList{"XYZ", "USD", serial(2010, 6, 1)} << "F1";
    QTest::newRow("rate of an unknown second currency")
        << "GetExchangeRateByDate" << QVariantList{"RUB", "XYZ", serial(2010, 6, 1)} << "F2";
}

void AutomationBusTest::answers()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, answer);
    // Every member answers with a single string, so the signature is checked before the text.
    const QDBusMessage reply = PrivateSessionBus::call(m_client, member, arguments);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(reply.signature(), QStringLiteral("s"));
    QCOMPARE(reply.arguments().constFirst().toString(), answer);
}

void AutomationBusTest::failures_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<QString>("errorName");
    QTest::addColumn<QString>("messagePart");

    // Failures raised by the server carry this one error name; the bus's own errors carry the
    // standard D-Bus names.
    const QString unexpected = InterfaceTable::UnexpectedErrorName;
    QTest::newRow("unknown field") << "GetCurrencyListByField" << QVariantList{"NoSuchField"} << unexpected
                                   << "NoSuchField";
    QTest::newRow("unknown field of the lookup") << "GetLetterCodeBySpecName" << QVariantList{"NoSuchField", "RUB"}
                                                 << unexpected << "NoSuchField";
    // A field name with statement text in it is refused as a name that is not found, and it is not
    // run as part of a statement.
    QTest::newRow("statement text in place of a field") << "GetLetterCodeBySpecName"
                                                        << QVariantList{"LetterCode`=`LetterCode) OR (1", "x"}
                                                        << unexpected << "not found";
    QTest::newRow("failing script") << "RefenceExecSql" << QVariantList{"SELECT * FROM no_such_table"} << unexpected
                                    << "no_such_table";
    QTest::newRow("unknown member") << "NoSuchMember" << QVariantList{} << QDBusError::errorString(QDBusError::UnknownMethod)
                                    << "NoSuchMember";
    // 1.0e9 as a date lies beyond the year 9999 and is refused as not a valid date.
    QTest::newRow("date beyond the year 9999") << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", 1.0e9}
                                               << unexpected << "not a valid date";
    // Text where a double is expected fails the bus's signature check: InvalidArgs, with the
    // expected signature ssd in its message.
    QTest::newRow("date given as text") << "GetExchangeRateByDate" << QVariantList{"RUB", "USD", "2010-05-28"}
                                        << QDBusError::errorString(QDBusError::InvalidArgs) << "ssd";
}

void AutomationBusTest::failures()
{
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(QString, errorName);
    QFETCH(QString, messagePart);
    // Each row must fail with the exact error name, and its message must contain the row's part.
    const QDBusMessage reply = PrivateSessionBus::call(m_client, member, arguments);
    QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(reply.errorName(), errorName);
    QVERIFY2(reply.errorMessage().contains(messagePart), qPrintable(reply.errorMessage()));
}

void AutomationBusTest::refenceExecSqlRunsAndReturnsItsInput_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shortName");

    // The reply must equal the input character for character, including leading blanks, the line
    // break and a double-quoted value.
    QTest::newRow("one statement, quotes and Cyrillic")
        << "UPDATE tblcurrency SET CurrencyShrt_National = \"₽\" WHERE LetterCode = 'RUB'" << "₽";
    // The second statement puts back the short name the fixture gave Russia, so later lookups by
    // that name still find RUB.
    QTest::newRow("two statements, blanks and a line break kept")
        << "  UPDATE tblcurrency SET CurrencyShrt_National = 'x' WHERE LetterCode = 'RUB';\n"
           "UPDATE tblcurrency SET CurrencyShrt_National = 'руб.' WHERE LetterCode = 'RUB';  \n"
        << "руб.";
}

void AutomationBusTest::refenceExecSqlRunsAndReturnsItsInput()
{
    QFETCH(QString, sql);
    QFETCH(QString, shortName);
    const QDBusMessage reply = PrivateSessionBus::call(m_client, QStringLiteral("RefenceExecSql"), {sql});
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    QCOMPARE(reply.arguments().constFirst().toString(), sql);
    // Finding RUB by the new short name shows that the statements ran, not just that the text came
    // back.
    const QDBusMessage lookup = PrivateSessionBus::call(m_client, QStringLiteral("GetLetterCodeBySpecName"),
                                                        {QStringLiteral("CurrencyShrt_National"), shortName});
    QCOMPARE(lookup.arguments().value(0).toString(), QStringLiteral("RUB"));
}

void AutomationBusTest::introspectionShowsBothInterfacesWithDispatchIds()
{
    const QDBusMessage reply = m_client.call(
        QDBusMessage::createMethodCall(InterfaceTable::BusName, InterfaceTable::ObjectPath,
                                       QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect")));
    QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);

    // Each method as "name dispid in-signature -> out-signature", per interface.
    QMap<QString, QStringList> methods;
    // Collects one line per method for each interface: the name, the dispid, the input signature,
    // an arrow and the output signature. A method without inputs or without a dispid leaves two
    // blanks, as in "GetCurrencyList 203  -> s".
    QXmlStreamReader xml(reply.arguments().constFirst().toString());
    QString interfaceName;
    QString method;
    QString inputs;
    QString outputs;
    QString dispId;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.isStartElement() && name == QLatin1String("interface")) {
            interfaceName = attributes.value(QLatin1String("name")).toString();
            // Looking the interface up creates its entry, so an interface without methods still
            // appears, with an empty list.
            methods[interfaceName];
        } else if (xml.isStartElement() && name == QLatin1String("method")) {
            // Each method start resets the signatures and the dispid, so arguments met since the
            // last method, such as those of a signal, are dropped.
            method = attributes.value(QLatin1String("name")).toString();
            inputs.clear();
            outputs.clear();
            dispId.clear();
        } else if (xml.isStartElement() && name == QLatin1String("arg")) {
            (attributes.value(QLatin1String("direction")) == QLatin1String("out") ? outputs : inputs)
                += attributes.value(QLatin1String("type"));
        } else if (xml.isStartElement() && name == QLatin1String("annotation")
                   && attributes.value(QLatin1String("name")) == QLatin1String("Tessaran.DispId")) {
            // Only the Tessaran.DispId annotation is read; any other annotation is ignored.
            dispId = attributes.value(QLatin1String("value")).toString();
        } else if (xml.isEndElement() && name == QLatin1String("method")) {
            // A method is recorded at its end tag, after all its arguments and its annotation have
            // been read.
            methods[interfaceName] << QStringLiteral("%1 %2 %3 -> %4").arg(method, dispId, inputs, outputs);
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    // The members in the order the introspection lists them; 202 and 212 are not among the
    // dispids.
    const QStringList expected{
        "GetCurrencyList 203  -> s",
        "GetCountryList 204  -> s",
        "GetNDSListByCountry 201 s -> s",
        "GetMinimumWageListByCountry 205 s -> s",
        "GetInflationIndexByCountry 206 s -> s",
        "GetFederalFundsRateByCountry 207 s -> s",
        "GetCurrencyListByField 208 s -> s",
        "RefenceExecSql 209 s -> s",
        "GetExchangeRateList 210 ss -> s",
        "GetLetterCodeBySpecName 211 ss -> s",
        "GetExchangeRateByDate 213 ssd -> s",
    };
    QCOMPARE(methods.value(InterfaceTable::InterfaceName), expected);
    // The events interface must be listed yet have no methods.
    QVERIFY(methods.contains(InterfaceTable::EventsInterfaceName));
    QVERIFY(methods.value(InterfaceTable::EventsInterfaceName).isEmpty());
    // The updates methods carry no dispid, hence the two blanks after each name.
    QCOMPARE(methods.value(InterfaceTable::UpdatesInterfaceName),
             (QStringList{"UpdateExchangeRates  sss -> u", "UpdateExchangeRatesFrom  ssss -> u",
                          "GetExchangeRatesByDates  ssad -> as", "ExportExchangeRates  ssss -> s"}));
}

void AutomationBusTest::manyDaysAreAnsweredAsOneDayIs_data()
{
    QTest::addColumn<QString>("incur");
    QTest::addColumn<QString>("outcur");
    QTest::addColumn<QList<double>>("dates");

    // Stored days, a day between them, before the first, after the last, at times of
    // day, repeated and out of order.
    const QList<double> days{serial(2010, 5, 28), serial(2010, 5, 28, 15), serial(2010, 5, 31),
                             serial(2010, 6, 1),  serial(2010, 5, 27, 23), serial(2011, 1, 1),
                             serial(2010, 5, 28) + 0.25, serial(2010, 6, 1, 6), serial(2010, 5, 28), 0.0};
    // The last date, 0.0, is the serial zero, far before any stored day; the same list serves
    // every row.
    QTest::newRow("known pair") << "RUB" << "USD" << days;
    QTest::newRow("known pair by names") << "Российский рубль" << "US Dollar" << days;
    QTest::newRow("reverse pair") << "USD" << "RUB" << days;
    QTest::newRow("pair without rates") << "EUR" << "USD" << days;
    QTest::newRow("unknown first currency") << "XYZ" << "USD" << days;
    QTest::newRow("unknown second currency") << "RUB" << "XYZ" << days;
    // An empty list must give an empty answer, since the loop makes no single call to compare
    // with.
    QTest::newRow("no dates") << "RUB" << "USD" << QList<double>();
}

void AutomationBusTest::manyDaysAreAnsweredAsOneDayIs()
{
    QFETCH(QString, incur);
    QFETCH(QString, outcur);
    QFETCH(QList<double>, dates);
    // Twice: the first call asks the pair afresh, the second finds its history kept.
    for (int round = 0; round < 2; ++round) {
        // Each round compares the batch answer with one GetExchangeRateByDate call per date, in
        // the same order, repeats included.
        const QDBusMessage reply = ratesByDates(m_client, incur, outcur, dates);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        QCOMPARE(reply.signature(), QStringLiteral("as"));
        QStringList single;
        for (double date : dates) {
            const QDBusMessage one =
                PrivateSessionBus::call(m_client, QStringLiteral("GetExchangeRateByDate"), {incur, outcur, date});
            QVERIFY2(one.type() == QDBusMessage::ReplyMessage, qPrintable(one.errorMessage()));
            single << one.arguments().constFirst().toString();
        }
        QCOMPARE(reply.arguments().constFirst().toStringList(), single);
    }
}

void AutomationBusTest::manyDaysBeyondTheLimitAreRefused()
{
    // MaxDatesPerCall copies of 31.05.2010 are still accepted, each answered like the single call
    // for that day.
    const QList<double> most(InterfaceTable::MaxDatesPerCall, serial(2010, 5, 31));
    const QDBusMessage reply = ratesByDates(m_client, QStringLiteral("RUB"), QStringLiteral("USD"), most);
    QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
    const QStringList answers = reply.arguments().constFirst().toStringList();
    QCOMPARE(answers.size(), InterfaceTable::MaxDatesPerCall);
    QCOMPARE(answers.last(), QStringLiteral("N:28.05.2010=30,1234"));

    // One date more is refused as a whole, with a message naming the limit and the count given,
    // here 10000 and 10001.
    const QList<double> tooMany(InterfaceTable::MaxDatesPerCall + 1, serial(2010, 5, 31));
    const QDBusMessage refused = ratesByDates(m_client, QStringLiteral("RUB"), QStringLiteral("USD"), tooMany);
    QCOMPARE(refused.type(), QDBusMessage::ErrorMessage);
    QCOMPARE(refused.errorName(), InterfaceTable::UnexpectedErrorName);
    QCOMPARE(refused.errorMessage(), QStringLiteral("GetExchangeRatesByDates takes at most 10000 dates, not 10001"));
}

QTEST_GUILESS_MAIN(AutomationBusTest)
#include "tst_automation_bus.moc"
