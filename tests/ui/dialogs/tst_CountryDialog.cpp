/*
 * Drives the country dialog through the main window's commands on a real store and checks both
 * what it shows and what reaches tblcurrency. One WindowFixture serves the whole test case and is
 * reset before each test, so each starts from Germany, Russia and the United States. Each test
 * triggers a command by object name through runWithDialog. The handler it passes works the
 * TCountryEdtFrm through grid rows and named buttons, closes it with OK or cancel, and returns its
 * result. Outcomes are then read back with SQL through the fixture's rows.
 */
#include "tests/support/WindowFixture.h"

#include "ui/dialogs/FlagIcon.h"
#include "ui/dialogs/FlagImageEdit.h"
#include "tests/ui/dialogs/IcoImages.h"
#include "ui/widgets/MessageBox.h"
#include "store/Query.h"
#include "ui/dialogs/TCountryEdtFrm.h"
#include "store/Tdm.h"

#include <QBuffer>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// The country dialog edits the country list's row in place: add with a new flag, edit,
// cancel of each, and a refused row that keeps the dialog open with the typing kept.
class CountryDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    Tdm &dm() { return fixture->dm(); }

    // Writes into the column-0 cell of the grid row that rowOf gives for the field name; shown
    // reads the same cell back.
    static void type(TCountryEdtFrm &dialog, const QString &field, const QString &text)
    {
        dialog.cxDBVerticalGrid1->item(dialog.rowOf(field), 0)->setText(text);
    }
    static QString shown(TCountryEdtFrm &dialog, const QString &field)
    {
        return dialog.cxDBVerticalGrid1->item(dialog.rowOf(field), 0)->text();
    }
    // Clicks the dialog's child button of that object name; the tests use cxButton1 for OK and
    // cxButton2 for cancel.
    static void press(TCountryEdtFrm &dialog, const char *button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    }

    // Lines such as "Germany EUR 978", ordered by international name.
    QStringList countries()
    {
        return fixture->rows(QStringLiteral("SELECT CountryName_International, LetterCode, NumericCode FROM tblcurrency "
                                            "ORDER BY CountryName_International"));
    }

    // Image sizes in ICO file order, as Qt's reader decodes them.
    static QList<QSize> iconSizes(const QByteArray &ico)
    {
        QList<QSize> sizes;
        for (const QImage &image : icoImages(ico))
            sizes << image.size();
        return sizes;
    }

private slots:
    void initTestCase()
    {
        // Built only once, because the store fixture allows a single instance per process.
        fixture = std::make_unique<WindowFixture>();
    }

    void init()
    {
        // Every test starts from the three stored countries, with Russia current.
        fixture->reset();
    }

    void add_data()
    {
        // ok picks OK or cancel; stored is the country list expected afterwards.
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("OK posts the row") << true
                                          << QStringList{"Germany EUR 978", "Italy EUR 380", "Russia RUB 643",
                                                         "United States USD 840"};
        QTest::newRow("cancel undoes the insertion")
            << false << QStringList{"Germany EUR 978", "Russia RUB 643", "United States USD 840"};
    }
    void add()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        Query *list = dm().myqryCountry;
        const int before = list->RecordCount();
        const QString message = fixture->runWithDialog("dxBarButton16", [&](QDialog &box) {
            auto &dialog = as<TCountryEdtFrm>(box);
            dialog.show();
            // QCOMPARE and QVERIFY return from the function they are in when they fail. Inside
            // this lambda a failure ends only the lambda, so the handler still presses a button
            // and closes the modal dialog.
            [&] {
                // The add command has already put the list into Insert before the dialog appears.
                QCOMPARE(list->state(), Query::State::Insert);
                QCOMPARE(shown(dialog, QStringLiteral("CountryName_International")), QString());
                QVERIFY(dialog.cxDBImage1->flag().isEmpty());
                // The grid shows the listed rows; the identifier and the flag rows are hidden.
                QVERIFY(!dialog.cxDBVerticalGrid1->isRowHidden(dialog.rowOf(QStringLiteral("LetterCode"))));
                QVERIFY(dialog.cxDBVerticalGrid1->isRowHidden(dialog.rowOf(QStringLiteral("id"))));
                QCOMPARE(dialog.cxDBVerticalGrid1->verticalHeaderItem(dialog.rowOf(QStringLiteral("LetterCode")))->text(),
                         QStringLiteral("Буквенный код"));
                type(dialog, QStringLiteral("CountryName_International"), QStringLiteral("Italy"));
                type(dialog, QStringLiteral("CountryName_National"), QStringLiteral("Italia"));
                type(dialog, QStringLiteral("LetterCode"), QStringLiteral("EUR"));
                type(dialog, QStringLiteral("NumericCode"), QStringLiteral("380"));
                // The PNG fixture becomes the new row's flag.
                dialog.cxDBImage1->loadFile(QFINDTESTDATA("fixtures/tricolour.png"));
            }();
            press(dialog, ok ? "cxButton1" : "cxButton2");
            return dialog.result();
        });
        // An empty text means that no message box appeared.
        QCOMPARE(message, QString());
        QCOMPARE(countries(), stored);
        QCOMPARE(list->state(), Query::State::Browse);
        // The count grows only on OK: 3 rows become 4.
        QCOMPARE(list->RecordCount(), before + (ok ? 1 : 0));
        QCOMPARE(fixture->window().activeKind(), TMainFrm::Kind::Countries);
        if (!ok)
            return;
        // The new row has a fresh identifier and the flag in both sizes; it is the current row.
        QCOMPARE(list->FieldByName(QStringLiteral("CountryName_International")).AsString(), QStringLiteral("Italy"));
        const QString id = list->FieldByName(QStringLiteral("ID")).AsString();
        // The new identifier must be 38 characters long and start with '{'.
        QCOMPARE(id.size(), 38);
        QVERIFY(id.startsWith(QLatin1Char('{')));
        // HEX brings the blob through rows as text; fromHex turns it back into bytes.
        const QStringList flags = fixture->rows(
            QStringLiteral("SELECT HEX(FlagIcon) FROM tblcurrency WHERE ID='%1'").arg(id));
        // value(0) gives an empty text when no row matches, so the sizes come out as an empty list
        // and the comparison fails.
        QCOMPARE(iconSizes(QByteArray::fromHex(flags.value(0).toLatin1())), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    }

    void edit_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("OK posts the change") << true
                                             << QStringList{"Germany EUR 978", "Russian Federation RUB 643",
                                                            "United States USD 840"};
        QTest::newRow("cancel undoes the edit") << false
                                                << QStringList{"Germany EUR 978", "Russia RUB 643", "United States USD 840"};
    }
    void edit()
    {
        QFETCH(bool, ok);
        QFETCH(QStringList, stored);
        // Russia is made the current row so that the edit command opens it.
        fixture->store().locateCountry(QStringLiteral("Russia"));
        fixture->runWithDialog("dxBarButton17", [&](QDialog &box) {
            auto &dialog = as<TCountryEdtFrm>(box);
            dialog.show();
            [&] {
                QCOMPARE(shown(dialog, QStringLiteral("CountryName_International")), QStringLiteral("Russia"));
                QCOMPARE(shown(dialog, QStringLiteral("LetterCode")), QStringLiteral("RUB"));
                QCOMPARE(shown(dialog, QStringLiteral("NumericCode")), QStringLiteral("643"));
                type(dialog, QStringLiteral("CountryName_International"), QStringLiteral("Russian Federation"));
            }();
            press(dialog, ok ? "cxButton1" : "cxButton2");
            return dialog.result();
        });
        QCOMPARE(countries(), stored);
        QCOMPARE(dm().myqryCountry->state(), Query::State::Browse);
        // section(' ', 0, -3) drops the last two words: "Russian Federation RUB 643" gives
        // "Russian Federation", and on cancel "Russia RUB 643" gives "Russia".
        QCOMPARE(dm().myqryCountry->FieldByName(QStringLiteral("CountryName_International")).AsString(),
                 stored.at(1).section(QLatin1Char(' '), 0, -3));
    }

    // A refused row keeps the dialog open with what was typed and says why; fixing it
    // and pressing OK again posts it. Nothing is written before.
    void refusedRowKeepsTheDialogOpen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("good");
        QTest::addColumn<QString>("message");
        // The message names the field by its row's caption, in the window's language.
        const QString letterCode = QStringLiteral("Буквенный код: ");
        const QString numericCode = QStringLiteral("Цифровой код: ");
        QTest::newRow("letter code of two letters")
            << "LetterCode" << "EU" << "EUR" << letterCode + "\"EU\" is not three Latin capital letters (such as EUR)";
        QTest::newRow("letter code in small letters")
            << "LetterCode" << "eur" << "EUR" << letterCode + "\"eur\" is not three Latin capital letters (such as EUR)";
        QTest::newRow("empty letter code") << "LetterCode" << "" << "EUR" << letterCode + "must not be empty";
        QTest::newRow("numeric code out of range")
            << "NumericCode" << "1000" << "380" << numericCode + "\"1000\" is not a whole number from 0 to 999";
        QTest::newRow("numeric code not a number")
            << "NumericCode" << "3a" << "380" << numericCode + "\"3a\" is not a whole number from 0 to 999";
        // A single space counts as empty.
        QTest::newRow("empty name") << "CountryName_International" << " " << "Italy"
                                    << "Страна (международное название): must not be empty";
        // Both 300 and 256 characters go past the 255 the message names.
        QTest::newRow("name longer than its column")
            << "CountryName_International" << QString(300, QLatin1Char('I')) << "Italy"
            << "Страна (международное название): is longer than 255 characters";
        QTest::newRow("currency name longer than its column")
            << "Currency_International" << QString(256, QLatin1Char('E')) << "Euro"
            << "Валюта (международное название): is longer than 255 characters";
    }
    void refusedRowKeepsTheDialogOpen()
    {
        QFETCH(QString, field);
        QFETCH(QString, bad);
        QFETCH(QString, good);
        QFETCH(QString, message);
        QString refusal;
        fixture->runWithDialog("dxBarButton16", [&](QDialog &box) {
            auto &dialog = as<TCountryEdtFrm>(box);
            dialog.show();
            // A valid row is typed first, so that only the field under test is wrong once bad
            // overwrites it.
            type(dialog, QStringLiteral("CountryName_International"), QStringLiteral("Italy"));
            type(dialog, QStringLiteral("LetterCode"), QStringLiteral("EUR"));
            type(dialog, QStringLiteral("NumericCode"), QStringLiteral("380"));
            type(dialog, field, bad);
            // The refusal box gets Ok, and its text is read right after pressing OK.
            MessageBox::setNextAnswer(QMessageBox::Ok);
            press(dialog, "cxButton1");
            refusal = MessageBox::lastText();
            [&] {
                QVERIFY(dialog.isVisible());
                QCOMPARE(shown(dialog, field), bad);
                // Still three rows: nothing was written by the refused attempt.
                QCOMPARE(countries().size(), 3);
            }();
            // With the field fixed, pressing OK again posts the row and closes the dialog.
            type(dialog, field, good);
            press(dialog, "cxButton1");
            return dialog.result();
        });
        QCOMPARE(refusal, message);
        QCOMPARE(countries(), (QStringList{"Germany EUR 978", "Italy EUR 380", "Russia RUB 643", "United States USD 840"}));
    }

    // A cell's editor takes no more characters than the field's column.
    void editorsTakeTheirColumnsLength_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("maxLength");
        QTest::newRow("letter code") << "LetterCode" << 3;
        QTest::newRow("international name") << "CountryName_International" << 255;
        QTest::newRow("national language") << "NationalLanguage_National" << 255;
    }
    void editorsTakeTheirColumnsLength()
    {
        QFETCH(QString, field);
        QFETCH(int, maxLength);
        // Stays -1 if no QLineEdit editor is found, which makes the final comparison fail.
        int taken = -1;
        fixture->runWithDialog("dxBarButton17", [&](QDialog &box) {
            auto &dialog = as<TCountryEdtFrm>(box);
            dialog.show();
            QTableWidget *grid = dialog.cxDBVerticalGrid1;
            // A cell's editor opens as the cell becomes current.
            const QModelIndex cell = grid->model()->index(dialog.rowOf(field), 0);
            grid->setCurrentIndex(cell);
            // If becoming current did not open an editor, edit opens one.
            if (!grid->indexWidget(cell))
                grid->edit(cell);
            if (auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(cell)))
                taken = editor->maxLength();
            // Cancel leaves the row unchanged.
            press(dialog, "cxButton2");
            return dialog.result();
        });
        QCOMPARE(taken, maxLength);
    }

    // The dialog shows a flag of the shipped catalogue (a PNG-compressed ICO).
    void showsTheRowsFlag()
    {
        // Builds the flag bytes from the SVG fixture, then stores them directly, outside the
        // dialog.
        const QByteArray flag = FlagIcon::fromImageFile(QFINDTESTDATA("fixtures/tricolour.svg"));
        dm().MyEmbCon->execute(QStringLiteral("UPDATE tblcurrency SET FlagIcon=:f WHERE CountryName_International='Russia'"),
                               {{QStringLiteral("f"), flag}});
        // The list is reopened so that it sees bytes written behind its back.
        dm().myqryCountry->Reopen();
        fixture->store().locateCountry(QStringLiteral("Russia"));
        fixture->runWithDialog("dxBarButton17", [&](QDialog &box) {
            auto &dialog = as<TCountryEdtFrm>(box);
            dialog.show();
            [&] {
                // The dialog holds exactly the stored bytes and draws a pixmap from them.
                QCOMPARE(dialog.cxDBImage1->flag(), flag);
                QVERIFY(!dialog.cxDBImage1->pixmap().isNull());
            }();
            press(dialog, "cxButton2");
            return dialog.result();
        });
    }
};

// QTEST_MAIN provides the application object that the shown widgets need.
QTEST_MAIN(CountryDialogTest)
#include "tst_CountryDialog.moc"
