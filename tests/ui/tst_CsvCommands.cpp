// The window's CSV commands: export of the list on screen in the form the save dialog
// chooses, and import through the confirmation dialog, on the real store.
#include "tests/support/WindowFixture.h"

#include "exchange/CsvImport.h"
#include "localization/Localizer.h"
#include "store/Query.h"
#include "ui/MenuMnemonics.h"
#include "ui/dialogs/CsvImportDialog.h"
#include "ui/widgets/ModalDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QtTest>

// One window and store serve all cases; init sets the language back to Russian and resets the
// fixture, so a case sees no rows or language left over from another.
class CsvCommandsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    // Every case writes its files here and reuses names such as rates.csv, overwriting what an
    // earlier case left.
    QTemporaryDir folder;

    Tdm &dm() { return fixture->dm(); }
    // Amounts are built from decimal text, so values like 30.1234 keep their exact digits in the
    // store and in the exported text.
    static Currency amount(const char *text) { return Currency::fromDecimalText(QString::fromLatin1(text)); }

    // The file dialog answered with a file and a filter.
    static std::function<int(QDialog &)> chooseFile(const QString &path, const QString &filter = QString())
    {
        // The returned handler picks the file, and the filter when one is given, then accepts.
        // Other handlers call it first and do their own work afterwards.
        return [path, filter](QDialog &dialog) {
            auto &files = as<QFileDialog>(dialog);
            files.selectFile(path);
            if (!filter.isEmpty())
                files.selectNameFilter(filter);
            return int(QDialog::Accepted);
        };
    }

    void useLanguage(const QString &language)
    {
        QComboBox *selector = fixture->window().cxBarEditItem1;
        // The selector's items carry the language name as data; an unknown name gives index -1,
        // and the check below then fails.
        selector->setCurrentIndex(selector->findData(language));
        // The check runs right after the index changes, so it expects the window to switch
        // languages during that call.
        QCOMPARE(fixture->window().localizer()->CurrentLanguage(), language);
    }

    // The caption of a form row: the label beside the field.
    static QString labelOf(QWidget *field)
    {
        // Every form layout in the field's window is searched, because the code does not know
        // which layout holds the field; a field without a QLabel caption gives an empty string.
        for (QFormLayout *form : field->window()->findChildren<QFormLayout *>())
            if (auto *label = qobject_cast<QLabel *>(form->labelForField(field)))
                return label->text();
        return QString();
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // A failed or short write stops the whole test program, since every later check would
        // depend on the file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        // Set before the fixture builds the window, so anything that reads the default locale then
        // sees Russian.
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
        fixture = std::make_unique<WindowFixture>();
    }

    void init()
    {
        // The language is switched back before the reset, because captionsFollowTheLanguage leaves
        // its own language selected.
        useLanguage(QStringLiteral("Russian"));
        fixture->reset();
    }

    void commandsAreInTheFileMenuAndTheContextMenus()
    {
        QAction *exporting = fixture->window().findChild<QAction *>(QStringLiteral("csvExportAction"));
        QAction *importing = fixture->window().findChild<QAction *>(QStringLiteral("csvImportAction"));
        QVERIFY(exporting && importing);
        // Only export is checked in the File submenu; each listed context menu must hold both
        // commands.
        QVERIFY(fixture->window().dxBarSubItem11->actions().contains(exporting));
        for (const char *menu : {"pmExchangeRate", "pmMinimumWage", "pmFFR", "pmInflationIndex", "pmVAT", "pmCountry"}) {
            auto *context = fixture->window().findChild<QMenu *>(QLatin1String(menu));
            QVERIFY2(context && context->actions().contains(exporting) && context->actions().contains(importing), menu);
        }
    }

    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("commands");   // export, import
        QTest::addColumn<QStringList>("forms");      // the save dialog's filters
        QTest::addColumn<QStringList>("dialog");     // title, header box, separator label, first separator, no column

        QTest::newRow("English") << "English" << QStringList{"Export to CSV...", "Import from CSV..."}
                                 << QStringList{"CSV for programs (*.csv)", "CSV for a spreadsheet in my language (*.csv)"}
                                 << QStringList{"Import from CSV", "The first line names the columns", "Separator",
                                                ", (comma)", "(none)"};
        QTest::newRow("Russian") << "Russian" << QStringList{"Экспорт в CSV...", "Импорт из CSV..."}
                                 << QStringList{"CSV для программ (*.csv)",
                                                "CSV для электронной таблицы на моём языке (*.csv)"}
                                 << QStringList{"Импорт из CSV", "Первая строка содержит названия столбцов",
                                                "Разделитель", ", (запятая)", "(нет)"};
        QTest::newRow("German") << "German" << QStringList{"Als CSV exportieren...", "Aus CSV importieren..."}
                                << QStringList{"CSV für Programme (*.csv)",
                                               "CSV für eine Tabellenkalkulation in meiner Sprache (*.csv)"}
                                << QStringList{"Aus CSV importieren", "Die erste Zeile benennt die Spalten", "Trennzeichen",
                                               ", (Komma)", "(keine)"};
        QTest::newRow("Ukrainian") << "Ukrainian" << QStringList{"Експорт у CSV...", "Імпорт із CSV..."}
                                   << QStringList{"CSV для програм (*.csv)", "CSV для електронної таблиці моєю мовою (*.csv)"}
                                   << QStringList{"Імпорт із CSV", "Перший рядок містить назви стовпців", "Роздільник",
                                                  ", (кома)", "(немає)"};
    }

    void captionsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, forms);
        QFETCH(QStringList, dialog);
        useLanguage(language);
        auto *exporting = fixture->window().findChild<QAction *>(QStringLiteral("csvExportAction"));
        auto *importing = fixture->window().findChild<QAction *>(QStringLiteral("csvImportAction"));
        // Captions are compared after MenuMnemonics::plain, so the expected strings carry no
        // mnemonic markers.
        QCOMPARE((QStringList{MenuMnemonics::plain(exporting->text()), MenuMnemonics::plain(importing->text())}), commands);

        QStringList offered;
        // Rejecting the save dialog exports nothing; the handler only records the filters offered.
        fixture->runWithDialog("csvExportAction", [&](QDialog &files) {
            offered = as<QFileDialog>(files).nameFilters();
            return int(QDialog::Rejected);
        });
        QCOMPARE(offered, forms);

        const QString path = writeFile(QStringLiteral("rates.csv"), "2010-03-01,30.1\n");
        QStringList shown;
        fixture->runWithDialog("csvImportAction", [&](QDialog &files) {
            chooseFile(path)(files);
            // The confirmation's handler must be set before the file dialog is accepted, because
            // the window opens the confirmation as soon as a file is chosen.
            ModalDialog::setNextHandler([&](QDialog &opened) {
                auto &confirm = as<CsvImportDialog>(opened);
                shown = QStringList{confirm.windowTitle(), confirm.headerBox->text(), labelOf(confirm.separatorBox),
                                    confirm.separatorBox->itemText(0), confirm.mappingBoxes.at(0)->itemText(0)};
                return int(QDialog::Rejected);
            });
            return int(QDialog::Accepted);
        });
        QCOMPARE(shown, dialog);
    }

    void exportWritesTheListInTheChosenForm_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("written");

        // The program form uses commas, ISO dates, a point as decimal separator and CRLF line
        // ends. The spreadsheet form starts with a UTF-8 byte order mark and uses semicolons,
        // dd.MM.yyyy and a decimal comma, so 3050.5 becomes 3050,5. Both put headers in the
        // current language first.
        QTest::newRow("for programs") << QStringLiteral("CSV для программ (*.csv)")
                                      << QByteArray("Дата,Значение,Номинал валюты\r\n2010-03-01,30.1234,1\r\n"
                                                    "2010-03-02,3050.5,100\r\n");
        QTest::newRow("for a spreadsheet in my language")
            << QStringLiteral("CSV для электронной таблицы на моём языке (*.csv)")
            << QByteArray("\xEF\xBB\xBF" "Дата;Значение;Номинал валюты\r\n01.03.2010;30,1234;1\r\n02.03.2010;3050,5;100\r\n");
    }

    void exportWritesTheListInTheChosenForm()
    {
        QFETCH(QString, filter);
        QFETCH(QByteArray, written);
        // Two rows on different days, so the expected file also fixes their order by date and
        // carries the nominal of 100 through.
        dm().ExchangeRateAdd(643, 840, amount("30.1234"), amount("1"), QDate(2010, 3, 1), QStringLiteral("manual"));
        dm().ExchangeRateAdd(643, 840, amount("3050.5"), amount("100"), QDate(2010, 3, 2), QStringLiteral("manual"));
        const QString path = folder.filePath(QStringLiteral("rates.csv"));
        // An empty string means the window reported nothing, which is what a successful export
        // must give.
        QCOMPARE(fixture->runWithDialog("csvExportAction", chooseFile(path, filter)), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written);
    }

    // A Russian spreadsheet's file: the dialog shows what it detected and the first lines;
    // the lines go into the list on screen, and the grid shows them.
    void importGoesThroughTheConfirmation()
    {
        // A row already stored for 2 March, from another source: after the import that day must
        // hold 30.5 from the import, and the table must have 3 rows rather than 4.
        dm().ExchangeRateAdd(643, 840, amount("29"), amount("1"), QDate(2010, 3, 2), QStringLiteral("internet"));
        const QString path = writeFile(QStringLiteral("rates.csv"),
                                       QByteArray("\xEF\xBB\xBF") + QStringLiteral("Дата;Значение\r\n01.03.2010;30,1234\r\n"
                                                                                   "02.03.2010;30,5\r\n03.03.2010;31\r\n")
                                                                        .toUtf8());
        bool confirmed = false;
        const QString said = fixture->runWithDialog("csvImportAction", [&](QDialog &files) {
            chooseFile(path)(files);
            ModalDialog::setNextHandler([&](QDialog &dialog) {
                auto &confirm = as<CsvImportDialog>(dialog);
                confirmed = true;
                // Each detected setting is checked: a semicolon separator, a decimal comma,
                // dd.MM.yyyy dates, a header line, three preview rows with 31 in row 2, column 1,
                // and file columns 0 and 1 mapped by the first two boxes while the third maps to
                // -1. Any mismatch rejects, so nothing is imported and the checks that follow
                // fail.
                if (confirm.separatorBox->currentData().toChar() != u';' || confirm.decimalBox->currentData().toChar() != u','
                    || confirm.dateFormatBox->currentText() != QStringLiteral("dd.MM.yyyy") || !confirm.headerBox->isChecked()
                    || confirm.preview->rowCount() != 3 || confirm.preview->item(2, 1)->text() != QStringLiteral("31")
                    || confirm.mappingBoxes.at(0)->currentData().toInt() != 0
                    || confirm.mappingBoxes.at(1)->currentData().toInt() != 1
                    || confirm.mappingBoxes.at(2)->currentData().toInt() != -1)
                    return int(QDialog::Rejected);
                return int(QDialog::Accepted);
            });
            return int(QDialog::Accepted);
        });
        QVERIFY(confirmed);
        QCOMPARE(said, QStringLiteral("3 lines were imported from %1").arg(path));
        // Without a nominal column, each imported row takes 1 as its nominal and "import" as its
        // source.
        QCOMPARE(fixture->rows(QStringLiteral("SELECT DayDate, FromNumberUnits, ToNumberUnits, Source FROM tblexchangerate "
                                                "ORDER BY DayDate")),
                 (QStringList{"2010-03-01 30.1234 1 import", "2010-03-02 30.5 1 import", "2010-03-03 31 1 import"}));
        // The store announces the write; the window reloads the list it shows.
        QTRY_COMPARE(dm().mqryExchangeRate->RecordCount(), 3);
    }

    void aBadLineIsNamedAndNothingIsWritten()
    {
        const QString path = writeFile(QStringLiteral("bad.csv"), "Date,Value\n2010-03-01,30.1\n2010-03-02,x\n2010-03-03,30.3\n");
        const QString said = fixture->runWithDialog("csvImportAction", [&](QDialog &files) {
            chooseFile(path)(files);
            // The confirmation is accepted as detected, so the failure comes from the import and
            // not from the dialog.
            ModalDialog::setNextHandler([](QDialog &) { return int(QDialog::Accepted); });
            return int(QDialog::Accepted);
        });
        QVERIFY2(said.contains(QStringLiteral("Line 3: \"x\" is not a number with the decimal separator \".\"")), qPrintable(said));
        QVERIFY(said.contains(QStringLiteral("Nothing was written")));
        QCOMPARE(fixture->rows(QStringLiteral("SELECT DayDate FROM tblexchangerate")), QStringList());
    }

    void aWindows1251FileIsRefusedBeforeTheDialog()
    {
        const QString path = writeFile(QStringLiteral("cp1251.csv"), "\xC4\xE0\xF2\xE0;\xCA\xF3\xF0\xF1\r\n01.03.2010;30,1\r\n");
        bool confirmationOpened = false;
        const QString said = fixture->runWithDialog("csvImportAction", [&](QDialog &files) {
            chooseFile(path)(files);
            // This handler must never run, because the file is refused before the confirmation
            // opens.
            ModalDialog::setNextHandler([&](QDialog &) {
                confirmationOpened = true;
                return int(QDialog::Rejected);
            });
            return int(QDialog::Accepted);
        });
        // The unused handler is cleared so it cannot answer a dialog in a later case.
        ModalDialog::setNextHandler(nullptr);
        QVERIFY(!confirmationOpened);
        QVERIFY2(said.contains(QStringLiteral("line 1 holds bytes that are not UTF-8")), qPrintable(said));
    }
};

QTEST_MAIN(CsvCommandsTest)
#include "tst_CsvCommands.moc"
