/*
 * Checks the country-list XML round trip on the country table through the data module:
 * SaveCountryToXml writes the file, and ReloadCountryFromXml reads it back, either adding and
 * rewriting countries or throwing TessaranError for a file it refuses. Each test resets the table
 * through the shared StoreFixture, writes its files into a temporary directory, and compares
 * whole-table snapshots taken with table() before and after the call. countryElement and fileOf
 * build input files, and countriesIn parses exported ones. Qt runs the slots in declaration order,
 * so shippedCatalogueRoundTrip still sees the catalogue the store starts with.
 */
#include "tests/support/StoreFixture.h"

#include "platform/TessaranError.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

// The country list file: export, import, and the files the import refuses.
class CountryXmlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // Every written and exported file goes here, and the directory is removed together with the
    // test object.
    QTemporaryDir files;
    Tdm &dm() { return store->dm(); }

    // Fixed identifiers let a file built with countryElement name the rows that loadTwoCountries
    // inserts, so importing that file rewrites those rows instead of adding new ones.
    static constexpr const char *Russia = "{00000000-0000-0000-0000-000000000001}";
    static constexpr const char *Germany = "{00000000-0000-0000-0000-000000000002}";

    // Every column of every row, in key order, blobs as hexadecimal, NULL marked.
    QStringList table()
    {
        // Ordering by ID makes the snapshot independent of the shared query's order, so two
        // snapshots can be compared row by row.
        Query rows(dm().MyEmbCon, QStringLiteral("SELECT * FROM tblcurrency ORDER BY ID"));
        rows.Open();
        QStringList result;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (int i = 0; i < rows.FieldCount(); ++i) {
                const Field field = rows.fieldAt(i);
                // A null becomes the word NULL so it differs from an empty text, and a blob
                // becomes hex so its bytes compare exactly.
                values << (field.IsNull() ? QStringLiteral("NULL")
                           : field.def().kind == FieldDef::Kind::Blob ? QString::fromLatin1(field.AsBytes().toHex())
                                                                      : field.AsString());
            }
            // Columns are joined with '|'. shippedCatalogueRoundTrip splits on it again, and
            // textsRoundTrip relies on the two wage columns being adjacent, so that "|8|1" matches
            // them.
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }

    // Reads the row under the shared country query's cursor; the tests use it to check where an
    // export or import leaves that cursor.
    QString currentId() { return dm().myqryCountry->FieldByName(QStringLiteral("ID")).AsString(); }
    QString text(const QString &column) { return dm().myqryCountry->FieldByName(column).AsString(); }

    // Russia and Germany with fixed identifiers, Russia carrying the two columns the file leaves alone.
    void loadTwoCountries()
    {
        // Empties the country list before the two fixed rows are inserted straight through the
        // connection.
        store->loadCountries({});
        dm().MyEmbCon->execute(QStringLiteral(
            "INSERT INTO tblcurrency (ID, CountryName_International, LetterCode, NumericCode, FlagIcon, "
            "MinimumWageInDay, MinimumWageType) VALUES "
            "(:russia, 'Russia', 'RUB', 643, X'00000100', 8, 1), (:germany, 'Germany', 'EUR', 978, NULL, NULL, NULL)"),
                               {{QStringLiteral("russia"), QString::fromLatin1(Russia)},
                                {QStringLiteral("germany"), QString::fromLatin1(Germany)}});
        // Without the reopen, the shared query would not hold the inserted rows, and an import
        // naming them would be refused, as countryMissingFromTheListRefused shows.
        dm().myqryCountry->Reopen();
    }

    // A short or failed write aborts the whole run, because every later check would otherwise read
    // the wrong file.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("Cannot write %s", qPrintable(path));
        return path;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        // Returns an empty array when the file cannot be opened, so comparing it with expected
        // content fails instead of crashing.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each call with the default name overwrites the same export.xml.
    QString exported(const QString &name = QStringLiteral("export.xml"))
    {
        const QString path = files.filePath(name);
        dm().SaveCountryToXml(path);
        return path;
    }

    // The country elements' names and their values, as the exported file holds them.
    static QList<QPair<QString, QHash<QString, QString>>> countriesIn(const QString &path)
    {
        // Depth counts open elements: Body is 1, Data is 2, each country element is 3 and each
        // value element is 4. For example, "<Body><Data><Russia><UUID>x</UUID>" yields the entry
        // ("Russia", {UUID: "x"}).
        QXmlStreamReader xml(readAll(path));
        QList<QPair<QString, QHash<QString, QString>>> countries;
        int depth = 0;
        QString value;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                // The element name at depth 3 is kept as it stands, because exported files name
                // each country element after the country.
                if (++depth == 3)
                    countries.append({xml.name().toString(), {}});
                // Remembers the latest start-tag name, which is the value element at depth 4 whose
                // text follows.
                value = xml.name().toString();
            } else if (xml.isEndElement()) {
                --depth;
            } else if (xml.isCharacters() && depth == 4) {
                // The text is appended because the reader may deliver one value as several
                // character tokens. An empty value element adds no key, so value() later returns
                // an empty QString.
                countries.last().second[value] += xml.text().toString();
            }
        }
        // An export the reader cannot parse aborts the run.
        if (xml.hasError())
            qFatal("Exported file not readable: %s", qPrintable(xml.errorString()));
        return countries;
    }

    // The defaults fill in Russia's codes and a flag, so {id, name} alone gives a complete
    // country. The fields are ordered uuid, name, numericCode, letterCode, flag, which is the
    // order the brace initialisers fill.
    struct CountryText
    {
        QString uuid;
        QString name;
        QString numericCode = QStringLiteral("643");
        QString letterCode = QStringLiteral("RUB");
        QString flag = QStringLiteral("00000100");
    };

    // A country element with its twelve values, joined by the separator.
    static QString countryElement(const CountryText &c, const QString &separator = QString())
    {
        // The values are inserted without escaping, so callers pass text free of markup
        // characters. The national name is derived as name + " (national)", which
        // importAddsAndRewrites checks.
        const QList<QPair<QString, QString>> values = {
            {"UUID", c.uuid}, {"CountryName_National", c.name + " (national)"}, {"CountryName_International", c.name},
            {"NationalLanguage_National", "lang"}, {"NationalLanguage_International", "Language"},
            {"Currency_International", "Currency"}, {"Currency_National", "currency"},
            {"CurrencyShrt_National", "cur"}, {"CurrencyShrt_International", "Cur"}, {"LetterCode", c.letterCode},
            {"NumericCode", c.numericCode}, {"FlagInStr", c.flag}};
        QString element = QStringLiteral("<Country>");
        for (const auto &[name, value] : values)
            element += separator + QStringLiteral("<%1>%2</%1>").arg(name, value);
        return element + separator + QStringLiteral("</Country>");
    }

    static QByteArray fileOf(const QStringList &countries, const QString &separator = QString())
    {
        // With an empty separator this yields "<Body><Data><Country>…</Country></Data></Body>",
        // the same opening that shippedCatalogueRoundTrip expects from an export.
        return (QStringLiteral("<Body>") + separator + QStringLiteral("<Data>") + separator
                + countries.join(separator) + separator + QStringLiteral("</Data>") + separator + QStringLiteral("</Body>"))
            .toUtf8();
    }

    // Four new countries that a refused file must not add.
    static QStringList fourGoodCountries()
    {
        QStringList countries;
        // The first rewrites Russia: a refused file must not rename it either.
        countries << countryElement({Russia, "Renamed Russia"});
        // Adds identifiers ending in 102, 103 and 104, making four countries;
        // malformedFileRefused_data appends a fifth with 105.
        for (int i = 2; i <= 4; ++i)
            countries << countryElement({QStringLiteral("{00000000-0000-0000-0000-00000000010%1}").arg(i),
                                         QStringLiteral("New %1").arg(i)});
        return countries;
    }

private slots:
    void initTestCase()
    {
        // The default locale is set before the store is created, so the store and every test run
        // under the Russian locale.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
    }

    // Runs first, on the catalogue create.sql ships.
    void shippedCatalogueRoundTrip()
    {
        Query &countries = *dm().myqryCountry;
        const QStringList before = table();
        // The shipped catalogue must hold at least 240 countries; the failure message prints the
        // count found.
        QVERIFY2(before.size() >= 240, qPrintable(QString::number(before.size())));

        const QString path = exported();
        // RecNo counts from 0, so after the export the cursor sits on the last record: with 240
        // rows, RecNo is 239.
        QCOMPARE(countries.RecNo(), countries.RecordCount() - 1);
        const QString lastExported = currentId();
        const QByteArray bytes = readAll(path);
        // The export writes no XML declaration, and the regular expression checks that no
        // whitespace stands between tags.
        QVERIFY(bytes.startsWith("<Body><Data><"));
        QVERIFY(!QString::fromUtf8(bytes).contains(QRegularExpression(QStringLiteral(">\\s+<"))));
        const auto inFile = countriesIn(path);
        QCOMPARE(inFile.size(), before.size());
        // The last element carries the row the cursor ended on, so the export follows the query's
        // order.
        QCOMPARE(inFile.last().second.value("UUID"), lastExported);
        const auto elementOf = [&](const QString &name) {
            for (const auto &country : inFile)
                if (country.second.value("CountryName_International") == name)
                    return country.first;
            return QString();
        };
        // Blanks become underscores, while dots and non-ASCII letters are kept: "U.S. Virgin
        // Islands" becomes "U.S._Virgin_Islands".
        QCOMPARE(elementOf(QStringLiteral("U.S. Virgin Islands")), QStringLiteral("U.S._Virgin_Islands"));
        QCOMPARE(elementOf(QStringLiteral("Åland Islands")), QStringLiteral("Åland_Islands"));

        // With onlyAdd false every country in the file rewrites its row; the file holds all of
        // them, so nothing is added.
        dm().ReloadCountryFromXml(path, false);
        // The file has no NULL currency code: a country without one comes back with 0.
        QStringList expected = before;
        int withoutCode = 0;
        for (QString &row : expected) {
            QStringList values = row.split(QLatin1Char('|'));
            // Column 4 is the one an export writes as 0 when it is null (see withoutCodeAndFlag),
            // so the expected snapshot holds "0" where the original held NULL.
            if (values[4] == QLatin1String("NULL")) {
                values[4] = QStringLiteral("0");
                ++withoutCode;
            }
            row = values.join(QLatin1Char('|'));
        }
        // The shipped catalogue holds at least one such country, otherwise the conversion above
        // would test nothing.
        QVERIFY(withoutCode > 0);   // Antarctica
        const QStringList after = table();
        QCOMPARE(after.size(), expected.size());
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i], expected[i]);
        QCOMPARE(countries.RecordCount(), before.size());
        // After a full rewrite the cursor returns to the row it was on before the import.
        QCOMPARE(currentId(), lastExported);

        // Moves to the first row; importing with onlyAdd true finds every country already present,
        // so nothing changes and RecNo stays 0.
        countries.First();
        dm().ReloadCountryFromXml(path, true);
        QCOMPARE(table(), after);
        QCOMPARE(countries.RecNo(), 0);   // nothing added or rewritten: the cursor stays
    }

    void elementNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("element");
        // Expected element names: blanks, apostrophes, commas, parentheses, colons and ampersands
        // each become one underscore, and a leading digit or hyphen gets an underscore put in
        // front. For example, "A:B & C" gives A, _, B, _, _, _, C, and an empty name gives "_".
        QTest::newRow("blanks") << "Czech Republic" << "Czech_Republic";
        QTest::newRow("apostrophe") << "Cote d'Ivoire" << "Cote_d_Ivoire";
        QTest::newRow("comma") << "Korea, Republic of" << "Korea__Republic_of";
        QTest::newRow("parentheses") << "Bolivia (Plurinational State of)" << "Bolivia__Plurinational_State_of_";
        QTest::newRow("leading digit") << "1st Island" << "_1st_Island";
        QTest::newRow("leading hyphen") << "-Land" << "_-Land";
        QTest::newRow("colon and ampersand") << "A:B & C" << "A_B___C";
        QTest::newRow("empty") << "" << "_";
        QTest::newRow("letters of any script") << "Ελλάδα Россия" << "Ελλάδα_Россия";
    }
    void elementNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, element);
        // The list holds only this one country, so the export has exactly one element.
        store->loadCountries({{name, "ABC", 1}});
        const QString path = exported();
        const auto inFile = countriesIn(path);
        QCOMPARE(inFile.size(), 1);
        QCOMPARE(inFile[0].first, element);

        // The import restores the exact name from the CountryName_International value, not from
        // the element name, so the lossy mapping above does no harm.
        store->loadCountries({});
        dm().ReloadCountryFromXml(path, false);
        QCOMPARE(dm().myqryCountry->RecordCount(), 1);
        QCOMPARE(text("CountryName_International"), name);
    }

    // Texts come back exactly, carriage returns and whitespace-only values included.
    void textsRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        // Holds every markup character plus "]]>", which the export must carry as plain text.
        QTest::newRow("markup characters") << "<a & \"b\" 'c'> ]]>";
        // XML parsing turns a raw CR or CR LF into LF, so this row passes only if the export keeps
        // carriage returns from that normalisation.
        QTest::newRow("line breaks") << "one\r\ntwo\rthree\nfour";
        // Whitespace-only text must survive even though whitespace between elements counts as
        // layout (see layoutVariantsImportAlike).
        QTest::newRow("blanks only") << "   ";
        QTest::newRow("outer blanks and tab") << " \tpadded ";
        QTest::newRow("other scripts") << QString::fromUtf8("Российская Федерация \xF0\x9F\x87\xB7\xF0\x9F\x87\xBA");
    }
    void textsRoundTrip()
    {
        QFETCH(QString, value);
        loadTwoCountries();
        store->locateCountry(QStringLiteral("Russia"));
        // The value is edited through the shared query, the same path the application uses, before
        // exporting.
        dm().myqryCountry->Edit();
        dm().myqryCountry->FieldByName(QStringLiteral("CountryName_National")).setValue(value);
        dm().myqryCountry->Post();
        const QStringList before = table();
        const QString path = exported();

        // The import then runs into an empty list, so Russia is added afresh from the file alone.
        store->loadCountries({});
        dm().ReloadCountryFromXml(path, false);
        store->locateCountry(QStringLiteral("Russia"));
        QCOMPARE(text("CountryName_National"), value);
        // MinimumWageInDay and MinimumWageType are not in the file.
        QStringList expected = before;
        // A row created from the file gets NULL in the two wage columns, which the file does not
        // carry.
        expected.replaceInStrings(QStringLiteral("|8|1"), QStringLiteral("|NULL|NULL"));
        QCOMPARE(table(), expected);
    }

    void withoutCodeAndFlag()
    {
        // A country with no numeric code and an empty letter code.
        store->loadCountries({{"Antarctica", "", QVariant()}});
        const QString path = exported();
        const auto inFile = countriesIn(path);
        // The export writes 0 for a null numeric code and an empty element for a missing flag.
        QCOMPARE(inFile[0].second.value("NumericCode"), QStringLiteral("0"));
        QCOMPARE(inFile[0].second.value("FlagInStr"), QString());

        store->loadCountries({});
        dm().ReloadCountryFromXml(path, false);
        const Query &countries = *dm().myqryCountry;
        QCOMPARE(countries.RecordCount(), 1);
        // The 0 comes back as 0, not as NULL, which is why shippedCatalogueRoundTrip expects 0
        // where the original held NULL.
        QVERIFY(!dm().myqryCountry->FieldByName(QStringLiteral("NumericCode")).IsNull());
        QCOMPARE(dm().myqryCountry->FieldByName(QStringLiteral("NumericCode")).AsInteger(), 0);
        // An empty FlagInStr is stored as NULL, and FlagIconToHex then returns an empty string.
        QVERIFY(dm().myqryCountry->FieldByName(QStringLiteral("FlagIcon")).IsNull());
        QCOMPARE(dm().FlagIconToHex(), QString());
    }

    void importAddsAndRewrites_data()
    {
        QTest::addColumn<bool>("onlyAdd");
        QTest::addColumn<QString>("russiaName");
        QTest::addColumn<QString>("russiaFlag");
        QTest::addColumn<QString>("current");
        // The current column is the row the cursor ends on: the last country added or rewritten.
        // With onlyAdd the existing Russia is skipped, so the cursor ends on France.
        QTest::newRow("add and rewrite") << false << "Russian Federation" << "0000010001" << "Russian Federation";
        QTest::newRow("only add") << true << "Russia" << "00000100" << "France";
    }
    void importAddsAndRewrites()
    {
        QFETCH(bool, onlyAdd);
        QFETCH(QString, russiaName);
        QFETCH(QString, russiaFlag);
        QFETCH(QString, current);
        loadTwoCountries();
        // Germany is not in the file; its row, picked out by identifier, must come through
        // unchanged in both modes.
        const QString germanyBefore = table().filter(QLatin1String(Germany)).join(QString());
        const QString france = QStringLiteral("{00000000-0000-0000-0000-000000000003}");
        // An empty NumericCode leaves Russia's code as it was and France's unset.
        const QString path = write(QStringLiteral("addRewrite.xml"),
                                   fileOf({countryElement({france, "France", "", "EUR", ""}),
                                           countryElement({Russia, "Russian Federation", "", "RUB", "0000010001"})}));
        dm().ReloadCountryFromXml(path, onlyAdd);

        Query &countries = *dm().myqryCountry;
        // Two existing countries plus France makes three in either mode.
        QCOMPARE(countries.RecordCount(), 3);
        QCOMPARE(text("CountryName_International"), current);
        QVERIFY(countries.Locate(QStringLiteral("ID"), QString::fromLatin1(Russia)));
        QCOMPARE(text("CountryName_International"), russiaName);
        // An empty code leaves Russia's 643 as it was, and the wage columns, which are absent from
        // the file, stay as loaded.
        QCOMPARE(text("NumericCode"), QStringLiteral("643"));
        QCOMPARE(dm().FlagIconToHex(), russiaFlag);
        QCOMPARE(text("MinimumWageInDay"), QStringLiteral("8"));
        QCOMPARE(text("MinimumWageType"), QStringLiteral("1"));
        QVERIFY(countries.Locate(QStringLiteral("ID"), france));
        QCOMPARE(text("CountryName_International"), QStringLiteral("France"));
        QCOMPARE(text("CountryName_National"), QStringLiteral("France (national)"));
        QCOMPARE(text("CurrencyShrt_International"), QStringLiteral("Cur"));
        // For a newly added country, an empty NumericCode is stored as NULL, not as 0.
        QVERIFY(countries.FieldByName(QStringLiteral("NumericCode")).IsNull());
        QCOMPARE(table().filter(QLatin1String(Germany)).join(QString()), germanyBefore);
    }

    // The table compares identifiers without regard to case: the country is rewritten, not added.
    void identifierInOtherCaseRewrites()
    {
        const QString id = store->loadCountries({{"Russia", "RUB", 643}}).first();
        // The identifier is lowercased, yet the single row is renamed instead of a second one
        // being added.
        dm().ReloadCountryFromXml(write(QStringLiteral("lower.xml"), fileOf({countryElement({id.toLower(), "Renamed"})})),
                                  false);
        QCOMPARE(dm().myqryCountry->RecordCount(), 1);
        QCOMPARE(text("CountryName_International"), QStringLiteral("Renamed"));
        QCOMPARE(table().size(), 1);
    }

    // A country the list in memory does not hold is an error, never a rewrite of the current one.
    void countryMissingFromTheListRefused()
    {
        loadTwoCountries();
        store->locateCountry(QStringLiteral("Germany"));
        const QString unseen = QStringLiteral("{00000000-0000-0000-0000-000000000009}");
        // The row is inserted without reopening the shared query, so it exists in the database but
        // not in the list in memory.
        dm().MyEmbCon->execute(QStringLiteral("INSERT INTO tblcurrency (ID, CountryName_International) VALUES (:id, 'Unseen')"),
                               {{QStringLiteral("id"), unseen}});
        const QStringList before = table();
        const QString path = write(QStringLiteral("unseen.xml"), fileOf({countryElement({unseen, "Rewritten"})}));
        try {
            dm().ReloadCountryFromXml(path, false);
            QFAIL("The country was rewritten");
        } catch (const TessaranError &e) {
            // Countries are counted from 1, and the message names the element and its line.
            QVERIFY2(e.message().contains(QStringLiteral("country 1 (<Country> at line 1) names the country ") + unseen
                                          + QStringLiteral(", which is in the database but not in the country list")),
                     qPrintable(e.message()));
        }
        // After the refusal the table is unchanged, and the cursor stays on Germany.
        QCOMPARE(table(), before);
        QCOMPARE(text("CountryName_International"), QStringLiteral("Germany"));
    }

    // Layout whitespace and a byte-order mark change nothing.
    void layoutVariantsImportAlike_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Germany gets its own codes so the two rows differ in more than name and identifier.
        const QStringList flat = {countryElement({Russia, "Russia"}), countryElement({Germany, "Germany", "978", "EUR"})};
        QTest::newRow("indented") << fileOf({countryElement({Russia, "Russia"}, "\n    "),
                                             countryElement({Germany, "Germany", "978", "EUR"}, "\n    ")},
                                            "\n  ") + "\n";
        QTest::newRow("tabs and CR LF") << fileOf(flat, "\r\n\t");
        // A UTF-8 byte-order mark put in front of the file.
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF" + fileOf(flat);
        QTest::newRow("blank lines around the root") << "\n\n" + fileOf(flat) + "\n\n";
        // An unknown element before UUID is skipped in every country.
        QTest::newRow("other elements ignored") << QByteArray(fileOf(flat)).replace(
            "<UUID>", "<Note>ignored</Note><UUID>");
        // Only the first value element of each name counts: the later LetterCode and UUID in each
        // country are ignored.
        QTest::newRow("second value element ignored") << QByteArray(fileOf(flat)).replace(
            "</FlagInStr>", "</FlagInStr><LetterCode>XXX</LetterCode><UUID>{second}</UUID>");
    }
    void layoutVariantsImportAlike()
    {
        QFETCH(QByteArray, content);
        store->loadCountries({});
        // The baseline comes from the flat file imported into an empty list, so each variant must
        // give exactly the same rows.
        dm().ReloadCountryFromXml(
            write("flat.xml", fileOf({countryElement({Russia, "Russia"}), countryElement({Germany, "Germany", "978", "EUR"})})),
            false);
        const QStringList flat = table();
        QCOMPARE(flat.size(), 2);

        store->loadCountries({});
        dm().ReloadCountryFromXml(write("variant.xml", content), false);
        QCOMPARE(table(), flat);
    }

    void malformedFileRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        const QStringList good = fourGoodCountries();
        const QByteArray valid = fileOf(good);
        // The fifth country comes after four good ones, so a fault found late must still leave the
        // first four unapplied, including Russia's renaming.
        const auto fifth = [&](const CountryText &c) { return fileOf(good + QStringList{countryElement(c)}); };
        const QString fifthId = QStringLiteral("{00000000-0000-0000-0000-000000000105}");

        QTest::newRow("empty file") << QByteArray() << "not well-formed";
        // "</Body>" is 7 bytes long, so dropping the last 7 leaves the root unclosed.
        QTest::newRow("unclosed element") << valid.left(valid.size() - 7) << "not well-formed XML: ";
        QTest::newRow("mismatched tags") << QByteArray(valid).replace("</Data>", "</Date>") << "not well-formed";
        QTest::newRow("undeclared entity") << QByteArray(valid).replace("New 4", "New&nbsp;4") << "not well-formed";
        QTest::newRow("not XML") << QByteArray("UUID;Name\n1;Russia\n") << "not well-formed";
        // The export writes no declaration, and the import refuses a file that has one.
        QTest::newRow("declaration") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + valid << "XML declaration";
        QTest::newRow("comment before the root") << "<!-- countries -->" + valid << "a comment stands before the root";
        QTest::newRow("processing instruction before the root")
            << "<?xml-stylesheet href=\"a.xsl\"?>" + valid << "a processing instruction stands before the root";
        QTest::newRow("document type before the root") << "<!DOCTYPE Body>" + valid << "a document type declaration";
        // Replacing "Data>" also changes the closing tag, so the file stays well formed but has no
        // <Data>.
        QTest::newRow("no Data element") << QByteArray(valid).replace("Data>", "Rows>") << "holds no <Data> element";
        QTest::newRow("text in Data") << QByteArray(valid).replace("<Data>", "<Data>countries") << "<Data> element holds text";
        QTest::newRow("character data in Data") << QByteArray(valid).replace("<Data>", "<Data><![CDATA[ ]]>")
                                                << "<Data> element holds text";
        QTest::newRow("comment in Data") << QByteArray(valid).replace("</Data>", "<!-- end --></Data>")
                                         << "<Data> element holds a comment";
        // The replacement removes the LetterCode of every country whose code is RUB, and the first
        // such country is reported.
        QTest::newRow("missing value element")
            << QByteArray(valid).replace("<LetterCode>RUB</LetterCode>", "") << "country 1 (<Country> at line 1) has no <LetterCode>";
        QTest::newRow("element inside a value")
            << QByteArray(valid).replace("<LetterCode>RUB</LetterCode>", "<LetterCode><b>RUB</b></LetterCode>")
            << "<LetterCode> element of country 1 (<Country> at line 1) holds the element <b>";
        QTest::newRow("comment inside a value")
            << QByteArray(valid).replace("<LetterCode>RUB</LetterCode>", "<LetterCode>R<!-- x -->UB</LetterCode>")
            << "holds a comment at line 1 instead of a single text";
        QTest::newRow("empty UUID at the fifth country") << fifth({"", "Fifth"}) << "country 5 (<Country> at line 1) has an empty <UUID>";
        QTest::newRow("letters in NumericCode at the fifth country")
            << fifth({fifthId, "Fifth", "12a"}) << "country 5 (<Country> at line 1) has the <NumericCode> \"12a\"";
        // 99999999999 lies beyond 2147483647, the largest value a 32-bit signed integer holds.
        QTest::newRow("NumericCode beyond an integer")
            << fifth({fifthId, "Fifth", "99999999999"}) << "\"99999999999\", which is not a decimal integer from -2147483648";
        QTest::newRow("LetterCode longer than its column")
            << fifth({fifthId, "Fifth", "643", "RUBL"}) << "<LetterCode> \"RUBL\", longer than the 3 characters";
        // The identifier repeated twice is 76 characters long, beyond the 40-character column.
        QTest::newRow("UUID longer than its column")
            << fifth({fifthId + fifthId, "Fifth"}) << "longer than the 40 characters";
    }
    void malformedFileRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        loadTwoCountries();
        store->locateCountry(QStringLiteral("Germany"));
        const QStringList before = table();
        const QString path = write(QStringLiteral("malformed.xml"), content);
        try {
            dm().ReloadCountryFromXml(path, false);
            QFAIL("The file was imported");
        } catch (const TessaranError &e) {
            // The message must give both the reason and the file's path.
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QCOMPARE(table(), before);
        QCOMPARE(dm().myqryCountry->RecordCount(), 2);
        // A refused file leaves the row count and the cursor as they were.
        QCOMPARE(text("CountryName_International"), QStringLiteral("Germany"));
    }

    void missingFileRefused()
    {
        const QString path = files.filePath(QStringLiteral("absent.xml"));
        try {
            dm().ReloadCountryFromXml(path, false);
            QFAIL("A missing file was imported");
        } catch (const TessaranError &e) {
            // The system's reason follows the ": ".
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot read the country list file ") + path + ": "),
                     qPrintable(e.message()));
        }
    }

    // A database failure at the third country leaves neither the first two nor the
    // list in memory changed.
    void databaseFailureUndoesTheImport()
    {
        loadTwoCountries();
        store->locateCountry(QStringLiteral("Germany"));
        const QStringList before = table();
        // A MariaDB/MySQL trigger raises a user error only when the row named Boom is inserted,
        // after Russia has been rewritten and France added.
        dm().MyEmbCon->execute(QStringLiteral(
            "CREATE TRIGGER refuse_boom BEFORE INSERT ON tblcurrency FOR EACH ROW BEGIN "
            "IF NEW.CountryName_International = 'Boom' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Boom is refused'; END IF; END"));
        const QString path = write(QStringLiteral("boom.xml"),
                                   fileOf({countryElement({Russia, "Renamed Russia"}),
                                           countryElement({"{00000000-0000-0000-0000-000000000003}", "France"}),
                                           countryElement({"{00000000-0000-0000-0000-000000000004}", "Boom"})}));
        QString message;
        try {
            dm().ReloadCountryFromXml(path, false);
        } catch (const TessaranError &e) {
            message = e.message();
        }
        // The trigger is dropped before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the trigger for later tests.
        dm().MyEmbCon->execute(QStringLiteral("DROP TRIGGER refuse_boom"));
        QVERIFY2(message.contains(QStringLiteral("Boom is refused")), qPrintable(message));
        // The table equals its earlier snapshot, so the rewrite of Russia and the insert of France
        // were both undone.
        QCOMPARE(table(), before);

        Query &countries = *dm().myqryCountry;
        // The shared query is left browsing, with no edit pending, and with its two rows and
        // cursor as before.
        QCOMPARE(countries.state(), Query::State::Browse);
        QCOMPARE(countries.RecordCount(), 2);
        QCOMPARE(text("CountryName_International"), QStringLiteral("Germany"));
        QVERIFY(countries.Locate(QStringLiteral("ID"), QString::fromLatin1(Russia)));
        QCOMPARE(text("CountryName_International"), QStringLiteral("Russia"));
        QVERIFY(!countries.Locate(QStringLiteral("CountryName_International"), QStringLiteral("France")));

        // Still usable: the same file without the failing country imports.
        dm().ReloadCountryFromXml(write(QStringLiteral("noboom.xml"),
                                        fileOf({countryElement({Russia, "Renamed Russia"}),
                                                countryElement({"{00000000-0000-0000-0000-000000000003}", "France"})})),
                                  false);
        QCOMPARE(table().size(), 3);
    }

    void exportFailuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("countryName");
        QTest::addColumn<QString>("reason");
        // A reason of ": " only requires that a system reason follows the path.
        QTest::newRow("missing folder") << "missing/AllCountry.xml" << "Russia" << ": ";
        QTest::newRow("folder in the way") << "folder.xml" << "Russia" << ": ";
        // U+0001 is not allowed in XML 1.0, so the export refuses it, and the existing kept.xml
        // must keep its content.
        QTest::newRow("control character") << "kept.xml" << QStringLiteral("Bad") + QChar(1)
                                           << "holds the character U+0001, which XML cannot carry";
    }
    void exportFailuresLeaveNoFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, countryName);
        QFETCH(QString, reason);
        store->loadCountries({{"Germany", "EUR", 978}, {countryName, "RUB", 643}});
        const QString path = files.filePath(target);
        const QString old = write(QStringLiteral("kept.xml"), "old content");
        // Creates a directory named folder.xml, so that exporting to that name fails.
        QDir(files.path()).mkpath(QStringLiteral("folder.xml"));
        // Hidden files are listed too, so any temporary file left behind by the export would show
        // up.
        const QStringList filesBefore = QDir(files.path()).entryList(QDir::Files | QDir::Hidden);
        try {
            dm().SaveCountryToXml(path);
            QFAIL("The file was written");
        } catch (const TessaranError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("Cannot write the country list file ") + path),
                     qPrintable(e.message()));
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QCOMPARE(readAll(old), QByteArray("old content"));
        QCOMPARE(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        // The export must not create the missing folder.
        QVERIFY(!QFileInfo::exists(files.filePath(QStringLiteral("missing"))));
    }

    void exportReplacesAFile()
    {
        store->loadCountries({{"Germany", "EUR", 978}});
        // The 100000-byte file is far longer than the export, so the endsWith check proves the
        // file was replaced and not overwritten in place with an old tail left behind.
        const QString path = write(QStringLiteral("replaced.xml"), QByteArray(100000, 'x'));
        dm().SaveCountryToXml(path);
        QCOMPARE(countriesIn(path).size(), 1);
        QVERIFY(readAll(path).endsWith("</Data></Body>"));
    }
};

// Builds a main function without a GUI application object.
QTEST_GUILESS_MAIN(CountryXmlTest)
#include "tst_CountryXml.moc"
