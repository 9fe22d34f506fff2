/*
 * Opens the store and keeps the module's shared queries on it. The constructor gives the queries
 * their statements and ties their writes to changed(). openAhead or DataModuleCreate runs
 * SetSettingConnect, which takes either the server path or the embedded data folder. openDatabase
 * then brings the schema up to date, and setCurrentConnecting binds and opens the queries. On a
 * server, a timer polls the change counter so that writes by other programs are announced.
 * requireOpenStore gates each later operation with the failure kept from opening.
 */
#include "store/Tdm.h"

#include "platform/HexStream.h"
#include "platform/ProgramFolder.h"
#include "store/ChangeCounter.h"
#include "store/DataKind.h"
#include "store/DatabaseThread.h"
#include "store/OneOffQuery.h"
#include "store/SchemaSteps.h"
#include "store/ServerSetup.h"
#include "store/StoreCreation.h"
#include "store/StoreFolder.h"
#include "platform/TessaranError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    , m_selection(new Selection(*this))
    , m_changePoll(new QTimer(this))
{
    m_changePoll->setInterval(PollInterval);
    // serverReachable is emitted only when reachability changes. Repeated failures warn and emit
    // once, and the first success after a failure emits true with an empty message.
    connect(m_changePoll, &QTimer::timeout, this, [this] {
        try {
            pollChanges();
            if (!m_reachable) {
                m_reachable = true;
                emit serverReachable(true, QString());
            }
        } catch (const TessaranError &error) {
            if (m_reachable) {
                m_reachable = false;
                qWarning("%s", qPrintable(error.message()));
                emit serverReachable(false, error.message());
            }
        }
    });
    mqryCountryEx->setObjectName(QStringLiteral("mqryCountryEx"));
    MyEmbCon->setObjectName(QStringLiteral("MyEmbCon"));
    MyScript1->setObjectName(QStringLiteral("MyScript1"));

    myqryCountry->setSQL(QStringLiteral("SELECT %1 FROM tessarandb.tblcurrency").arg(CountryColumns));
    // MariaDB still sorts groups, but the list must not depend on it.
    mqryCountryEx->setSQL(QStringLiteral("SELECT %1 FROM tessarandb.tblcurrency "
                                         "Where (NumericCode>0) and (NumericCode<>:par1) Group by LetterCode "
                                         "ORDER BY LetterCode").arg(CountryColumns));
    // Each DataKind names its member query through a pointer to member. A kind with no statement
    // only gets its object name here.
    for (const DataKind &kind : DataKind::all()) {
        Query *query = this->*kind.query;
        query->setObjectName(QLatin1String(kind.queryName));
        if (kind.sql)
            query->setSQL(QString::fromUtf8(kind.sql));
    }

    qRegisterMetaType<StoreChange>();
    // The connection is direct, so pending writes are announced before transactionEnded's emitter
    // returns, on the thread that ended the transaction.
    connect(MyEmbCon, &EmbeddedConnection::transactionEnded, this, &Tdm::announcePending, Qt::DirectConnection);
    announceWritesOf(mqryCountryEx, StoreChange::Table::Countries);
    for (const DataKind &kind : DataKind::all())
        announceWritesOf(this->*kind.query, kind.table);
}

Tdm::~Tdm() = default;

void Tdm::openAhead()
{
    // Only a complete store: making one forks a child, which must not happen while
    // another thread is busy in the window's libraries. A folder that cannot be named
    // here fails again, and is reported, in DataModuleCreate.
    try {
        if (!QFileInfo::exists(StoreCreation::completeMarker(StoreFolder::path())))
            return;
    } catch (const TessaranError &) {
        return;
    }
    // The future stores any exception SetSettingConnect throws, and DataModuleCreate's get()
    // rethrows it on the caller's thread.
    m_opening = std::async(std::launch::async, [this] { SetSettingConnect(); });
}

void Tdm::DataModuleCreate()
{
    try {
        // valid() is true only until get() is called. A second DataModuleCreate therefore opens
        // synchronously again.
        if (m_opening.valid())
            m_opening.get();
        else
            SetSettingConnect();
        setCurrentConnecting(MyEmbCon);
        // The failure is cleared only once opening and every shared query's Open have succeeded.
        m_openFailure.clear();
        if (onServer()) {
            // The counters are emptied so that the first poll only records baselines. A table with
            // no known value is never reported as moved.
            m_changeCounters.clear();
            pollChanges();
            m_changePoll->start();
        }
    } catch (const TessaranError &error) {
        m_openFailure = error.message();
        throw;
    }
}

void Tdm::SetSettingConnect()
{
    const QString programFolder = ProgramFolder::path();
    // utf8mb4: the full Unicode form of the server's utf8.
    MyEmbCon->setCharset(QStringLiteral("utf8mb4"));
    if (MyEmbCon->onServer()) {
        try {
            ServerSetup::prepare(MyEmbCon, programFolder + QStringLiteral("/create.sql"));
            openDatabase();
        } catch (const TessaranError &error) {
            throw TessaranError(QStringLiteral("The store on the database server %1 cannot be opened: %2")
                                    .arg(MyEmbCon->serverName(), error.message()));
        }
        return;
    }
    const QString dataFolder = StoreFolder::path();
    MyEmbCon->setBaseFolder(programFolder + QLatin1Char('/'));
    MyEmbCon->setDataFolder(dataFolder + QLatin1Char('/'));
    try {
        StoreFolder::requireWritable(dataFolder);
        m_openNotice = StoreCreation::prepare(programFolder, dataFolder, programFolder + QStringLiteral("/create.sql"));
        // requireWritable runs before prepare, so an unwritable existing folder is reported with
        // its own cause rather than as a failure during creation. makePrivate runs after prepare,
        // so the store that was just moved into place is covered too.
        StoreFolder::makePrivate(dataFolder);
        openDatabase();
    } catch (const TessaranError &error) {
        // Every message names the data folder: the user must know which store failed.
        if (error.message().contains(QDir::toNativeSeparators(dataFolder)))
            throw;
        throw TessaranError(QStringLiteral("The store in the data folder %1 cannot be opened: %2")
                                .arg(QDir::toNativeSeparators(dataFolder), error.message()));
    }
}

void Tdm::openDatabase()
{
    MyEmbCon->setDatabase(ServerSetup::databaseName());
    MyEmbCon->open();
    MyEmbCon->setCountingChanges(false);
    const QString upgraded = SchemaSteps::apply(MyEmbCon);
    MyEmbCon->setCountingChanges(true);
    if (!upgraded.isEmpty())
        m_openNotice += (m_openNotice.isEmpty() ? QString() : QStringLiteral(" ")) + upgraded;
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

void Tdm::requireOpenStore() const
{
    // The kept opening failure is checked first, so callers see the real cause rather than "not
    // open".
    if (!m_openFailure.isEmpty())
        throw TessaranError(m_openFailure);
    if (!m_currentConnection || !m_currentConnection->connected())
        throw TessaranError(QStringLiteral("The store is not open"));
}

EmbeddedConnection *Tdm::store()
{
    requireOpenStore();
    return m_currentConnection;
}

void Tdm::ExecuteScript(const QString &sql)
{
    requireOpenStore();
    MyScript1->SQL() = QStringList{sql};
    // Statements before a failing one stay applied: whatever the outcome the country
    // list is reread and anything may have changed.
    const auto afterwards = [this] {
        // The script's writes are not known table by table, so on a server the counter is advanced
        // as for any table, and every view is told that anything may have changed.
        if (onServer())
            MyEmbCon->advanceCounter(ChangeCounter::anything());
        RefreshCountryList();
        announce(StoreChange::anything());
    };
    try {
        MyScript1->Execute();
    } catch (const TessaranError &) {
        afterwards();
        throw;
    }
    afterwards();
}

bool Tdm::pollChanges()
{
    EmbeddedConnection *connection = store();
    std::unique_ptr<Query> rows;
    QHash<QString, qint64> own;
    // Read with the moves of this program's own writes up to the same moment.
    DatabaseThread::run([&] {
        rows = OneOffQuery::open(connection, ChangeCounter::read());
        own = connection->takeOwnAdvances();
    });
    QList<StoreChange> moved;
    const Field table = rows->FieldByName(QStringLiteral("TableName"));
    const Field counter = rows->FieldByName(QStringLiteral("Counter"));
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const auto known = m_changeCounters.constFind(table.AsString());
        // A table counts as moved when its known value plus this program's own advances differs
        // from the read counter. For example, known 10 and own 2 with a counter of 12 is not
        // moved, but a counter of 13 means another writer moved it. A table seen for the first
        // time only sets its baseline.
        if (known != m_changeCounters.cend() && *known + own.value(table.AsString()) != counter.AsInteger())
            moved << ChangeCounter::changeOf(table.AsString());
        // The newest value is stored whether or not the table moved, so the next poll compares
        // against it.
        m_changeCounters.insert(table.AsString(), counter.AsInteger());
    }
    if (moved.isEmpty())
        return false;
    // countForeignWrite is called once per poll that found foreign changes, however many tables
    // moved.
    MyEmbCon->countForeignWrite();
    for (const StoreChange &change : moved)
        announce(change);
    return true;
}

void Tdm::RefreshCountryList()
{
    m_selection->keepingRow([this] { myqryCountry->Reopen(); });
}

QString Tdm::FlagIconToHex()
{
    requireOpenStore();
    // The current row's FlagIcon bytes are wrapped in a read-only buffer so that StreamToHex can
    // read them as a stream.
    QByteArray bytes = myqryCountry->FieldByName(QStringLiteral("FlagIcon")).AsBytes();
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return StreamToHex(stream);
}

void Tdm::HexToFlagIcon(const QString &text)
{
    requireOpenStore();
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    // HexToStream writes the decoded bytes through the buffer into bytes, which are then stored in
    // the current row's FlagIcon field.
    HexToStream(text, stream);
    myqryCountry->FieldByName(QStringLiteral("FlagIcon")).setValue(bytes);
}
