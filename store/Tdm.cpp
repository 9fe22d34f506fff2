#include "Tdm.h"

#include "HexStream.h"
#include "ProgramFolder.h"
#include "TessaranError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace {

const QString CountryColumns = QStringLiteral(
    "ID, Currency_International, CurrencyShrt_International, LetterCode, NumericCode, CountryName_National, "
    "CountryName_International, NationalLanguage_National, NationalLanguage_International, Currency_National, "
    "CurrencyShrt_National, FlagIcon, MinimumWageInDay, MinimumWageType");

} // namespace

Tdm::Tdm(QObject *parent)
    : QObject(parent)
    , MyEmbCon(new EmbeddedConnection(this))
    , myqryCountry(new Query(this))
    , MyScript1(new SqlScript(this))
    , mqryCountryEx(new Query(this))
    , mqryExchangeRate(new Query(this))
    , mqryFederalFundsRate(new Query(this))
    , mqryMinimumWage(new Query(this))
    , mqryInflationIndex(new Query(this))
    , mqryVAT(new Query(this))
{
    myqryCountry->setObjectName(QStringLiteral("myqryCountry"));
    mqryCountryEx->setObjectName(QStringLiteral("mqryCountryEx"));
    mqryExchangeRate->setObjectName(QStringLiteral("mqryExchangeRate"));
    mqryFederalFundsRate->setObjectName(QStringLiteral("mqryFederalFundsRate"));
    mqryMinimumWage->setObjectName(QStringLiteral("mqryMinimumWage"));
    mqryInflationIndex->setObjectName(QStringLiteral("mqryInflationIndex"));
    mqryVAT->setObjectName(QStringLiteral("mqryVAT"));
    MyEmbCon->setObjectName(QStringLiteral("MyEmbCon"));
    MyScript1->setObjectName(QStringLiteral("MyScript1"));

    myqryCountry->setSQL(QStringLiteral("SELECT %1 FROM tessarandb.tblcurrency").arg(CountryColumns));
    // MariaDB still sorts groups, but the list must not depend on it.
    mqryCountryEx->setSQL(QStringLiteral("SELECT %1 FROM tessarandb.tblcurrency "
                                         "Where (NumericCode>0) and (NumericCode<>:par1) Group by LetterCode "
                                         "ORDER BY LetterCode").arg(CountryColumns));
    mqryExchangeRate->setSQL(QStringLiteral(
        "SELECT id, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, DayDate, Source, DateEdit "
        "FROM tessarandb.tblexchangerate where (FromCurrency=:par2) and (ToCurrency=:par1) ORDER BY DayDate ASC"));
    mqryFederalFundsRate->setSQL(QStringLiteral(
        "SELECT id, mvalue, InProcent, DayDate, RefCountry, DateEdit, Source FROM tessarandb.tblfederalfundsrate "
        "where RefCountry=:par1 ORDER BY DayDate DESC"));
    mqryInflationIndex->setSQL(QStringLiteral(
        "SELECT id, mvalue, InProcent, DayDate, RefCountry, DateEdit, Source FROM tessarandb.tblinflationindex "
        "where RefCountry=:par1 ORDER BY DayDate ASC"));
    mqryMinimumWage->setSQL(QStringLiteral(
        "SELECT id, RefCountry, DayDate, mValue, mValueInDay, mType, DateEdit, Source FROM tessarandb.tblminimumwage "
        "where RefCountry=:par1 ORDER BY DayDate ASC"));
    mqryVAT->setSQL(QStringLiteral(
        "SELECT id, mvalue, Description, RefCountry, DateEdit, Source FROM tessarandb.tblvat "
        "where RefCountry=:par1 ORDER BY mvalue ASC"));
}

Tdm::~Tdm() = default;

void Tdm::DataModuleCreate()
{
    SetSettingConnect();
    setCurrentConnecting(MyEmbCon);
}

void Tdm::SetSettingConnect()
{
    const QString programFolder = ProgramFolder::path();
    MyEmbCon->setBaseFolder(programFolder + QLatin1Char('/'));
    MyEmbCon->setDataFolder(ProgramFolder::writablePath() + QStringLiteral("/data/"));
    // utf8mb4: the full Unicode form of the server's utf8.
    MyEmbCon->setCharset(QStringLiteral("utf8mb4"));

    const QString databases = MyEmbCon->databaseNames().join(QLatin1Char('\n'));
    if (!databases.contains(QLatin1String("tessarandb"))) {
        QFile script(programFolder + QStringLiteral("/create.sql"));
        if (!script.open(QIODevice::ReadOnly))
            throw TessaranError(QStringLiteral("Cannot read the database creation script %1: %2")
                                    .arg(QDir::toNativeSeparators(script.fileName()), script.errorString()));
        MyScript1->setConnection(MyEmbCon);
        MyScript1->SQL() = QStringList{QString::fromUtf8(script.readAll())};
        MyScript1->Execute();
    }
    MyEmbCon->setDatabase(QStringLiteral("tessarandb"));
    MyEmbCon->open();
}

void Tdm::setCurrentConnecting(EmbeddedConnection *con)
{
    m_currentConnection = con;
    MyScript1->setConnection(con);
    const QList<Query *> shared = {myqryCountry, mqryExchangeRate, mqryCountryEx, mqryFederalFundsRate,
                                   mqryMinimumWage, mqryInflationIndex, mqryVAT};
    for (Query *query : shared)
        query->setConnection(con);
    for (Query *query : shared)
        query->Open();
}

void Tdm::ExecuteScript(const QString &sql)
{
    MyScript1->SQL() = QStringList{sql};
    try {
        MyScript1->Execute();
    } catch (const TessaranError &) {
        RefreshCountryList();
        throw;
    }
    RefreshCountryList();
}

void Tdm::RefreshCountryList()
{
    const QString current = myqryCountry->RecNo() < 0 ? QString()
                                                      : myqryCountry->FieldByName(QStringLiteral("ID")).AsString();
    myqryCountry->Reopen();
    if (!current.isEmpty())
        myqryCountry->Locate(QStringLiteral("ID"), current);
}

QString Tdm::FlagIconToHex()
{
    QByteArray bytes = myqryCountry->FieldByName(QStringLiteral("FlagIcon")).AsBytes();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return StreamToHex(stream);
}

void Tdm::HexToFlagIcon(const QString &text)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    HexToStream(text, stream);
    myqryCountry->FieldByName(QStringLiteral("FlagIcon")).setValue(bytes);
}
