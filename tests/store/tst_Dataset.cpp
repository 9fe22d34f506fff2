/*
 * Tests the dataset layer beneath the data module: extracting named parameters from SQL, binding
 * values, converting fields to text under the Russian locale, moving the cursor and locating rows,
 * editing through the shared country query and its signals, nesting transactions, and running
 * multi-statement scripts. initTestCase creates one StoreFixture shared by every test, and tests
 * that touch countries reset them first with loadCountries.
 */
#include "tests/support/StoreFixture.h"

#include "platform/RecordId.h"
#include "store/SqlParameters.h"
#include "platform/TessaranError.h"

#include <QSignalSpy>
#include <QtTest>

// The dataset layer under the store: parameters, cursor, changes, scripts.
class DatasetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    Tdm &dm() { return store->dm(); }

private slots:
    void initTestCase()
    {
        // fieldTextForms relies on this locale for the decimal comma and the dd.MM.yyyy dates.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
    }

    void parameterNames_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two") << "where a=:par1 and b=:Par2" << QStringList{"par1", "Par2"};
        // Names differing only in case count as one, keeping the first spelling.
        QTest::newRow("repeated once") << "x=:name or y=:NAME" << QStringList{"name"};
        // Text inside single quotes, double quotes and backticks is never scanned for parameters.
        QTest::newRow("not in strings") << "x=':no' and y=\":no\" and z=`:no` and w=:yes" << QStringList{"yes"};
        QTest::newRow("not in comments") << "x=1 -- :no\n and /* :no */ y=:yes" << QStringList{"yes"};
        // A colon inside a string, a "::" cast and a colon directly after an identifier do not
        // start a parameter.
        QTest::newRow("not a cast or time") << "select '12:30', a::int, b:c" << QStringList{};
    }
    void parameterNames()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, names);
        QCOMPARE(sqlParameterNames(sql), names);
    }

    void hostileTextsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << "it's \"quoted\"";
        QTest::newRow("backslashes") << "C:\\new\\table\\";
        QTest::newRow("statement") << "x'); DROP TABLE tblvat; --";
        QTest::newRow("placeholder") << ":par1";
        QTest::newRow("cyrillic and emoji") << QString::fromUtf8("Российский рубль \xF0\x9F\x92\xB0");
        QTest::newRow("nul byte") << QString(QChar(0)) + "after";
    }
    void hostileTextsRoundTrip()
    {
        QFETCH(QString, text);
        // The value is bound, not pasted into the SQL text, so even statement text comes back
        // verbatim; the quoted ':value' must also stay literal.
        Query q(dm().MyEmbCon, QStringLiteral("SELECT :value AS v, ':value' AS literal"));
        q.setParam(QStringLiteral("value"), text);
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("v")).AsString(), text);
        QCOMPARE(q.FieldByName(QStringLiteral("literal")).AsString(), QStringLiteral(":value"));
    }

    void fieldTextForms()
    {
        Query q(dm().MyEmbCon, QStringLiteral("SELECT 42 AS i, CAST(7.7500 AS DECIMAL(19,4)) AS d, CAST(8 AS DECIMAL(19,4)) AS w, "
                                              "DATE('2010-06-15') AS day, NULL AS n, 'text' AS t, "
                                              "CAST('2010-06-15 13:45:07' AS DATETIME) AS edited, CAST('0000-00-00' AS DATE) AS zero"));
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("i")).AsString(), QStringLiteral("42"));
        // Under the Russian locale, 7.7500 becomes "7,75" and 8.0000 becomes "8": trailing zeros
        // and a bare decimal separator are dropped.
        QCOMPARE(q.FieldByName(QStringLiteral("d")).AsString(), QStringLiteral("7,75"));
        QCOMPARE(q.FieldByName(QStringLiteral("w")).AsString(), QStringLiteral("8"));
        QCOMPARE(q.FieldByName(QStringLiteral("day")).AsString(), QStringLiteral("15.06.2010"));
        QCOMPARE(q.FieldByName(QStringLiteral("n")).AsString(), QString());
        QCOMPARE(q.FieldByName(QStringLiteral("edited")).AsDateTime(), QDateTime(QDate(2010, 6, 15), QTime(13, 45, 7)));
        QCOMPARE(q.FieldByName(QStringLiteral("edited")).AsString(), QStringLiteral("15.06.2010 13:45:07"));
        // A zero date reads as null, not as an invalid date.
        QVERIFY(q.FieldByName(QStringLiteral("zero")).IsNull());
        // Field names are matched without regard to case, while an unknown name throws.
        QCOMPARE(q.FieldByName(QStringLiteral("T")).AsString(), QStringLiteral("text"));
        QVERIFY_THROWS_EXCEPTION(TessaranError, q.FieldByName(QStringLiteral("missing")));
    }

    void cursorAndLocate()
    {
        store->loadCountries({{"Alpha", "AAA", 1}, {"Beta", "BBB", 2}, {"Gamma", "CCC", 3}});
        Query q(dm().MyEmbCon, QStringLiteral("SELECT CountryName_International AS name FROM tblcurrency ORDER BY name"));
        q.Open();
        QStringList seen;
        for (q.First(); !q.Eof(); q.Next())
            seen << q.FieldByName(QStringLiteral("name")).AsString();
        QCOMPARE(seen, (QStringList{"Alpha", "Beta", "Gamma"}));
        // When the loop ends on Eof, RecNo stays on the last row, index 2.
        QCOMPARE(q.RecNo(), 2);
        QVERIFY(q.Locate(QStringLiteral("name"), QStringLiteral("Beta")));
        QCOMPARE(q.RecNo(), 1);
        // Locate is exact and case-sensitive by default, and a failed search leaves the cursor
        // where it was.
        QVERIFY(!q.Locate(QStringLiteral("name"), QStringLiteral("beta")));
        QCOMPARE(q.RecNo(), 1);
        QVERIFY(q.Locate(QStringLiteral("name"), QStringLiteral("gam"), Query::CaseInsensitive | Query::PartialKey));
        QCOMPARE(q.RecNo(), 2);

        // seq_0_to_9 is a MariaDB sequence table; seq / 4 puts 1.75 at seq 7, so 17500 units equal
        // 1.7500.
        Query amounts(dm().MyEmbCon, QStringLiteral("SELECT CAST(seq / 4 AS DECIMAL(19,4)) AS amount FROM seq_0_to_9"));
        amounts.Open();
        QVERIFY(amounts.Locate(QStringLiteral("amount"), QVariant::fromValue(Currency::fromUnits(17500))));
        QCOMPARE(amounts.RecNo(), 7);
    }

    void changesThroughSharedCountryQuery()
    {
        store->loadCountries({{"Alpha", "AAA", 1}});
        Query *countries = dm().myqryCountry;
        QSignalSpy inserted(countries, &Query::rowInserted);
        QSignalSpy changed(countries, &Query::rowChanged);
        QSignalSpy removed(countries, &Query::rowRemoved);

        countries->Append();
        const QString id = NewRecordID();
        countries->FieldByName(QStringLiteral("ID")).setValue(id);
        countries->FieldByName(QStringLiteral("CountryName_International")).setValue(QStringLiteral("Côte d'Ivoire"));
        countries->FieldByName(QStringLiteral("NumericCode")).setValue(952);
        // Posting the appended row emits rowInserted once and makes the row visible to
        // CountryAvailable.
        countries->Post();
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(countries->RecordCount(), 2);
        QVERIFY(dm().CountryAvailable(id));

        countries->Edit();
        countries->FieldByName(QStringLiteral("LetterCode")).setValue(QStringLiteral("XOF"));
        // Cancel drops the unposted value; LetterCode was never set, so it reads empty.
        countries->Cancel();
        QCOMPARE(countries->FieldByName(QStringLiteral("LetterCode")).AsString(), QString());
        countries->Edit();
        countries->FieldByName(QStringLiteral("LetterCode")).setValue(QStringLiteral("XOF"));
        countries->Post();
        // At least one signal is required, since a single Post may emit rowChanged more than once.
        QVERIFY(changed.count() >= 1);
        // Looks up the row whose NumericCode is 952 and gets back the LetterCode that was just
        // posted.
        QCOMPARE(dm().GetCurrencyIDbyName(QStringLiteral("NumericCode"), QStringLiteral("952")), QStringLiteral("XOF"));

        countries->Delete();
        QCOMPARE(removed.count(), 1);
        QVERIFY(!dm().CountryAvailable(id));
        QCOMPARE(countries->RecordCount(), 1);
    }

    void editOfRowDeletedElsewhereFails()
    {
        const QStringList ids = store->loadCountries({{"Alpha", "AAA", 1}});
        // Deletes the row behind the query's back, so posting the edit finds no row and throws.
        dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblcurrency"));
        dm().myqryCountry->Edit();
        dm().myqryCountry->FieldByName(QStringLiteral("LetterCode")).setValue(QStringLiteral("ZZZ"));
        QVERIFY_THROWS_EXCEPTION(TessaranError, dm().myqryCountry->Post());
        // Cancel leaves the shared query out of edit mode for later tests.
        dm().myqryCountry->Cancel();
        QVERIFY(!dm().CountryAvailable(ids.first()));
    }

    void innerRollbackKeepsOuterWrites()
    {
        store->loadCountries({});
        EmbeddedConnection *con = dm().MyEmbCon;
        const auto ids = [&] {
            Query q(con, QStringLiteral("SELECT id FROM tblvat ORDER BY id"));
            q.Open();
            QStringList found;
            for (q.First(); !q.Eof(); q.Next())
                found << q.FieldByName(QStringLiteral("id")).AsString();
            return found;
        };
        con->beginTransaction();
        con->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('outer', 1)"));
        con->beginTransaction();
        con->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('inner', 2)"));
        // Rolling back the inner level undoes only 'inner'; 'outer' and the later 'kept' are
        // committed by the outermost commit.
        con->rollbackTransaction();
        con->beginTransaction();
        con->execute(QStringLiteral("INSERT INTO tblvat (id, mvalue) VALUES ('kept', 3)"));
        con->commitTransaction();
        con->commitTransaction();
        QCOMPARE(ids(), (QStringList{"kept", "outer"}));
        // With every level already committed, one more commit throws.
        QVERIFY_THROWS_EXCEPTION(TessaranError, con->commitTransaction());
    }

    void scriptStopsAtFirstFailure()
    {
        store->loadCountries({});
        SqlScript *script = dm().MyScript1;
        // Three statements in one text; the second fails. The first stays applied and the third
        // never runs.
        script->SQL() = QStringList{QStringLiteral(
            "INSERT INTO tblvat (id, mvalue) VALUES ('a', 1); INSERT INTO nosuchtable VALUES (1); "
            "INSERT INTO tblvat (id, mvalue) VALUES ('b', 2);")};
        try {
            script->Execute();
            QFAIL("no error");
        } catch (const TessaranError &e) {
            QVERIFY2(e.message().contains(QLatin1String("nosuchtable")), qPrintable(e.message()));
        }
        Query q(dm().MyEmbCon, QStringLiteral("SELECT id FROM tblvat"));
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("id")).AsString(), QStringLiteral("a"));
        // The connection stays usable after the failure.
        script->SQL() = QStringList{QStringLiteral("DELETE FROM tblvat; SELECT 1;")};
        script->Execute();
    }
};

QTEST_GUILESS_MAIN(DatasetTest)
#include "tst_Dataset.moc"
