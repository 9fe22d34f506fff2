/*
 * The tests drive a Selection over a StoreFixture whose Tdm holds the list queries, and check with
 * QSignalSpy how many signals each select call emits and which "par1" and "par2" values it leaves
 * on the queries. initTestCase loads three countries once. Before each test, init returns the
 * selection to the first country, currency 840 and the exchange-rate kind, so each test starts
 * from the same selection. The rate list takes the chosen currency as par1 and the country's
 * currency code as par2, and the dated lists take the country id.
 */
#include "tests/support/StoreFixture.h"

#include "store/Query.h"
#include "store/Selection.h"

#include <QtTest>

// The selection is the one mover of the shown lists: each choice announces itself once
// and the lists' parameters follow it.
class SelectionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StoreFixture> store;
    Tdm &dm() { return store->dm(); }
    Selection &selection() { return *dm().selection(); }
    // Country ids in the order loaded, as the tests use them: ids[0] Russia (643), ids[1] Germany
    // (978), ids[2] Japan (392).
    QStringList ids;

private slots:
    void initTestCase()
    {
        store = std::make_unique<StoreFixture>();
        ids = store->loadCountries({{"Russia", "RUB", 643}, {"Germany", "EUR", 978}, {"Japan", "JPY", 392}});
    }

    void init()
    {
        selection().selectCountry(ids[0]);
        selection().selectCurrency(840);
        selection().selectKind(StoreChange::Table::ExchangeRates);
    }

    void selectingACountryMovesEveryListOfIt()
    {
        QSignalSpy country(&selection(), &Selection::countryChanged);
        QSignalSpy currency(&selection(), &Selection::currencyChanged);
        QSignalSpy kind(&selection(), &Selection::kindChanged);
        selection().selectCountry(ids[1]);
        QCOMPARE(country.count(), 1);
        QCOMPARE(country.first().first().toString(), ids[1]);
        QCOMPARE(currency.count(), 0);
        QCOMPARE(kind.count(), 0);
        // Germany's 978 reaches the rate list as par2 while par1 keeps 840 from init, and the
        // country-ex list takes 978 as its par1.
        QCOMPARE(selection().countryCurrency(), 978);
        QCOMPARE(selection().rowCountryId(), ids[1]);
        QCOMPARE(dm().mqryExchangeRate->param("par2").toInt(), 978);
        QCOMPARE(dm().mqryExchangeRate->param("par1").toInt(), 840);
        QCOMPARE(dm().mqryCountryEx->param("par1").toInt(), 978);
        for (Query *dated : {dm().mqryFederalFundsRate, dm().mqryMinimumWage, dm().mqryInflationIndex, dm().mqryVAT})
            QCOMPARE(dated->param("par1").toString(), ids[1]);
        // The same country again reopens its lists but is no new choice.
        selection().selectCountry(ids[1]);
        QCOMPARE(country.count(), 1);
    }

    void aCountryTheListLacksSelectsNone()
    {
        QSignalSpy country(&selection(), &Selection::countryChanged);
        // An unknown id still counts as a choice, so one countryChanged is emitted, no country is
        // held, and the lists get an empty id and currency 0.
        selection().selectCountry(QStringLiteral("{NO-SUCH-COUNTRY}"));
        QCOMPARE(country.count(), 1);
        QVERIFY(!selection().hasCountry());
        QCOMPARE(dm().mqryVAT->param("par1").toString(), QString());
        QCOMPARE(dm().mqryExchangeRate->param("par2").toInt(), 0);
    }

    void selectingACurrencyMovesTheRatesOnly()
    {
        QSignalSpy currency(&selection(), &Selection::currencyChanged);
        QSignalSpy country(&selection(), &Selection::countryChanged);
        // This spy shows that a currency change leaves the VAT list unreset.
        QSignalSpy vatReset(dm().mqryVAT, &Query::reset);
        selection().selectCurrency(978);
        QCOMPARE(currency.count(), 1);
        QCOMPARE(currency.first().first().toInt(), 978);
        QCOMPARE(country.count(), 0);
        QCOMPARE(vatReset.count(), 0);
        // The new currency becomes par1, and par2 keeps Russia's 643 from init.
        QCOMPARE(dm().mqryExchangeRate->param("par1").toInt(), 978);
        QCOMPARE(dm().mqryExchangeRate->param("par2").toInt(), 643);
    }

    void selectingAKindBringsItsListToTheSelection()
    {
        // A list request without a selected country left the VAT list on Germany.
        Query *vat = dm().mqryVAT;
        vat->Close();
        vat->setParam("par1", ids[1]);
        vat->Open();
        // With the country list placed on Japan, the checks below show that selectKind uses the
        // selected country ids[0], not that row.
        store->locateCountry(QStringLiteral("Japan"));
        QSignalSpy kind(&selection(), &Selection::kindChanged);
        QSignalSpy reopened(&selection(), &Selection::listReopened);
        selection().selectKind(StoreChange::Table::VAT);
        QCOMPARE(kind.count(), 1);
        QCOMPARE(kind.first().first().value<StoreChange::Table>(), StoreChange::Table::VAT);
        QCOMPARE(selection().kind(), StoreChange::Table::VAT);
        QCOMPARE(vat->param("par1").toString(), ids[0]);
        QCOMPARE(selection().rowCountryId(), ids[0]);
        QCOMPARE(reopened.count(), 1);
        // A list that already follows the selection is not reopened.
        QSignalSpy ratesReset(dm().mqryExchangeRate, &Query::reset);
        // Going back to ExchangeRates is announced as a kind change (count 2), but that list
        // already carries the selection's parameters, so neither listReopened nor its reset fires.
        selection().selectKind(StoreChange::Table::ExchangeRates);
        QCOMPARE(reopened.count(), 1);
        QCOMPARE(ratesReset.count(), 0);
        QCOMPARE(kind.count(), 2);
    }

    void listRequestsLeaveASelectionAlone()
    {
        QSignalSpy vatReset(dm().mqryVAT, &Query::reset);
        QSignalSpy country(&selection(), &Selection::countryChanged);
        // Asking for Germany's VAT list must neither reset the VAT query nor change the selection,
        // so par1 stays ids[0].
        QCOMPARE(dm().GetNDSListByCountry(QStringLiteral("Germany")), QString());
        QCOMPARE(vatReset.count(), 0);
        QCOMPARE(country.count(), 0);
        QCOMPARE(selection().rowCountryId(), ids[0]);
        QCOMPARE(dm().mqryVAT->param("par1").toString(), ids[0]);
    }
};

QTEST_GUILESS_MAIN(SelectionTest)
#include "tst_Selection.moc"
