/*
 * Exercises the add, edit and delete commands of every dated kind and of VAT through their
 * dialogs, against the real store behind WindowFixture. A case seeds records through the Tdm data
 * module's add calls, then reopens the kind's list and focuses a day. It opens a dialog through a
 * window action, checks its prefill and its "date already has a record" warning, edits it, and
 * presses OK or Cancel. Afterwards it compares the table rows, the message reported and the record
 * in focus. Checks inside a dialog are wrapped in an immediately called lambda, so a failing
 * comparison still reaches press() and closes the dialog.
 */
#include "tests/support/WindowFixture.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "localization/Localizer.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"
#include "platform/OleDate.h"
#include "store/Query.h"
#include "ui/dialogs/TAddFFRfrm.h"
#include "ui/dialogs/TExchangeRateEdtFrm.h"
#include "ui/dialogs/TMinimumWageFrm.h"
#include "ui/dialogs/TNDSFrm1.h"
#include "store/Tdm.h"

#include <QAction>
#include <QDateEdit>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The add, edit and delete commands of the dated kinds and VAT, through their dialogs,
// over the real store: what the dialog shows, what is stored and what has the focus.
class EditCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    Tdm &dm() { return fixture->dm(); }
    TMainFrm &window() { return fixture->window(); }

    // Builds an amount from decimal text as the data rows write it, for example "30,25" or "4330".
    static Currency amount(const QString &text) { return Currency::fromDecimalText(text); }
    // An empty text stands for today, matching the "empty: today" prefill columns.
    static QDate day(const QString &text) { return text.isEmpty() ? QDate::currentDate() : QDate::fromString(text, Qt::ISODate); }

    // Presses the dialog's OK or cancel button, as the user would.
    static int press(QDialog &dialog, bool ok)
    {
        // Keeps the last button whose "is it OK" test matches ok. With ok false, that is the last
        // button not labelled "OK".
        QPushButton *button = nullptr;
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
            if ((candidate->text() == QLatin1String("OK")) == ok)
                button = candidate;
        // A real mouse click, so the dialog's own OK handling and checks run.
        QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    }

    // The focused record's day in a kind's list, as ISO text.
    static QString focusedDay(Query *query)
    {
        // RecNo below zero means no current record, which gives an empty string.
        return query->RecNo() < 0 ? QString() : query->FieldByName(QStringLiteral("DayDate")).AsDate().toString(Qt::ISODate);
    }

    void focusDay(TMainFrm::Kind kind, const QString &focus)
    {
        // An empty focus leaves the list's own current record. A day that cannot be located fails
        // the case.
        if (!focus.isEmpty())
            QVERIFY(window().kindQuery(kind)->Locate(QStringLiteral("DayDate"), day(focus)));
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WindowFixture>();
    }

    void init()
    {
        fixture->reset();
    }

    void exchangeRates_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("existing");   // "day rate" of roubles per US dollar
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("prefillDay");     // empty: today
        QTest::addColumn<QString>("prefillRate");    // empty: not checked (add keeps the last one)
        QTest::addColumn<QString>("prefillUnits");
        QTest::addColumn<int>("prefillCurrency");
        QTest::addColumn<bool>("warningOnShow");
        QTest::addColumn<QString>("typedDay");       // empty: left as it is
        QTest::addColumn<QString>("typedRate");
        QTest::addColumn<bool>("warningAfter");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");     // "day from to rate units source"
        QTest::addColumn<QString>("message");

        // An empty list with dollars selected. The typed 30,1234 is stored as 30.1234 with nominal
        // 1 and source manual.
        QTest::newRow("add a new day") << "dxBarButton6" << QStringList() << "" << "" << "" << "1" << 840 << false
                                       << "2010-05-28" << "30,1234" << false << true
                                       << QStringList{"2010-05-28 643 840 30.1234 1 manual"} << "";
        // Typing a day that already has a rate shows the warning. OK then rewrites that day's
        // record, so the table still holds one row.
        QTest::newRow("add on a day that has one updates it")
            << "dxBarButton6" << QStringList{"2010-05-28 30"} << "" << "" << "" << "1" << 840 << false << "2010-05-28"
            << "31,5" << true << true << QStringList{"2010-05-28 643 840 31.5 1 manual"} << "";
        QTest::newRow("add cancelled") << "dxBarButton6" << QStringList{"2010-05-28 30"} << "" << "" << "" << "1" << 840
                                       << false << "2010-05-29" << "31" << false << false
                                       << QStringList{"2010-05-28 643 840 30 1 manual"} << "";
        // Edit shows the focused record: day 28, rate "30,25". The warning is shown at once
        // because that day holds the record being edited.
        QTest::newRow("edit of the focused rate") << "dxBarButton7" << QStringList{"2010-05-27 29", "2010-05-28 30,25"}
                                                  << "2010-05-28" << "2010-05-28" << "30,25" << "1" << 840 << true << ""
                                                  << "30,5" << true << true
                                                  << QStringList{"2010-05-27 643 840 29 1 manual",
                                                                 "2010-05-28 643 840 30.5 1 manual"}
                                                  << "";
        // Moving the day to 29 hides the warning. The 28th keeps its record and the 29th gets a
        // new one.
        QTest::newRow("edit of the date leaves the old record")
            << "dxBarButton7" << QStringList{"2010-05-28 30"} << "2010-05-28" << "2010-05-28" << "30,00" << "1" << 840 << true
            << "2010-05-29" << "30,75" << false << true
            << QStringList{"2010-05-28 643 840 30 1 manual", "2010-05-29 643 840 30.75 1 manual"} << "";
        // With an empty list shown and currency 0 selected, the edit action is disabled.
        // runWithDialog reports "<no dialog>" and nothing is stored.
        QTest::newRow("edit of the shown empty list is disabled")
            << "dxBarButton7" << QStringList() << "" << "" << "" << "1" << 0 << false << "2010-05-28"
            << "30" << false << true << QStringList() << "<no dialog>";
    }
    void exchangeRates()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, existing);
        QFETCH(QString, focus);
        QFETCH(QString, prefillDay);
        QFETCH(QString, prefillRate);
        QFETCH(QString, prefillUnits);
        QFETCH(int, prefillCurrency);
        QFETCH(bool, warningOnShow);
        QFETCH(QString, typedDay);
        QFETCH(QString, typedRate);
        QFETCH(bool, warningAfter);
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        QFETCH(QString, message);

        // Each existing entry is "day rate", stored from the same currency pair with nominal 1.
        for (const QString &rate : existing) {
            const QStringList parts = rate.split(QLatin1Char(' '));
            dm().ExchangeRateAdd(643, 840, amount(parts[1]), amount(QStringLiteral("1")), day(parts[0]), QStringLiteral("manual"));
        }
        // The list is reread so the seeded records are in it before focusing.
        window().reopenKind(TMainFrm::Kind::ExchangeRates);
        focusDay(TMainFrm::Kind::ExchangeRates, focus);
        // An empty list has no record to take the currency from. Add gets 840 selected so the
        // prefill can be checked, while edit gets 0.
        if (existing.isEmpty())
            window().setSelectedCurrency(action == QLatin1String("dxBarButton7") ? 0 : 840);

        const QString shown = fixture->runWithDialog(qPrintable(action), [&](QDialog &box) {
            auto &dialog = as<TExchangeRateEdtFrm>(box);
            dialog.show();
            // The lambda is called at once. A failing QCOMPARE returns only from it, so press()
            // below still closes the dialog.
            [&] {
                QCOMPARE(dialog.cxDateEdit1->date(), day(prefillDay));
                if (!prefillRate.isEmpty())
                    QCOMPARE(dialog.cxCurrencyEdit1->text(), prefillRate);
                QCOMPARE(dialog.cxCurrencyEdit2->amount(), amount(prefillUnits));
                QCOMPARE(dialog.chosenCurrency(), prefillCurrency);
                QCOMPARE(dialog.cxDBLabel1->text(), QStringLiteral("RUB"));
                QCOMPARE(dialog.cxLabel2->isVisible(), warningOnShow);
                if (!typedDay.isEmpty())
                    dialog.cxDateEdit1->setDate(day(typedDay));
                // The rate is set after the day. The warning is then read again to check it
                // follows the final day.
                dialog.cxCurrencyEdit1->setAmount(amount(typedRate));
                QCOMPARE(dialog.cxLabel2->isVisible(), warningAfter);
            }();
            return press(dialog, ok);
        });
        QCOMPARE(shown, message);
        // Rows are ordered by day, so the list compares in the order the data rows write it.
        QCOMPARE(fixture->rows(QStringLiteral("SELECT DayDate, FromCurrency, ToCurrency, FromNumberUnits, ToNumberUnits, "
                                              "Source FROM tblexchangerate ORDER BY DayDate")),
                 stored);
        QCOMPARE(window().activeKind(), TMainFrm::Kind::ExchangeRates);
        // After a stored change, the list is reread and focuses its first record, which is the
        // earliest day here.
        if (ok && message.isEmpty()) {
            // The list is reread and its first record has the focus.
            Query *rates = dm().mqryExchangeRate;
            QCOMPARE(rates->RecordCount(), stored.size());
            QCOMPARE(focusedDay(rates), stored.first().section(QLatin1Char(' '), 0, 0));
        }
    }

    void datedValues_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("existing");   // "day value"
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prefillDay");
        QTest::addColumn<QString>("prefillAmount");
        QTest::addColumn<bool>("warningOnShow");
        QTest::addColumn<QString>("typedDay");
        QTest::addColumn<QString>("typedAmount");
        QTest::addColumn<bool>("warningAfter");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("focusAfter");

        const int refinancing = int(TMainFrm::Kind::RefinancingRate);
        const int inflation = int(TMainFrm::Kind::InflationIndex);
        // The captions are compared in Russian, the language the fixture's window starts in.
        const QString refinancingCaption = QStringLiteral("Ставка рефинансирования");
        const QString inflationCaption = QStringLiteral("Индекс инфляции");
        QTest::newRow("refinancing add") << "dxBarButton12" << refinancing << QStringList() << "" << refinancingCaption
                                         << "" << "0,00" << false << "2010-06-01" << "8" << false << true
                                         << QStringList{"2010-06-01 8 manual"} << "2010-06-01";
        // Unlike exchange rates, a second refinancing record on the same day is added, not merged.
        QTest::newRow("refinancing add on a day that has one adds a second")
            << "dxBarButton12" << refinancing << QStringList{"2010-06-01 8"} << "" << refinancingCaption << "" << "0,00"
            << false << "2010-06-01" << "7,75" << true << true << QStringList{"2010-06-01 7.75 manual", "2010-06-01 8 manual"}
            << "2010-06-01";
        // The focused record on the 1st moves to 1 July. The 15th stays, and the focus follows the
        // edited record.
        QTest::newRow("refinancing edit rewrites the focused record on another day")
            << "dxBarButton13" << refinancing << QStringList{"2010-06-01 8", "2010-06-15 7,75"} << "2010-06-01"
            << refinancingCaption << "2010-06-01" << "8,00" << true << "2010-07-01" << "7,5" << false << true
            << QStringList{"2010-06-15 7.75 manual", "2010-07-01 7.5 manual"} << "2010-07-01";
        // Cancel stores nothing and leaves the focus on the record that was edited.
        QTest::newRow("refinancing edit cancelled") << "dxBarButton13" << refinancing << QStringList{"2010-06-01 8"}
                                                    << "2010-06-01" << refinancingCaption << "2010-06-01" << "8,00" << true
                                                    << "2010-07-01" << "9" << false << false
                                                    << QStringList{"2010-06-01 8 manual"} << "2010-06-01";
        QTest::newRow("inflation add on a day that has one adds a second")
            << "dxBarButton22" << inflation << QStringList{"2010-02-01 1,6"} << "" << inflationCaption << "" << "0,00"
            << false << "2010-02-01" << "1,25" << true << true << QStringList{"2010-02-01 1.25 manual", "2010-02-01 1.6 manual"}
            << "2010-02-01";
        // Editing on the record's own day keeps the warning on, and the record is rewritten in
        // place.
        QTest::newRow("inflation edit") << "dxBarButton23" << inflation << QStringList{"2010-01-01 2,4"} << "2010-01-01"
                                        << inflationCaption << "2010-01-01" << "2,40" << true << "2010-01-01" << "2,5"
                                        << true << true << QStringList{"2010-01-01 2.5 manual"} << "2010-01-01";
    }
    void datedValues()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(QStringList, existing);
        QFETCH(QString, focus);
        QFETCH(QString, caption);
        QFETCH(QString, prefillDay);
        QFETCH(QString, prefillAmount);
        QFETCH(bool, warningOnShow);
        QFETCH(QString, typedDay);
        QFETCH(QString, typedAmount);
        QFETCH(bool, warningAfter);
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        QFETCH(QString, focusAfter);

        const auto kindCode = TMainFrm::Kind(kind);
        const bool refinancing = kindCode == TMainFrm::Kind::RefinancingRate;
        for (const QString &record : existing) {
            const QStringList parts = record.split(QLatin1Char(' '));
            // Both kinds share one dialog and one row format. Only the store call and the table
            // differ.
            if (refinancing)
                dm().FederalFundsRateAdd(amount(parts[1]), day(parts[0]), QStringLiteral("manual"));
            else
                dm().InflationIndexAdd(amount(parts[1]), day(parts[0]), QStringLiteral("manual"));
        }
        window().reopenKind(kindCode);
        focusDay(kindCode, focus);

        const QString shown = fixture->runWithDialog(qPrintable(action), [&](QDialog &box) {
            auto &dialog = as<TAddFFRfrm>(box);
            dialog.show();
            [&] {
                // The shared dialog must know which of its two kinds it was opened for.
                QCOMPARE(dialog.IsRefinancingRate, refinancing);
                QCOMPARE(dialog.windowTitle(), caption);
                QCOMPARE(dialog.cxDateEdit1->date(), day(prefillDay));
                QCOMPARE(dialog.cxCurrencyEdit1->text(), prefillAmount);
                QCOMPARE(dialog.cxLabel3->isVisible(), warningOnShow);
                dialog.cxDateEdit1->setDate(day(typedDay));
                QCOMPARE(dialog.cxLabel3->isVisible(), warningAfter);
                // Select-all before typing replaces the prefilled amount instead of adding to it.
                QTest::keyClick(dialog.cxCurrencyEdit1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog.cxCurrencyEdit1, typedAmount);
            }();
            return press(dialog, ok);
        });
        QCOMPARE(shown, QString());
        const QString table = refinancing ? QStringLiteral("tblfederalfundsrate") : QStringLiteral("tblinflationindex");
        // The Russia id is put into the text in quotes in place of :c. Ordering by day then value
        // keeps two records on one day in a fixed order.
        QCOMPARE(fixture->rows(QStringLiteral("SELECT DayDate, mvalue, Source FROM %1 WHERE RefCountry=:c ORDER BY DayDate, mvalue")
                                   .arg(table).replace(QStringLiteral(":c"), QLatin1Char('\'') + fixture->store().idOf(QStringLiteral("Russia")) + QLatin1Char('\''))),
                 stored);
        QCOMPARE(window().activeKind(), kindCode);
        QCOMPARE(focusedDay(window().kindQuery(kindCode)), focusAfter);
    }

    // The shared dialog asks the store of its own kind: a day with an inflation record
    // but no refinancing rate shows no warning in the refinancing dialog.
    void refinancingAfterInflationWarnsOfItsOwnKind()
    {
        // Only an inflation record exists on 1 February, and no refinancing rate.
        dm().InflationIndexAdd(amount(QStringLiteral("1,6")), QDate(2010, 2, 1), QStringLiteral("manual"));
        // Opens the given action, sets the day to 1 February, reads the warning and cancels, so
        // nothing is stored.
        const auto showDay = [&](const char *action) {
            bool warned = false;
            fixture->runWithDialog(action, [&](QDialog &box) {
                auto &dialog = as<TAddFFRfrm>(box);
                dialog.show();
                dialog.cxDateEdit1->setDate(QDate(2010, 2, 1));
                warned = dialog.cxLabel3->isVisible();
                return press(dialog, false);
            });
            return warned;
        };
        QVERIFY(showDay("dxBarButton22"));
        QVERIFY(!showDay("dxBarButton12"));
    }

    void minimumWage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("prefill");   // "day month hour"; empty day: today
        QTest::addColumn<bool>("warningOnShow");
        QTest::addColumn<QString>("typed");     // "day month hour"
        QTest::addColumn<bool>("warningAfter");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("focusAfter");

        // The list holds 2009-01-01 4330/26 and 2010-01-01 4330/26,5.
        const QString wage2009 = QStringLiteral("2009-01-01 4330 26 manual");
        const QString wage2010 = QStringLiteral("2010-01-01 4330 26.5 manual");
        // Adding on 2010-01-01 makes a second record there. After the reload, the earliest record,
        // 2009-01-01, has the focus.
        QTest::newRow("add on a day that has one adds a second")
            << "dxBarButton9" << "" << "" << false << "2010-01-01 4611 27,25" << true << true
            << QStringList{wage2009, "2010-01-01 4330 26.5 manual", "2010-01-01 4611 27.25 manual"} << "2009-01-01";
        // Edit moves the focused record to 2011 with new amounts, and the focus follows it.
        QTest::newRow("edit of the focused record") << "dxBarButton10" << "2010-01-01" << "2010-01-01 4330 26,5" << true
                                                    << "2011-01-01 4611 27,5" << false << true
                                                    << QStringList{wage2009, "2011-01-01 4611 27.5 manual"} << "2011-01-01";
        QTest::newRow("edit cancelled still reloads, the first record in focus")
            << "dxBarButton10" << "2010-01-01" << "2010-01-01 4330 26,5" << true << "2011-01-01 1 1" << false << false
            << QStringList{wage2009, wage2010} << "2009-01-01";
    }
    void minimumWage()
    {
        QFETCH(QString, action);
        QFETCH(QString, focus);
        QFETCH(QString, prefill);
        QFETCH(bool, warningOnShow);
        QFETCH(QString, typed);
        QFETCH(bool, warningAfter);
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        QFETCH(QString, focusAfter);

        // Both cases start with the same two records: 2009 at 4330/26 and 2010 at 4330/26,5.
        dm().MinimumWageAdd(QDate(2009, 1, 1), amount(QStringLiteral("4330")), amount(QStringLiteral("26")), QStringLiteral("manual"));
        dm().MinimumWageAdd(QDate(2010, 1, 1), amount(QStringLiteral("4330")), amount(QStringLiteral("26,5")), QStringLiteral("manual"));
        window().reopenKind(TMainFrm::Kind::MinimumWage);
        focusDay(TMainFrm::Kind::MinimumWage, focus);
        Query *wages = dm().mqryMinimumWage;
        // A record written by another program meanwhile shows after Cancel too.
        const QString elsewhere = QStringLiteral("1999-01-01");

        fixture->runWithDialog(qPrintable(action), [&](QDialog &box) {
            auto &dialog = as<TMinimumWageFrm>(box);
            dialog.show();
            [&] {
                const QStringList expected = prefill.split(QLatin1Char(' '));
                // An empty prefill means the day is today and the amounts are not checked.
                QCOMPARE(dialog.cxDateEdit1->date(), prefill.isEmpty() ? QDate::currentDate() : day(expected[0]));
                if (!prefill.isEmpty()) {
                    QCOMPARE(dialog.cxCurrencyEdit1->amount(), amount(expected[1]));
                    QCOMPARE(dialog.cxCurrencyEdit2->amount(), amount(expected[2]));
                }
                QCOMPARE(dialog.cxLabel4->isVisible(), warningOnShow);
                const QStringList values = typed.split(QLatin1Char(' '));
                dialog.cxDateEdit1->setDate(day(values[0]));
                QCOMPARE(dialog.cxLabel4->isVisible(), warningAfter);
                dialog.cxCurrencyEdit1->setAmount(amount(values[1]));
                dialog.cxCurrencyEdit2->setAmount(amount(values[2]));
            }();
            // While the dialog is open, a row is written straight into the table with source
            // 'import'. Cancel must still reread the list so this row appears.
            if (!ok)
                dm().MyEmbCon->execute(QStringLiteral("INSERT INTO tblminimumwage (id, RefCountry, DayDate, mValue, mValueInDay, Source) "
                                                      "VALUES ('{00000000-0000-0000-0000-000000000001}', :c, :d, 1, 1, 'import')"),
                                       {{QStringLiteral("c"), fixture->store().idOf(QStringLiteral("Russia"))},
                                        {QStringLiteral("d"), day(elsewhere)}});
            return press(dialog, ok);
        });
        if (!ok) {
            // The list holds the stored rows plus the imported one. 1999-01-01, the earliest, is
            // focused first.
            QCOMPARE(wages->RecordCount(), stored.size() + 1);
            QCOMPARE(focusedDay(wages), elsewhere);
            // The imported row is removed again so the table comparison below sees only the
            // expected rows.
            dm().MyEmbCon->execute(QStringLiteral("DELETE FROM tblminimumwage WHERE Source='import'"));
            focusAfter = stored.first().section(QLatin1Char(' '), 0, 0);
        } else {
            QCOMPARE(focusedDay(wages), focusAfter);
        }
        QCOMPARE(fixture->rows(QStringLiteral("SELECT DayDate, mValue, mValueInDay, Source FROM tblminimumwage "
                                              "ORDER BY DayDate, mValue")),
                 stored);
        QCOMPARE(window().activeKind(), TMainFrm::Kind::MinimumWage);
    }

    // The add dialog of the minimum wage shows the amounts last entered; VAT's shows 0.
    void addPrefillsKeepOrReset()
    {
        // Sets the month amount and rejects without showing the dialog, so only the dialog's kept
        // state can carry the value.
        const auto enterWage = [&](const QString &month) {
            fixture->runWithDialog("dxBarButton9", [&](QDialog &box) {
                auto &dialog = as<TMinimumWageFrm>(box);
                dialog.cxCurrencyEdit1->setAmount(amount(month));
                return QDialog::Rejected;
            });
        };
        enterWage(QStringLiteral("5965"));
        Currency shown;
        fixture->runWithDialog("dxBarButton9", [&](QDialog &box) {
            shown = as<TMinimumWageFrm>(box).cxCurrencyEdit1->amount();
            return QDialog::Rejected;
        });
        // The second add dialog shows 5965, the amount left in the first one, even though that one
        // was rejected.
        QCOMPARE(shown, amount(QStringLiteral("5965")));

        fixture->runWithDialog("dxBarButton25", [&](QDialog &box) {
            auto &dialog = as<TNDSFrm1>(box);
            dialog.cxCurrencyEdit1->setAmount(amount(QStringLiteral("18")));
            dialog.cxTextEdit1->setText(QStringLiteral("Standard"));
            return QDialog::Rejected;
        });
        fixture->runWithDialog("dxBarButton25", [&](QDialog &box) {
            auto &dialog = as<TNDSFrm1>(box);
            [&] {
                // VAT's add dialog starts again at 0,00 with an empty description after a rejected
                // entry.
                QCOMPARE(dialog.cxCurrencyEdit1->text(), QStringLiteral("0,00"));
                QCOMPARE(dialog.cxTextEdit1->text(), QString());
            }();
            return QDialog::Rejected;
        });
    }

    void vat_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("focus");        // the rate in focus
        QTest::addColumn<QString>("prefill");      // "rate|description"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");   // "rate description source"
        QTest::addColumn<QString>("focusAfter");   // the rate in focus

        // After an add, the focus is on the rate 10, while the stored rows are ordered by rate.
        QTest::newRow("add") << "dxBarButton25" << "" << "0,00|" << "20|Standard" << true
                             << QStringList{"10 Food manual", "18 Standard manual", "20 Standard manual"} << "10";
        // Edit rewrites the focused 18 into 20 with the new description, and the focus follows to
        // 20.
        QTest::newRow("edit") << "dxBarButton26" << "18" << "18,00|Standard" << "20|Standard rate" << true
                              << QStringList{"10 Food manual", "20 Standard rate manual"} << "20";
        QTest::newRow("edit cancelled") << "dxBarButton26" << "18" << "18,00|Standard" << "20|Changed" << false
                                        << QStringList{"10 Food manual", "18 Standard manual"} << "18";
    }
    void vat()
    {
        QFETCH(QString, action);
        QFETCH(QString, focus);
        QFETCH(QString, prefill);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        QFETCH(QString, focusAfter);

        // Two rates are seeded, 18 Standard and 10 Food, before the list is reopened.
        dm().VATAdd(amount(QStringLiteral("18")), QStringLiteral("Standard"), QStringLiteral("manual"));
        dm().VATAdd(amount(QStringLiteral("10")), QStringLiteral("Food"), QStringLiteral("manual"));
        window().reopenKind(TMainFrm::Kind::VAT);
        Query *rates = dm().mqryVAT;
        if (!focus.isEmpty())
            QVERIFY(rates->Locate(QStringLiteral("mvalue"), QVariant::fromValue(amount(focus))));

        fixture->runWithDialog(qPrintable(action), [&](QDialog &box) {
            auto &dialog = as<TNDSFrm1>(box);
            dialog.show();
            [&] {
                // Rate text and description are joined with '|' to compare with the prefill column
                // in one go.
                QCOMPARE(dialog.cxCurrencyEdit1->text() + QLatin1Char('|') + dialog.cxTextEdit1->text(), prefill);
                QTest::keyClick(dialog.cxCurrencyEdit1, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(dialog.cxCurrencyEdit1, typed.section(QLatin1Char('|'), 0, 0));
                dialog.cxTextEdit1->setText(typed.section(QLatin1Char('|'), 1));
            }();
            return press(dialog, ok);
        });
        QCOMPARE(fixture->rows(QStringLiteral("SELECT mvalue, Description, Source FROM tblvat ORDER BY mvalue")), stored);
        QCOMPARE(window().activeKind(), TMainFrm::Kind::VAT);
        // Reads the current record's rate to check which record has the focus after the reload.
        QCOMPARE(rates->FieldByName(QStringLiteral("mvalue")).AsCurrency(), amount(focusAfter));
    }

    // The dialogs' rows of the caption pass follow the language; "OK" never changes.
    void dialogCaptionsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << "English"
                                 << QStringList{"Refinancing rate", "Date", "Cancel", "A record for this date already exists",
                                                "Exchange rate", "Currency units", "Country", "Statutory minimum wage",
                                                "Value (per month)", "Value (per hour)", "Value added tax", "OK"};
        QTest::newRow("Russian") << "Russian"
                                 << QStringList{"Ставка рефинансирования", "Дата", "Отмена",
                                                "На данную дату запись уже имеется", "Курс валюты", "Номинал валюты",
                                                "Страна", "Минимальный размер оплаты труда", "Значение (в месяц)",
                                                "Значение (в час)", "Налог на добавленную стоимость", "OK"};
    }
    void dialogCaptionsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        // Switches the language before any text is read. Every compared text comes from the
        // dialogs after the switch.
        window().localizer()->setCurrentLanguage(language);
        // Finds the dialog by object name among the window's children, then the named widget
        // inside it.
        const auto child = [&](const char *dialog, const char *name) {
            return window().findChild<QWidget *>(QLatin1String(dialog))->findChild<QWidget *>(QLatin1String(name));
        };
        const auto label = [&](const char *dialog, const char *name) {
            return qobject_cast<QLabel *>(child(dialog, name))->text();
        };
        const auto button = [&](const char *dialog, const char *name) {
            return qobject_cast<QPushButton *>(child(dialog, name))->text();
        };
        const auto title = [&](const char *dialog) {
            return window().findChild<QWidget *>(QLatin1String(dialog))->windowTitle();
        };
        // The order follows the texts column: title, then labels and buttons, dialog by dialog.
        const QStringList shown{title("AddFFRfrm"),
                                label("AddFFRfrm", "cxLabel1"),
                                button("AddFFRfrm", "cxButton1"),
                                label("AddFFRfrm", "cxLabel3"),
                                title("ExchangeRateEdtFrm"),
                                label("ExchangeRateEdtFrm", "cxLabel3"),
                                title("CountryEdtFrm"),
                                title("MinimumWageFrm"),
                                label("MinimumWageFrm", "cxLabel2"),
                                label("MinimumWageFrm", "cxLabel3"),
                                title("NDSFrm1"),
                                button("NDSFrm1", "cxButton2")};
        QCOMPARE(shown, texts);
        // The country dialog's cxButton2 must read the same as AddFFRfrm's cxButton1, the third
        // entry, while in NDSFrm1 cxButton2 is OK.
        QCOMPARE(button("CountryEdtFrm", "cxButton2"), texts.at(2));
    }

    // Edit and delete of the shown kind are disabled while its list is empty, and come
    // back with its first record; from another kind, an edit of an empty list says so
    // and opens no dialog (today's bug: a dialog dated 30.12.1899 whose OK stored it).
    void editAndDeleteFollowTheShownList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("remove");
        QTest::newRow("exchange rates") << int(TMainFrm::Kind::ExchangeRates) << "dxBarButton7" << "dxBarButton8";
        QTest::newRow("minimum wage") << int(TMainFrm::Kind::MinimumWage) << "dxBarButton10" << "dxBarButton11";
        QTest::newRow("refinancing rate") << int(TMainFrm::Kind::RefinancingRate) << "dxBarButton13" << "dxBarButton14";
        QTest::newRow("inflation index") << int(TMainFrm::Kind::InflationIndex) << "dxBarButton23" << "dxBarButton24";
        QTest::newRow("VAT") << int(TMainFrm::Kind::VAT) << "dxBarButton26" << "dxBarButton27";
    }
    void editAndDeleteFollowTheShownList()
    {
        QFETCH(int, kind);
        QFETCH(QString, edit);
        QFETCH(QString, remove);
        const auto code = TMainFrm::Kind(kind);
        const auto action = [&](const QString &name) { return window().findChild<QAction *>(name); };

        // Shown from another kind: enabled, and the edit ends with a message.
        window().findChild<QRadioButton *>(code == TMainFrm::Kind::VAT ? QStringLiteral("cxRadioButton1")
                                                                : QStringLiteral("cxRadioButton5"))->setChecked(true);
        QVERIFY(action(edit)->isEnabled());
        // The lambda would accept a dialog, but the edit of an empty list only reports its
        // message.
        QCOMPARE(fixture->runWithDialog(qPrintable(edit), [](QDialog &) { return int(QDialog::Accepted); }),
                 QStringLiteral("The list is empty: there is no record to edit"));
        // That edit leaves the window on the kind it was meant for, whose empty list now disables
        // edit and delete.
        QCOMPARE(window().activeKind(), code);
        QVERIFY(!action(edit)->isEnabled());
        QVERIFY(!action(remove)->isEnabled());
        QCOMPARE(fixture->runWithDialog(qPrintable(edit), [](QDialog &) { return int(QDialog::Accepted); }),
                 QStringLiteral("<no dialog>"));

        const QString manual = QStringLiteral("manual");
        const QDate day(2010, 1, 1);
        // One record of the kind under test, dated 2010-01-01. VAT takes the default branch.
        switch (code) {
        case TMainFrm::Kind::ExchangeRates: dm().ExchangeRateAdd(643, 840, amount("30"), amount("1"), day, manual); break;
        case TMainFrm::Kind::MinimumWage: dm().MinimumWageAdd(day, amount("4330"), amount("26"), manual); break;
        case TMainFrm::Kind::RefinancingRate: dm().FederalFundsRateAdd(amount("8"), day, manual); break;
        case TMainFrm::Kind::InflationIndex: dm().InflationIndexAdd(amount("1"), day, manual); break;
        default: dm().VATAdd(amount("18"), QString(), manual); break;
        }
        // Rereading the list brings back a first record, which enables edit and delete again.
        window().reopenKind(code);
        QVERIFY(action(edit)->isEnabled());
        QVERIFY(action(remove)->isEnabled());

        // Delete asks the question. The queued Yes removes the only record and empties the list
        // again.
        QCOMPARE(fixture->run(qPrintable(remove), QMessageBox::Yes), QStringLiteral("Удалить текущую запись?"));
        QCOMPARE(window().kindQuery(code)->RecordCount(), 0);
        QVERIFY(!action(edit)->isEnabled());
        QVERIFY(!action(remove)->isEnabled());
    }

    // The rate the window shows for a record and the rate a client is answered are one
    // computation, the rate per unit of the nominal; a nominal of 0 (written by a client
    // or an older release) gives 0 in both, not the unit-less amount.
    void rateShownIsTheRateAnswered_data()
    {
        QTest::addColumn<QString>("stored");    // amount and nominal
        QTest::addColumn<QString>("nominal");
        QTest::addColumn<QString>("rate");      // as the client is answered
        // 3012,34 divided by a nominal of 100 gives 30,1234.
        QTest::newRow("per 100") << "3012,34" << "100" << "30,1234";
        // 3 divided by 20000 is 0,00015. The tie at the fourth decimal goes to the even 0,0002.
        QTest::newRow("a tie goes to even") << "3" << "20000" << "0,0002";
        // A nominal of 0 gives 0,0000 in both places, whatever the stored amount.
        QTest::newRow("nominal 0") << "-5" << "0" << "0,0000";
    }
    void rateShownIsTheRateAnswered()
    {
        QFETCH(QString, stored);
        QFETCH(QString, nominal);
        QFETCH(QString, rate);
        const QDate day(2010, 5, 28);
        dm().ExchangeRateAdd(643, 840, amount(stored), amount(nominal), day, QStringLiteral("manual"));
        // A second record one day earlier lets the focus move from one record to another.
        dm().ExchangeRateAdd(643, 840, amount(QStringLiteral("1")), amount(QStringLiteral("1")), day.addDays(-1),
                             QStringLiteral("manual"));
        window().reopenKind(TMainFrm::Kind::ExchangeRates);
        // The panel follows the focused record.
        focusDay(TMainFrm::Kind::ExchangeRates, day.addDays(-1).toString(Qt::ISODate));
        // Focusing the earlier day and then the tested day proves the panel is recomputed for the
        // focused record.
        focusDay(TMainFrm::Kind::ExchangeRates, day.toString(Qt::ISODate));
        QCOMPARE(window().FastCalcRate().toFixed4Text(), rate);
        // The answer for noon of that day is "N:", the day as dd.MM.yyyy, "=", and the same
        // four-decimal rate as the panel.
        QCOMPARE(dm().GetExchangeRateByDate(QStringLiteral("RUB"), QStringLiteral("USD"), QDateTime(day, QTime(12, 0))),
                 QStringLiteral("N:28.05.2010=") + rate);
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("message");

        const QString question = QStringLiteral("Удалить текущую запись?");
        const QString empty = QStringLiteral("Список пуст: удалять нечего");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        // Two records are seeded per kind, so Yes leaves 1 and No leaves 2.
        QTest::newRow("rate, yes") << "dxBarButton8" << int(TMainFrm::Kind::ExchangeRates) << "tblexchangerate" << false << yes << 1 << question;
        QTest::newRow("rate, no") << "dxBarButton8" << int(TMainFrm::Kind::ExchangeRates) << "tblexchangerate" << false << no << 2 << question;
        // A shown empty list disables delete, so nothing is asked and the message is empty.
        QTest::newRow("rate, shown empty list: disabled") << "dxBarButton8" << int(TMainFrm::Kind::ExchangeRates) << "tblexchangerate" << true << yes << 0 << "";
        QTest::newRow("minimum wage, yes") << "dxBarButton11" << int(TMainFrm::Kind::MinimumWage) << "tblminimumwage" << false << yes << 1 << question;
        QTest::newRow("refinancing, yes") << "dxBarButton14" << int(TMainFrm::Kind::RefinancingRate) << "tblfederalfundsrate" << false << yes << 1 << question;
        QTest::newRow("inflation, no") << "dxBarButton24" << int(TMainFrm::Kind::InflationIndex) << "tblinflationindex" << false << no << 2 << question;
        QTest::newRow("inflation, empty list") << "dxBarButton24" << int(TMainFrm::Kind::InflationIndex) << "tblinflationindex" << true << yes << 0 << empty;
        QTest::newRow("VAT, yes") << "dxBarButton27" << int(TMainFrm::Kind::VAT) << "tblvat" << false << yes << 1 << question;
        // Countries are not seeded here. The count of 2 in tblcurrency is what is left after the
        // one deletion.
        QTest::newRow("country, yes") << "dxBarButton18" << int(TMainFrm::Kind::Countries) << "tblcurrency" << false << yes << 2 << question;
    }
    void deletion()
    {
        QFETCH(QString, action);
        QFETCH(int, kind);
        QFETCH(QString, table);
        QFETCH(bool, empty);
        QFETCH(int, answer);
        QFETCH(int, remaining);
        QFETCH(QString, message);

        if (!empty) {
            const QString manual = QStringLiteral("manual");
            for (const QDate &d : {QDate(2010, 1, 1), QDate(2010, 2, 1)}) {
                dm().ExchangeRateAdd(643, 840, amount(QStringLiteral("30")), amount(QStringLiteral("1")), d, manual);
                dm().MinimumWageAdd(d, amount(QStringLiteral("4330")), amount(QStringLiteral("26")), manual);
                dm().FederalFundsRateAdd(amount(QStringLiteral("8")), d, manual);
                dm().InflationIndexAdd(amount(QStringLiteral("1")), d, manual);
                // The VAT rates are the months, 1 and 2, so the two records differ.
                dm().VATAdd(amount(QString::number(d.month())), QString(), manual);
            }
        }
        window().reopenKind(TMainFrm::Kind(kind));
        // Counted before the action, to check below that deletion never adds rows.
        const int before = fixture->rows(QStringLiteral("SELECT id FROM %1").arg(table)).size();
        // Runs the delete action with the given answer queued for its question and compares the
        // text it shows.
        QCOMPARE(fixture->run(qPrintable(action), QMessageBox::StandardButton(answer)), message);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT id FROM %1").arg(table)).size(), remaining);
        // The table and the reread list must hold the same number of records afterwards.
        QCOMPARE(window().kindQuery(TMainFrm::Kind(kind))->RecordCount(), remaining);
        QCOMPARE(window().activeKind(), TMainFrm::Kind(kind));
        QVERIFY(before >= remaining);
    }
};

QTEST_MAIN(EditCommandsTest)
#include "tst_EditCommands.moc"
