/*
 * Drives QueryTableModel from both sides over a Query on tblcurrency. Changes made through the
 * query (insert, append, edit, post, cancel, delete, locate, reopen, close) must reach the model
 * as the matching Qt signals in the right order. Edits made through the model's setData, submit
 * and revert must reach the store. ModelLog turns each signal into a text entry so a test can
 * compare the whole sequence, while QAbstractItemModelTester checks every signal for consistency
 * as it happens. Each test gets three fresh countries and a newly opened countries query from
 * init, and storedNames reads the table directly so written rows can be told from rows that are
 * only shown.
 */
#include "tests/support/StoreFixture.h"

#include "store/CurrentRowLink.h"
#include "store/QueryTableModel.h"
#include "platform/RecordId.h"
#include "platform/TessaranError.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using QuerySteps = std::function<void(Query &)>;
// Lets a lambda of steps travel through a QTest data column and QFETCH.
Q_DECLARE_METATYPE(QuerySteps)

namespace {

// What a view hears from the model, one entry per signal, in order.
class ModelLog : public QObject
{
public:
    // Only signals emitted after this logger is connected are recorded, so anything the model
    // emits while being built is never logged.
    explicit ModelLog(QueryTableModel *model)
    {
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { entries << "aboutToReset"; });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { entries << "reset"; });
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &, int first, int last) { entries << rows("aboutToInsert", first, last); });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { entries << rows("inserted", first, last); });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &, int first, int last) { entries << rows("aboutToRemove", first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex &, int first, int last) { entries << rows("removed", first, last); });
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, model](const QModelIndex &from, const QModelIndex &to) {
                    // A row changes as a whole.
                    QCOMPARE(from.column(), 0);
                    // Each dataChanged must span column 0 to the last column; a narrower range
                    // fails the test inside the slot itself.
                    QCOMPARE(to.column(), model->columnCount() - 1);
                    entries << rows("changed", from.row(), to.row());
                });
        connect(model, &QAbstractItemModel::headerDataChanged, this,
                [this](Qt::Orientation, int first, int last) { entries << rows("header", first, last); });
        // Logged as "current N", where N is -1 when the query has no current row.
        connect(model, &QueryTableModel::currentRowChanged, this,
                [this](int row) { entries << QStringLiteral("current %1").arg(row); });
    }

    QStringList entries;

private:
    // Formats a single row as "inserted 3" and a range as "inserted 1-2".
    static QString rows(const char *what, int first, int last)
    {
        return first == last ? QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(first)
                             : QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
    }
};

const QString Name = QStringLiteral("CountryName_International");

// Fills the three fields a new row needs in order to post. Rows that skip the ID fail to post, as
// the failing-post and refused-move tests show.
void setNew(Query &q, const QString &name, int numericCode)
{
    q.FieldByName(QStringLiteral("ID")).setValue(NewRecordID());
    q.FieldByName(Name).setValue(name);
    q.FieldByName(QStringLiteral("NumericCode")).setValue(numericCode);
}

} // namespace

// The store's queries as Qt item models: signals before and after every change, the
// rows a view sees, the current row in both directions, in-place editing.
class QueryTableModelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    // Reopened for every test by init. It is sorted by name and filtered by :min, so changing the
    // parameter can shrink the result.
    std::unique_ptr<Query> countries;
    // Icon bytes read from the store before any init replaces the countries; used to give test
    // rows a flag.
    QByteArray russianFlag;
    Tdm &dm() { return store->dm(); }

    // Reads names through the model's data(), so it shows unposted edits and keeps rows in the
    // model's order, which is not re-sorted.
    QStringList shownNames(const QueryTableModel &model)
    {
        const int column = model.query()->fieldIndex(Name);
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.data(model.index(row, column)).toString();
        return names;
    }

    // Reads the table itself in sorted order, so only rows actually written count.
    QStringList storedNames()
    {
        Query q(dm().MyEmbCon, QStringLiteral("SELECT CountryName_International FROM tblcurrency ORDER BY 1"));
        q.Open();
        QStringList names;
        for (q.First(); !q.Eof(); q.Next())
            names << q.fieldAt(0).AsString();
        return names;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        store = std::make_unique<StoreFixture>();
        // Runs before any init, while the fixture still holds its own Russia record.
        Query flag(dm().MyEmbCon, QStringLiteral("SELECT FlagIcon FROM tblcurrency WHERE CountryName_International='Russia'"));
        flag.Open();
        russianFlag = flag.fieldAt(0).AsBytes();
        QVERIFY(russianFlag.startsWith(QByteArray("\0\0\1\0", 4)));   // an ICO file
    }

    void init()
    {
        // Codes 1, 2 and 3 all pass :min = 0, so the query opens on Alpha, Beta, Gamma with row 0
        // current.
        store->loadCountries({{"Alpha", "AAA", 1}, {"Beta", "BBB", 2}, {"Gamma", "CCC", 3}});
        countries = std::make_unique<Query>(
            dm().MyEmbCon, QStringLiteral("SELECT ID, CountryName_International, NumericCode, FlagIcon FROM tblcurrency "
                                          "WHERE NumericCode >= :min ORDER BY CountryName_International"));
        countries->setParam(QStringLiteral("min"), 0);
        countries->Open();
    }

    void changesReachTheModelInOrder_data()
    {
        QTest::addColumn<QuerySteps>("steps");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QStringList>("stored");

        const QStringList abg{"Alpha", "Beta", "Gamma"};
        // Insert at row 1 puts the new row at 1. The three setValue calls and the post give four
        // "changed 1". The model keeps Bravo where it was inserted, while the table sorts it after
        // Beta.
        QTest::newRow("insert, post") << QuerySteps([](Query &q) {
            q.setRecNo(1);
            q.Insert();
            setNew(q, "Bravo", 5);
            q.Post();
        }) << QStringList{"current 1", "aboutToInsert 1", "inserted 1", "current 1",
                          "changed 1", "changed 1", "changed 1", "changed 1"}
           << QStringList{"Alpha", "Bravo", "Beta", "Gamma"} << 1 << QStringList{"Alpha", "Beta", "Bravo", "Gamma"};
        QTest::newRow("insert into an empty result") << QuerySteps([](Query &q) {
            // Reopen closes and then opens, so each step gives a reset and "current -1". With min
            // 100 nothing matches, so the insert becomes row 0, and Delta's code 150 passes the
            // filter.
            q.setParam(QStringLiteral("min"), 100);
            q.Reopen();
            q.Insert();
            setNew(q, "Delta", 150);
            q.Post();
        }) << QStringList{"aboutToReset", "reset", "current -1", "aboutToReset", "reset", "current -1",
                          "aboutToInsert 0", "inserted 0", "current 0", "changed 0", "changed 0", "changed 0", "changed 0"}
           << QStringList{"Delta"} << 0 << QStringList{"Alpha", "Beta", "Delta", "Gamma"};
        QTest::newRow("append, cancel") << QuerySteps([](Query &q) {
            // Cancel removes the appended row 3 and returns to the row that was current before
            // Append, here 0.
            q.Append();
            q.FieldByName(Name).setValue(QStringLiteral("Delta"));
            q.Cancel();
        }) << QStringList{"aboutToInsert 3", "inserted 3", "current 3", "changed 3",
                          "aboutToRemove 3", "removed 3", "current 0"}
           << abg << 0 << abg;
        // First() posts the pending append before moving, which gives the fourth "changed 3" and
        // then "current 0".
        QTest::newRow("append, moving away posts") << QuerySteps([](Query &q) {
            q.Append();
            setNew(q, "Delta", 4);
            q.First();
        }) << QStringList{"aboutToInsert 3", "inserted 3", "current 3", "changed 3", "changed 3", "changed 3",
                          "changed 3", "current 0"}
           << QStringList{"Alpha", "Beta", "Gamma", "Delta"} << 0 << QStringList{"Alpha", "Beta", "Delta", "Gamma"};
        // Post throws because the row has no ID. The row stays shown and the query stays in Insert
        // state, with no signal after the single setValue.
        QTest::newRow("a failing post keeps the new row") << QuerySteps([](Query &q) {
            q.Append();
            q.FieldByName(Name).setValue(QStringLiteral("Nameless"));
            QVERIFY_THROWS_EXCEPTION(TessaranError, q.Post());
            QCOMPARE(q.state(), Query::State::Insert);
        }) << QStringList{"aboutToInsert 3", "inserted 3", "current 3", "changed 3"}
           << QStringList{"Alpha", "Beta", "Gamma", "Nameless"} << 3 << abg;
        QTest::newRow("edit, post") << QuerySteps([](Query &q) {
            q.setRecNo(2);
            q.Edit();
            q.FieldByName(Name).setValue(QStringLiteral("Gamma II"));
            q.Post();
        }) << QStringList{"current 2", "changed 2", "changed 2"}
           << QStringList{"Alpha", "Beta", "Gamma II"} << 2 << QStringList{"Alpha", "Beta", "Gamma II"};
        // rowValue already shows the edited buffer before posting; Cancel restores the old value
        // with a second "changed 0".
        QTest::newRow("edit shows unposted values, cancel") << QuerySteps([](Query &q) {
            q.Edit();
            q.FieldByName(Name).setValue(QStringLiteral("Alpha II"));
            QCOMPARE(q.rowValue(0, q.fieldIndex(Name)).toString(), QStringLiteral("Alpha II"));
            q.Cancel();
        }) << QStringList{"changed 0", "changed 0"} << abg << 0 << abg;
        // An edit posted with nothing changed emits no signal at all.
        QTest::newRow("edit, post without a change") << QuerySteps([](Query &q) {
            q.Edit();
            q.Post();
        }) << QStringList{} << abg << 0 << abg;
        // After row 1 is deleted, Gamma moves up into row 1, which stays current.
        QTest::newRow("delete a middle row") << QuerySteps([](Query &q) {
            q.setRecNo(1);
            q.Delete();
        }) << QStringList{"current 1", "aboutToRemove 1", "removed 1", "current 1"}
           << QStringList{"Alpha", "Gamma"} << 1 << QStringList{"Alpha", "Gamma"};
        // Deleting the last row moves current back to the new last row, 1.
        QTest::newRow("delete the last row") << QuerySteps([](Query &q) {
            q.Last();
            q.Delete();
        }) << QStringList{"current 2", "aboutToRemove 2", "removed 2", "current 1"}
           << QStringList{"Alpha", "Beta"} << 1 << QStringList{"Alpha", "Beta"};
        // Delete on an unposted insert only drops it: nothing is written and Gamma is back at row
        // 2.
        QTest::newRow("delete while inserting cancels the insert") << QuerySteps([](Query &q) {
            q.setRecNo(2);
            q.Insert();
            q.Delete();
        }) << QStringList{"current 2", "aboutToInsert 2", "inserted 2", "current 2",
                          "aboutToRemove 2", "removed 2", "current 2"}
           << abg << 2 << abg;
        // A failed Locate returns false and leaves row 2 current without any signal.
        QTest::newRow("locate") << QuerySteps([](Query &q) {
            QVERIFY(q.Locate(Name, QStringLiteral("Gamma")));
            QVERIFY(!q.Locate(Name, QStringLiteral("Omega")));
        }) << QStringList{"current 2"} << abg << 2 << abg;
        // Locate posts the pending insert first. Aardvark stays at row 0, so Beta is found at row
        // 2.
        QTest::newRow("locate while inserting posts first") << QuerySteps([](Query &q) {
            q.Insert();
            setNew(q, "Aardvark", 9);
            QVERIFY(q.Locate(Name, QStringLiteral("Beta")));
        }) << QStringList{"aboutToInsert 0", "inserted 0", "current 0", "changed 0", "changed 0", "changed 0",
                          "changed 0", "current 2"}
           << QStringList{"Aardvark", "Alpha", "Beta", "Gamma"} << 2
           << QStringList{"Aardvark", "Alpha", "Beta", "Gamma"};
        // With min 2 only Beta (2) and Gamma (3) pass, and the reopened query lands on row 0.
        QTest::newRow("reopen with another parameter") << QuerySteps([](Query &q) {
            q.setParam(QStringLiteral("min"), 2);
            q.Reopen();
        }) << QStringList{"aboutToReset", "reset", "current -1", "aboutToReset", "reset", "current 0"}
           << QStringList{"Beta", "Gamma"} << 0 << abg;
        QTest::newRow("close") << QuerySteps([](Query &q) { q.Close(); })
                               << QStringList{"aboutToReset", "reset", "current -1"} << QStringList{} << -1 << abg;
        // The query ends closed, with no rows and RecNo -1, after a single reset.
        QTest::newRow("a failing open leaves the query closed") << QuerySteps([](Query &q) {
            q.setSQL(QStringLiteral("SELECT * FROM nothing"));
            QVERIFY_THROWS_EXCEPTION(TessaranError, q.Open());
        }) << QStringList{"aboutToReset", "reset", "current -1"} << QStringList{} << -1 << abg;
    }
    void changesReachTheModelInOrder()
    {
        QFETCH(QuerySteps, steps);
        QFETCH(QStringList, heard);
        QFETCH(QStringList, shown);
        QFETCH(int, recNo);
        QFETCH(QStringList, stored);

        QueryTableModel model(countries.get());
        // Reports any mismatch between the signals and the rows the model reports as a QtTest
        // failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Connected after the model is built, so the log holds only what the steps cause.
        ModelLog log(&model);
        QCOMPARE(shownNames(model), (QStringList{"Alpha", "Beta", "Gamma"}));

        steps(*countries);
        // A QVERIFY inside the steps only leaves the lambda, so stop here to avoid follow-on
        // failures.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(log.entries, heard);
        QCOMPARE(model.rowCount(), shown.size());
        // Skipped when no rows are expected, as in the cases that leave the query closed.
        if (!shown.isEmpty())
            QCOMPARE(shownNames(model), shown);
        QCOMPARE(model.currentRow(), recNo);
        // The model's current row and the query's RecNo must agree.
        QCOMPARE(countries->RecNo(), recNo);
        QCOMPARE(storedNames(), stored);
    }

    void cellsShowTheStoreTexts()
    {
        // Literal columns cover a decimal, a negative decimal, a date, an integer, a NULL and
        // text.
        Query q(dm().MyEmbCon, QStringLiteral("SELECT CAST(7.7500 AS DECIMAL(19,4)) AS amount, CAST(-0.5 AS DECIMAL(19,4)) AS negative, "
                                              "DATE('2010-06-15') AS day, 42 AS number, NULL AS nothing, 'text' AS words"));
        q.Open();
        QueryTableModel model(&q);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Under ru_RU decimals use a comma and drop trailing zeros (7.7500 shows as 7,75), dates
        // read dd.MM.yyyy, and NULL shows as an empty string.
        const QStringList texts{"7,75", "-0,5", "15.06.2010", "42", "", "text"};
        QCOMPARE(model.columnCount(), texts.size());
        for (int column = 0; column < texts.size(); ++column) {
            QCOMPARE(model.data(model.index(0, column)).toString(), texts[column]);
            QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), q.fieldDef(column).name);
        }
        // Numbers are right-aligned, while the text column 5 gets no alignment value at all.
        QCOMPARE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QVERIFY(!model.data(model.index(0, 5), Qt::TextAlignmentRole).isValid());
        // EditRole gives the typed value, a QDate, rather than the display text.
        QCOMPARE(model.data(model.index(0, 2), Qt::EditRole), QVariant(QDate(2010, 6, 15)));
        // A model is read-only until setEditable(true) is called.
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void headersFollowDisplayLabels()
    {
        // myqryCountry belongs to the fixture that all tests share, so the label is put back at
        // the end.
        QueryTableModel model(dm().myqryCountry);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        ModelLog log(&model);
        const int column = dm().myqryCountry->fieldIndex(QStringLiteral("Currency_International"));
        Field field = dm().myqryCountry->FieldByName(QStringLiteral("Currency_International"));
        field.setDisplayLabel(QStringLiteral("Валюта (International name)"));
        // Setting the same label again emits nothing, so only one "header" entry is expected.
        field.setDisplayLabel(QStringLiteral("Валюта (International name)"));
        QCOMPARE(log.entries, QStringList{QStringLiteral("header %1").arg(column)});
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("Валюта (International name)"));
        // The label survives a reopen of the query.
        dm().myqryCountry->Reopen();
        QCOMPARE(model.headerData(column, Qt::Horizontal).toString(), QStringLiteral("Валюта (International name)"));
        field.setDisplayLabel(QStringLiteral("Currency_International"));
    }

    void flagIconIsMadeOncePerRow()
    {
        // Gives Alpha and Beta the same flag bytes; Gamma keeps none.
        for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
            QVERIFY(countries->Locate(Name, name));
            countries->Edit();
            countries->FieldByName(QStringLiteral("FlagIcon")).setValue(russianFlag);
            countries->Post();
        }
        QueryTableModel model(countries.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int flagColumn = countries->fieldIndex(QStringLiteral("FlagIcon"));
        auto icon = [&](int row) { return model.data(model.index(row, flagColumn), Qt::DecorationRole).value<QIcon>(); };

        const QIcon alpha = icon(0);
        QVERIFY(!alpha.isNull());
        QCOMPARE(alpha.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QVERIFY(icon(2).isNull());   // Gamma has no flag
        // Only DecorationRole of the flag column yields an icon. DisplayRole there and
        // DecorationRole on other columns are empty.
        QVERIFY(!model.data(model.index(0, flagColumn)).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::DecorationRole).isValid());
        // Asking again gives the same cacheKey, so the icon was built once and reused.
        QCOMPARE(icon(0).cacheKey(), alpha.cacheKey());
        const qint64 beta = icon(1).cacheKey();

        countries->setRecNo(0);
        countries->Edit();
        countries->FieldByName(Name).setValue(QStringLiteral("Alpha II"));
        countries->Post();
        // Posting row 0 drops its cached icon and a new one is built, while Beta's stays.
        QVERIFY(icon(0).cacheKey() != alpha.cacheKey());
        QCOMPARE(icon(1).cacheKey(), beta);

        // The cache follows its rows through inserts and deletes.
        countries->Insert();
        // The insert at current row 0 shifts Beta's cached icon from row 1 to row 2 together with
        // its row.
        QVERIFY(icon(0).isNull());
        QCOMPARE(icon(2).cacheKey(), beta);
        countries->Cancel();
        QCOMPARE(icon(1).cacheKey(), beta);
        countries->setRecNo(0);
        // With Alpha deleted, Beta's icon moves up to row 0.
        countries->Delete();
        QCOMPARE(icon(0).cacheKey(), beta);
    }

    void currentRowFollowsBothWays_data()
    {
        QTest::addColumn<QuerySteps>("steps");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("stored");

        const QStringList abg{"Alpha", "Beta", "Gamma"};
        QTest::newRow("setRecNo") << QuerySteps([](Query &q) { q.setRecNo(2); }) << 2 << abg;
        QTest::newRow("locate") << QuerySteps([](Query &q) { q.Locate(Name, QStringLiteral("Beta")); }) << 1 << abg;
        QTest::newRow("first") << QuerySteps([](Query &q) { q.Last(); q.First(); }) << 0 << abg;
        // Reopen lands on row 0, not on the row that was current before.
        QTest::newRow("reopen") << QuerySteps([](Query &q) { q.setRecNo(2); q.Reopen(); }) << 0 << abg;
        QTest::newRow("close") << QuerySteps([](Query &q) { q.Close(); }) << -1 << abg;
        QTest::newRow("append") << QuerySteps([](Query &q) { q.Append(); }) << 3 << abg;
        // Insert at row 1 puts the new row at 1; cancelling it leaves Beta current at row 1 again.
        QTest::newRow("cancel an insert") << QuerySteps([](Query &q) {
            q.setRecNo(1);
            q.Insert();
            setNew(q, "Delta", 4);
            q.Cancel();
        }) << 1 << abg;
        // Cancelling an append returns to row 1, where the query was before the Append.
        QTest::newRow("cancel an append") << QuerySteps([](Query &q) {
            q.setRecNo(1);
            q.Append();
            setNew(q, "Delta", 4);
            q.Cancel();
        }) << 1 << abg;
        QTest::newRow("delete the first row") << QuerySteps([](Query &q) { q.Delete(); }) << 0
                                              << QStringList{"Beta", "Gamma"};
        QTest::newRow("delete the last row") << QuerySteps([](Query &q) { q.Last(); q.Delete(); }) << 1
                                             << QStringList{"Alpha", "Beta"};
    }
    void currentRowFollowsBothWays()
    {
        QFETCH(QuerySteps, steps);
        QFETCH(int, row);
        QFETCH(QStringList, stored);

        QueryTableModel model(countries.get());
        // CurrentRowLink ties the selection's current index to the query's row in both directions.
        QItemSelectionModel selection(&model);
        CurrentRowLink link(&model, &selection);
        // None of the moves here may report a failure.
        QSignalSpy failed(&model, &QueryTableModel::failed);
        // The link starts the view on the query's current row, 0.
        QCOMPARE(selection.currentIndex().row(), 0);

        // The view moves the query.
        selection.setCurrentIndex(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(countries->RecNo(), 1);
        selection.setCurrentIndex(model.index(0, 1), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(countries->RecNo(), 0);

        // The query moves the view; the view's own moves during a change of the rows
        // (off a removed row) do not move the query.
        steps(*countries);
        QCOMPARE(countries->RecNo(), row);
        // After Close the view has no current index, and its row() is -1.
        QCOMPARE(selection.currentIndex().row(), row);
        QCOMPARE(storedNames(), stored);
        QCOMPARE(failed.count(), 0);
    }

    void refusedMoveKeepsTheViewOnTheRow()
    {
        QueryTableModel model(countries.get());
        QItemSelectionModel selection(&model);
        CurrentRowLink link(&model, &selection);
        QSignalSpy failed(&model, &QueryTableModel::failed);

        countries->Append();   // no ID: the row cannot be written
        QCOMPARE(selection.currentIndex().row(), 3);
        // The link tries to move the query, which first posts the append. The post fails, so
        // failed fires once with a message naming ID.
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(failed.count(), 1);
        QVERIFY2(failed.at(0).at(0).toString().contains(QLatin1String("ID")), qPrintable(failed.at(0).at(0).toString()));
        // The refused move leaves the query inserting on row 3 and puts the view back on row 3.
        QCOMPARE(countries->state(), Query::State::Insert);
        QCOMPARE(countries->RecNo(), 3);
        QCOMPARE(selection.currentIndex().row(), 3);

        countries->FieldByName(QStringLiteral("ID")).setValue(NewRecordID());
        // With an ID the post succeeds and the move goes through; the new row remains as a fourth
        // row.
        selection.setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(countries->state(), Query::State::Browse);
        QCOMPARE(countries->RecNo(), 0);
        QCOMPARE(countries->RecordCount(), 4);
    }

    void editingInPlace_data()
    {
        QTest::addColumn<QStringList>("edits");   // "row:column=value", "submit", "revert"
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("failures");

        const QStringList abg{"Alpha", "Beta", "Gamma"};
        // submit posts the pending edit at once.
        QTest::newRow("edit, submit") << QStringList{"1:CountryName_International=Beta II", "submit"}
                                      << QStringList{"Alpha", "Beta II", "Gamma"}
                                      << QStringList{"Alpha", "Beta II", "Gamma"} << QStringList{};
        // Without a submit or leaving the row, the edit is only shown, not written.
        QTest::newRow("edit waits for the row to be left")
            << QStringList{"1:CountryName_International=Beta II"} << QStringList{"Alpha", "Beta II", "Gamma"} << abg
            << QStringList{};
        // Editing row 2 posts row 0's edit first; row 2's edit then waits unwritten.
        QTest::newRow("editing another row writes the first")
            << QStringList{"0:CountryName_International=Alpha II", "2:CountryName_International=Gamma II"}
            << QStringList{"Alpha II", "Beta", "Gamma II"} << QStringList{"Alpha II", "Beta", "Gamma"} << QStringList{};
        // revert drops both pending cells of row 1.
        QTest::newRow("two cells of a row, revert")
            << QStringList{"1:CountryName_International=Beta II", "1:NumericCode=22", "revert"} << abg << abg
            << QStringList{};
        // Text that is not a number is refused in setData and reported through failed, leaving the
        // row unchanged.
        QTest::newRow("not a number") << QStringList{"1:NumericCode=9x"} << abg << abg
                                      << QStringList{"'9x' is not a valid value for the field 'NumericCode'"};
        // "@0" copies row 0's ID onto row 1. submit then fails on the duplicate key and reports
        // the database's message.
        QTest::newRow("a key that exists")
            << QStringList{"1:ID=@0", "submit"} << abg << abg << QStringList{"Duplicate entry"};
    }
    void editingInPlace()
    {
        QFETCH(QStringList, edits);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, failures);

        QueryTableModel model(countries.get());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy failed(&model, &QueryTableModel::failed);
        const QModelIndex name = model.index(0, countries->fieldIndex(Name));
        // Before setEditable(true) every cell refuses edits and setData returns false.
        QVERIFY(!(model.flags(name) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(name, QStringLiteral("Refused")));
        model.setEditable(true);
        QVERIFY(model.flags(name) & Qt::ItemIsEditable);
        // The flag column stays read-only even on an editable model.
        QVERIFY(!(model.flags(model.index(0, countries->fieldIndex(QStringLiteral("FlagIcon")))) & Qt::ItemIsEditable));

        for (const QString &edit : std::as_const(edits)) {
            if (edit == QLatin1String("submit")) {
                model.submit();
            } else if (edit == QLatin1String("revert")) {
                model.revert();
            } else {
                // Parses "row:field=value". The field is a name, turned into a column through
                // fieldIndex.
                const int row = edit.section(QLatin1Char(':'), 0, 0).toInt();
                const QString field = edit.section(QLatin1Char(':'), 1).section(QLatin1Char('='), 0, 0);
                QString value = edit.section(QLatin1Char('='), 1);
                if (value.startsWith(QLatin1Char('@')))   // the ID of another row
                    value = countries->rowValue(value.mid(1).toInt(), 0).toString();
                model.setData(model.index(row, countries->fieldIndex(field)), value);
            }
        }
        QCOMPARE(shownNames(model), shown);
        QCOMPARE(storedNames(), stored);
        // failed must fire exactly once per expected message, in the same order.
        QCOMPARE(failed.count(), failures.size());
        for (int i = 0; i < failures.size(); ++i)
            QVERIFY2(failed.at(i).at(0).toString().contains(failures[i]), qPrintable(failed.at(i).at(0).toString()));
    }

    void numberEditIsStored()
    {
        QueryTableModel model(countries.get());
        model.setEditable(true);
        const int code = countries->fieldIndex(QStringLiteral("NumericCode"));
        // Spaces around the number are accepted; the stored 952 then finds Beta's currency code,
        // BBB.
        QVERIFY(model.setData(model.index(1, code), QStringLiteral(" 952 ")));
        QVERIFY(model.submit());
        QCOMPARE(dm().GetCurrencyIDbyName(QStringLiteral("NumericCode"), QStringLiteral("952")), QStringLiteral("BBB"));
        // An empty text stores NULL rather than 0.
        QVERIFY(model.setData(model.index(1, code), QString()));
        QVERIFY(model.submit());
        QVERIFY(countries->rowValue(1, code).isNull());
    }
};

// QTEST_MAIN provides a GUI application, which the QIcon checks need.
QTEST_MAIN(QueryTableModelTest)
#include "tst_QueryTableModel.moc"
