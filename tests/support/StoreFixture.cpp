/*
 * Gives tests a throwaway program folder with a data module opened on it. The constructor copies
 * the built create.sql into a temporary folder, points ProgramFolder at that folder, then creates
 * the Tdm, sets whether it uses a server, and opens it with DataModuleCreate. The helpers then
 * work through the module's MyEmbCon connection and its myqryCountry list. loadCountries replaces
 * the stored countries and reopens that list; idOf and locateCountry move the list's current row;
 * scalar and scriptError run SQL directly.
 */
#include "tests/support/StoreFixture.h"

#include "platform/ProgramFolder.h"
#include "platform/RecordId.h"
#include "platform/TessaranError.h"
#include "store/OneOffQuery.h"

#include <QFile>
#include <QtTest>

StoreFixture::StoreFixture(Store store)
{
    // The source folder comes from the TESSARAN_PROGRAM_DIR variable; if the copy fails the
    // process stops, since the store cannot be built without create.sql.
    const QString built = qEnvironmentVariable("TESSARAN_PROGRAM_DIR") + QStringLiteral("/create.sql");
    if (!QFile::copy(built, m_folder.filePath(QStringLiteral("create.sql"))))
        qFatal("Cannot copy %s", qPrintable(built));
    ProgramFolder::setPath(m_folder.path());
    m_dm = std::make_unique<Tdm>();
    m_dm->setServer(store == Store::Server);
    m_dm->DataModuleCreate();
}

QStringList StoreFixture::loadCountries(const QList<Country> &countries)
{
    EmbeddedConnection *con = m_dm->MyEmbCon;
    // Clears the currency table and five rate tables, so each load starts from exactly the given
    // countries.
    for (const char *table : {"tblcurrency", "tblexchangerate", "tblfederalfundsrate", "tblinflationindex",
                              "tblminimumwage", "tblvat"})
        con->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    QStringList ids;
    for (const Country &c : countries) {
        // Each row gets a fresh NewRecordID; the returned identifiers follow the order of the
        // input list.
        const QString id = NewRecordID();
        con->execute(QStringLiteral("INSERT INTO tblcurrency (ID, CountryName_International, LetterCode, NumericCode, "
                                    "Currency_International) VALUES (:id, :name, :letter, :numeric, :currency)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("name"), c.name},
                      {QStringLiteral("letter"), c.letterCode}, {QStringLiteral("numeric"), c.numericCode},
                      {QStringLiteral("currency"), c.currencyName}});
        ids << id;
    }
    // The list is reopened so that it includes the rows just inserted.
    m_dm->myqryCountry->Reopen();
    return ids;
}

QString StoreFixture::idOf(const QString &countryName)
{
    // As a side effect, the country becomes the current row of myqryCountry.
    locateCountry(countryName);
    return m_dm->myqryCountry->FieldByName(QStringLiteral("ID")).AsString();
}

void StoreFixture::locateCountry(const QString &countryName)
{
    // A name that is not in the list ends the whole test process rather than failing one test.
    if (!m_dm->myqryCountry->Locate(QStringLiteral("CountryName_International"), countryName))
        qFatal("No country %s in the fixture", qPrintable(countryName));
}

QString StoreFixture::scalar(const QString &sql)
{
    // Reads field 0 of the row the one-off query is on right after it opens.
    return OneOffQuery::open(m_dm->MyEmbCon, sql)->fieldAt(0).AsString();
}

QString StoreFixture::scriptError(const QString &sql)
{
    // Only a TessaranError is turned into its message; any other exception passes through to the
    // caller.
    try {
        m_dm->ExecuteScript(sql);
    } catch (const TessaranError &error) {
        return error.message();
    }
    return QString();
}
