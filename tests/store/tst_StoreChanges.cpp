/*
 * Checks the StoreChange values that Tdm emits through its changed signal after each committed
 * write. initTestCase connects the signal directly to a lambda that collects the changes in
 * announced; init reloads three countries, locates Russia and clears announced, so each data row
 * sees only its own write's changes. writesAreAnnounced runs the write picked by an index from its
 * data table, turns each change into "table country from/to" text with describe, and compares that
 * list with the expected one. touches tests StoreChange::touches on values built in place, with no
 * store involved.
 */
#include "tests/support/StoreFixture.h"

#include "store/Query.h"
#include "platform/TessaranError.h"

#include <QtTest>

// Every committed write is announced once, saying what it touched; writes inside a
// transaction are announced when it ends, not before.
class StoreChangesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    Tdm &dm() { return store->dm(); }
    // Parses decimal text such as "26.5" into a Currency.
    static Currency amount(const char *text) { return Currency::fromDecimalText(QString::fromLatin1(text)); }

    QList<StoreChange> announced;
    // Handle of the connection made in initTestCase.
    QMetaObject::Connection listening;

    // Gives "table country from/to"; a rates change with no country from 643 to 840 reads "rates
    // 643/840", with two spaces where the country stands.
    static QString describe(const StoreChange &change)
    {
        // Indexed by the int value of StoreChange::Table, so the order of the names must follow
        // that enum; index 0 has no name.
        static const char *tables[] = {nullptr, "rates", "refinancing", "wage", "inflation", "vat", "countries", "anything"};
        return QStringLiteral("%1 %2 %3/%4")
            .arg(QLatin1String(tables[int(change.table)]), change.countryId)
            .arg(change.fromCurrency)
            .arg(change.toCurrency);
    }
    QStringList announcedTexts() const
    {
        QStringList texts;
        for (const StoreChange &change : announced)
            texts << describe(change);
        return texts;
    }

private slots:
    void initTestCase()
    {
        store = std::make_unique<StoreFixture>();
        // A direct connection runs the lambda in the emitting thread at once, so announced is
        // complete when the write call returns.
        listening = connect(&dm(), &Tdm::changed, this, [this](const StoreChange &change) { announced << change; },
                            Qt::DirectConnection);
    }

    void init()
    {
        // Reloaded before every data row so each write starts from the same countries, with Russia
        // the current one.
        store->loadCountries({{"Russia", "RUB", 643}, {"Germany", "EUR", 978}, {"Ecuador", "USD", 840}});
        store->locateCountry(QStringLiteral("Russia"));
        announced.clear();
    }

    void writesAreAnnounced_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QStringList>("expected");
        // Russia's id is put in at run time through the fixture, in place of this placeholder.
        const QString russia = QStringLiteral("%RUSSIA%");
        QTest::newRow("a rate added") << 0 << QStringList{"rates  643/840"};
        // An edit announces the pair it writes, then a 0/0 change for the pair the row had before,
        // which is not known.
        QTest::newRow("a rate edited: the pair it had is not known") << 1 << QStringList{"rates  643/840", "rates  0/0"};
        QTest::newRow("refinancing rate of the current country") << 2 << QStringList{"refinancing " + russia + " 0/0"};
        QTest::newRow("minimum wage") << 3 << QStringList{"wage " + russia + " 0/0"};
        QTest::newRow("inflation index") << 4 << QStringList{"inflation " + russia + " 0/0"};
        QTest::newRow("VAT") << 5 << QStringList{"vat " + russia + " 0/0"};
        QTest::newRow("free SQL: anything") << 6 << QStringList{"anything  0/0"};
        // The script fails at its second statement, but its first was applied, so the change is
        // still announced.
        QTest::newRow("failing free SQL after a statement applied") << 7 << QStringList{"anything  0/0"};
        QTest::newRow("a country posted through the list") << 8 << QStringList{"countries  0/0"};
        // Two stores of the same ten days: one change per call, each made after that call's
        // commit.
        QTest::newRow("a step of an update: once, after its commit") << 9 << QStringList{"rates  643/840", "rates  643/840"};
    }
    void writesAreAnnounced()
    {
        QFETCH(int, write);
        QFETCH(QStringList, expected);
        expected.replaceInStrings(QStringLiteral("%RUSSIA%"), store->idOf(QStringLiteral("Russia")));
        switch (write) {
        case 0:
            dm().ExchangeRateAdd(643, 840, amount("30"), amount("1"), QDate(2010, 1, 11), "manual");
            break;
        case 1:
            dm().ExchangeRateAdd(643, 840, amount("30"), amount("1"), QDate(2010, 1, 11), "manual");
            // The row to edit is the one ExchangeRateAvailable finds for the day just added.
            dm().ExchangeRateEdit(dm().ExchangeRateAvailable(840, 643, QDate(2010, 1, 11)), 643, 840, amount("31"),
                                  amount("1"), QDate(2010, 1, 11), "manual");
            break;
        case 2:
            dm().FederalFundsRateAdd(amount("8"), QDate(2010, 6, 1), "manual");
            break;
        case 3:
            dm().MinimumWageAdd(QDate(2010, 1, 1), amount("4330"), amount("26.5"), "manual");
            break;
        case 4:
            dm().InflationIndexAdd(amount("1.6"), QDate(2010, 2, 1), "manual");
            break;
        case 5:
            dm().VATAdd(amount("18"), QStringLiteral("Standard"), "manual");
            break;
        case 6:
            dm().ExecuteScript(QStringLiteral("UPDATE tblcurrency SET CountryName_National='X' WHERE LetterCode='EUR'"));
            break;
        case 7:
            // The exception must come out, and the announcement of the applied UPDATE is still
            // expected.
            QVERIFY_THROWS_EXCEPTION(TessaranError, dm().ExecuteScript(QStringLiteral(
                "UPDATE tblcurrency SET CountryName_National='X' WHERE LetterCode='EUR'; SELECT * FROM nowhere")));
            break;
        case 8:
            // Edit, set, Post on the country dataset: a write that does not go through a Tdm add
            // method.
            dm().myqryCountry->Edit();
            dm().myqryCountry->FieldByName(QStringLiteral("CountryName_National")).setValue(QStringLiteral("Y"));
            dm().myqryCountry->Post();
            break;
        case 9: {
            QList<Tdm::ExchangeRateValue> rates;
            for (int day = 1; day <= 10; ++day)
                rates << Tdm::ExchangeRateValue{643, 840, amount("30"), amount("1"), QDate(2010, 1, day)};
            // Ten days of one pair in one call still announce one change.
            dm().ExchangeRatesStore(rates, QStringLiteral("internet"));
            // The same days again: rewritten in place, so of the same pair.
            dm().ExchangeRatesStore(rates, QStringLiteral("internet"));
            break;
        }
        }
        QCOMPARE(announcedTexts(), expected);
    }

    void nothingIsAnnouncedBeforeTheTransactionEnds()
    {
        EmbeddedConnection *connection = dm().CurrentConnection();
        // Writes inside this transaction are held until it ends.
        connection->beginTransaction();
        dm().ExchangeRateAdd(643, 840, amount("30"), amount("1"), QDate(2010, 1, 11), "manual");
        dm().ExchangeRateAdd(643, 840, amount("30"), amount("1"), QDate(2010, 1, 12), "manual");
        // Nothing may be emitted before the commit.
        QVERIFY(announced.isEmpty());
        connection->commitTransaction();
        // Two writes to one pair: announced once.
        QCOMPARE(announcedTexts(), QStringList{"rates  643/840"});
    }

    // For each change: does it touch the shown 643/840 rates, the wage of the shown country "ru",
    // and the wage of another country "de"?
    void touches_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<bool>("shownRates");
        QTest::addColumn<bool>("shownWage");
        QTest::addColumn<bool>("otherCountryWage");
        QTest::newRow("the shown pair") << 0 << true << false << false;
        QTest::newRow("another pair") << 1 << false << false << false;
        QTest::newRow("the wage of the shown country") << 2 << false << true << false;
        QTest::newRow("an edit of some wage") << 3 << false << true << true;
        QTest::newRow("anything") << 4 << true << true << true;
    }
    void touches()
    {
        QFETCH(int, write);
        QFETCH(bool, shownRates);
        QFETCH(bool, shownWage);
        QFETCH(bool, otherCountryWage);
        using T = StoreChange::Table;
        // The change is chosen by the row's index; dated with an empty country stands for an edit
        // whose country is not known.
        const StoreChange changes[] = {StoreChange::rates(643, 840), StoreChange::rates(643, 978),
                                       StoreChange::dated(T::MinimumWage, "ru"), StoreChange::dated(T::MinimumWage, {}),
                                       StoreChange::anything()};
        const StoreChange &change = changes[write];
        // rates(643, 978) differs from the shown pair 643/840 in its second currency, so it
        // touches nothing shown.
        QCOMPARE(change.touches(T::ExchangeRates, {}, 643, 840), shownRates);
        QCOMPARE(change.touches(T::MinimumWage, QStringLiteral("ru")), shownWage);
        // Only a change with no country or anything() reaches the wage of a country other than
        // "ru".
        QCOMPARE(change.touches(T::MinimumWage, QStringLiteral("de")), otherCountryWage);
    }
};

// GUI-less main; the .moc include is needed for the Q_OBJECT class in this .cpp.
QTEST_GUILESS_MAIN(StoreChangesTest)
#include "tst_StoreChanges.moc"
