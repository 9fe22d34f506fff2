/*
 * Drives the edit dialogs' OK with bad and good input and checks the outcome. For each data row,
 * check() opens a dialog through a window action and fills fields by object name with type(). It
 * queues one OK answer for the next message box and clicks OK. It then compares the message box
 * text with "label: problem" and counts the table's rows before and after. Every _data function
 * builds its columns with addColumns(), so check() can fetch them. One WindowFixture serves the
 * whole run and is reset before each case.
 */
#include "tests/support/WindowFixture.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/widgets/LookupComboBox.h"
#include "ui/widgets/MessageBox.h"
#include "store/Tdm.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// OK of an edit dialog refuses a value that makes no sense: one message box names the
// field and says what is wrong, the dialog stays open with the typing and nothing is
// stored. One table per dialog; a row with no problem is taken and stored.
class DialogChecksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;

    // Fields of a dialog as "objectName=typing": amounts are typed, days are ISO days,
    // texts are set (as a paste would).
    static void type(QDialog &dialog, const QStringList &fields)
    {
        // Each entry is "objectName=typing". A name missing from the dialog fails with that name
        // as the message.
        for (const QString &each : fields) {
            const QString name = each.section(QLatin1Char('='), 0, 0);
            // section(…, 1) keeps everything after the first '=', so typing that itself holds '='
            // stays whole.
            const QString typing = each.section(QLatin1Char('='), 1);
            QWidget *field = dialog.findChild<QWidget *>(name);
            QVERIFY2(field, qPrintable(name));
            // Amount editors get real keystrokes after select-all and Delete. This way the
            // editor's own filtering of characters, digits and length applies as it would for a
            // user.
            if (auto *amount = qobject_cast<CurrencyEdit *>(field)) {
                amount->setFocus();
                QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(amount, Qt::Key_Delete);
                QTest::keyClicks(amount, typing);
            } else if (auto *day = qobject_cast<QDateEdit *>(field)) {
                day->setDate(QDate::fromString(typing, Qt::ISODate));
            } else if (auto *currency = qobject_cast<LookupComboBox *>(field)) {
                // Empty typing gives a null QVariant, which leaves the lookup with no choice.
                // Anything else is read as an integer key.
                currency->setEditValue(typing.isEmpty() ? QVariant() : QVariant(typing.toInt()));
            } else {
                // Any other field is treated as a line edit and set in one go, as a paste would
                // be.
                qobject_cast<QLineEdit *>(field)->setText(typing);
            }
        }
    }

    static QPushButton *button(QDialog &dialog, const char *name)
    {
        // Buttons are found by object name. check() uses cxButton2 as OK and cxButton1 to close a
        // dialog that stayed open.
        return dialog.findChild<QPushButton *>(QLatin1String(name));
    }

    // The text a field shows, without the group separators the amount editor adds.
    static QString shown(QDialog &dialog, const QString &name)
    {
        QWidget *field = dialog.findChild<QWidget *>(name);
        // The lookup is tested first, so its visible text is read rather than its key.
        if (auto *currency = qobject_cast<LookupComboBox *>(field))
            return currency->currentText();
        if (auto *amount = qobject_cast<QAbstractSpinBox *>(field)) {
            QString text = amount->text();
            // Both a no-break space and a plain space are removed, so "1 234,5" compares equal to
            // the typed "1234,5".
            text.remove(QChar(0x00A0)).remove(QLatin1Char(' '));
            return text;
        }
        return qobject_cast<QLineEdit *>(field)->text();
    }

    // Opens the dialog of action, types the current case's row (the columns addColumns()
    // makes), presses OK; checks the refusal (or that the dialog closed when there is
    // none) and what the table holds afterwards.
    void check(const char *action, const QString &table)
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, problem);
        // The lambda declares its own local named label. This alias keeps the fetched object name
        // reachable inside it.
        const QString &labelName = label;
        // The rows before the dialog opens are counted. A taken row must add exactly one, and a
        // refused one must add none.
        const int before = fixture->rows(QStringLiteral("SELECT id FROM %1").arg(table)).size();
        QString refusal;
        QString expected;
        bool stayedOpen = false;
        QString kept;
        const QString text = fixture->runWithDialog(action, [&](QDialog &dialog) {
            dialog.show();
            type(dialog, typed);
            const auto *label = dialog.findChild<QLabel *>(labelName);
            // Built inside the dialog, since the label exists only there. For example,
            // cxCurrencyEdit2 with cxLabel3 and "must be greater than zero" expects that label's
            // text, then ": must be greater than zero". With no label name, the window title is
            // used instead.
            expected = (label ? label->text() : dialog.windowTitle()) + QStringLiteral(": ") + problem;
            const int asked = MessageBox::askedCount();
            // One Ok answer is queued so that a refusal box returns at once instead of waiting for
            // a user.
            MessageBox::setNextAnswer(QMessageBox::Ok);
            QTest::mouseClick(button(dialog, "cxButton2"), Qt::LeftButton);
            // A higher count means a box was shown during OK, and its text is the refusal.
            if (MessageBox::askedCount() > asked)
                refusal = MessageBox::lastText();
            else
                MessageBox::information(nullptr, QString(), QString());   // spends the unused answer
            // Still visible after OK means the dialog refused. A taken row closes it.
            stayedOpen = dialog.isVisible();
            // Read before cancelling, while the field still holds what was typed.
            kept = shown(dialog, field);
            // A dialog that stayed open is cancelled, so runWithDialog can return.
            if (stayedOpen)
                QTest::mouseClick(button(dialog, "cxButton1"), Qt::LeftButton);
            return dialog.result();
        });
        // Finds the checked field's entry with the pattern ^field= and takes the text after '='.
        // For "cxCurrencyEdit2=-1" that is "-1". It is empty when the row typed nothing for that
        // field.
        const QString typing = typed.filter(QRegularExpression(QLatin1Char('^') + field + QLatin1Char('='))).value(0).section(QLatin1Char('='), 1);
        const int after = fixture->rows(QStringLiteral("SELECT id FROM %1").arg(table)).size();
        // An empty problem means the row must be taken: no message, the dialog closed, and one new
        // row in the table.
        if (problem.isEmpty()) {
            QCOMPARE(text, QString());
            QCOMPARE(refusal, QString());
            QVERIFY(!stayedOpen);
            QCOMPARE(after, before + 1);
            return;
        }
        QCOMPARE(refusal, expected);
        QVERIFY(stayedOpen);
        QCOMPARE(after, before);
        // Day fields are skipped here, since a date editor shows its day in the locale's form, not
        // the ISO typing.
        if (!field.startsWith(QLatin1String("cxDateEdit")))
            QVERIFY2(kept.startsWith(typing.left(11)), qPrintable(kept));
        // Whatever runWithDialog reports must be either nothing or the same refusal text.
        QVERIFY2(text.isEmpty() || text == expected, qPrintable(text));
    }

    // Columns shared by every _data function in this class, in the order check() fetches them.
    static void addColumns()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("field");       // the field checked: its typing is kept
        QTest::addColumn<QString>("label");       // the label naming it; empty: the dialog's title
        QTest::addColumn<QString>("problem");     // empty: taken
    }

private slots:
    void initTestCase()
    {
        // One window for the whole run. Building it once keeps the cases fast, and init() resets
        // it between cases.
        fixture = std::make_unique<WindowFixture>();
    }

    void init()
    {
        // Each case starts from the fixture's reset state, so the row counts in check() are not
        // disturbed by earlier cases.
        fixture->reset();
    }

    void exchangeRate_data()
    {
        addColumns();
        const QString day = QStringLiteral("cxDateEdit1=2010-05-28");
        const QString rate = QStringLiteral("cxCurrencyEdit1=30,5");
        const QString nominal = QStringLiteral("cxCurrencyEdit2=1");
        // The upper bound has 11 integer digits and four decimals, and it is the same text every
        // amount field names.
        const QString range = QStringLiteral("enter a number from 0 to 99999999999,9999");
        const QString positive = QStringLiteral("must be greater than zero");
        QTest::newRow("a rate is taken") << QStringList{day, rate, nominal} << "cxCurrencyEdit1" << "" << "";
        QTest::newRow("zero rate") << QStringList{day, "cxCurrencyEdit1=0", nominal} << "cxCurrencyEdit1" << "" << positive;
        QTest::newRow("negative rate") << QStringList{day, "cxCurrencyEdit1=-5", nominal} << "cxCurrencyEdit1" << "" << positive;
        // An emptied rate editor gets the range message, not the positive one.
        QTest::newRow("empty rate") << QStringList{day, "cxCurrencyEdit1=", nominal} << "cxCurrencyEdit1" << "" << range;
        QTest::newRow("zero nominal") << QStringList{day, rate, "cxCurrencyEdit2=0"} << "cxCurrencyEdit2" << "cxLabel3"
                                      << positive;
        QTest::newRow("negative nominal") << QStringList{day, rate, "cxCurrencyEdit2=-1"} << "cxCurrencyEdit2"
                                          << "cxLabel3" << positive;
        QTest::newRow("nominal beyond the range") << QStringList{day, rate, "cxCurrencyEdit2=123456789012345678901234"}
                                                  << "cxCurrencyEdit2" << "cxLabel3" << range;
        // The lookup has no label name, so the expected text starts with the dialog's title.
        QTest::newRow("no currency") << QStringList{day, rate, nominal, "cxLookupComboBox1="} << "cxLookupComboBox1" << ""
                                     << "choose the currency of the rate";
        // Both day bounds are checked one day outside: 31.12.1899 and 01.01.2101.
        QTest::newRow("day before 1900") << QStringList{"cxDateEdit1=1899-12-31", rate, nominal} << "cxDateEdit1"
                                         << "cxLabel1" << "enter a day from 01.01.1900 to 31.12.2100";
        QTest::newRow("day after 2100") << QStringList{"cxDateEdit1=2101-01-01", rate, nominal} << "cxDateEdit1"
                                        << "cxLabel1" << "enter a day from 01.01.1900 to 31.12.2100";
    }
    void exchangeRate()
    {
        // The exchange rate add action. Its rows land in tblexchangerate.
        check("dxBarButton6", QStringLiteral("tblexchangerate"));
    }

    // The refinancing rate and the inflation index may be zero or below (rates below
    // zero, falling prices); only their range and day are checked.
    void datedValue_data()
    {
        addColumns();
        const QString day = QStringLiteral("cxDateEdit1=2010-06-01");
        QTest::newRow("negative rate is taken") << QStringList{day, "cxCurrencyEdit1=-0,5"} << "cxCurrencyEdit1"
                                                << "cxLabel2" << "";
        QTest::newRow("amount beyond the range") << QStringList{day, "cxCurrencyEdit1=123456789012345678901234"}
                                                 << "cxCurrencyEdit1" << "cxLabel2"
                                                 << "enter a number from -99999999999,9999 to 99999999999,9999";
        // 1899-12-30 lies below 01.01.1900, so it gets the same range message as any earlier day.
        QTest::newRow("day 0 of the program's dates") << QStringList{"cxDateEdit1=1899-12-30", "cxCurrencyEdit1=8"}
                                                      << "cxDateEdit1" << "cxLabel1"
                                                      << "enter a day from 01.01.1900 to 31.12.2100";
    }
    void datedValue()
    {
        // The refinancing add action, whose rows are stored in tblfederalfundsrate.
        check("dxBarButton12", QStringLiteral("tblfederalfundsrate"));
    }

    void minimumWage_data()
    {
        addColumns();
        const QString day = QStringLiteral("cxDateEdit1=2010-01-01");
        // The hourly wage may be zero, so the row is taken and one record is stored.
        QTest::newRow("no wage per hour is taken") << QStringList{day, "cxCurrencyEdit1=4330", "cxCurrencyEdit2=0"}
                                                   << "cxCurrencyEdit2" << "cxLabel3" << "";
        // The monthly wage must be above zero, unlike the hourly wage, which only may not be
        // negative.
        QTest::newRow("zero per month") << QStringList{day, "cxCurrencyEdit1=0", "cxCurrencyEdit2=26"} << "cxCurrencyEdit1"
                                        << "cxLabel2" << "must be greater than zero";
        QTest::newRow("negative per hour") << QStringList{day, "cxCurrencyEdit1=4330", "cxCurrencyEdit2=-26"}
                                           << "cxCurrencyEdit2" << "cxLabel3" << "must not be negative";
        QTest::newRow("per month beyond the range")
            << QStringList{day, "cxCurrencyEdit1=123456789012345678901234", "cxCurrencyEdit2=26"} << "cxCurrencyEdit1"
            << "cxLabel2" << "enter a number from 0 to 99999999999,9999";
    }
    void minimumWage()
    {
        check("dxBarButton9", QStringLiteral("tblminimumwage"));
    }

    void vat_data()
    {
        addColumns();
        // A VAT rate of zero is taken. Only a negative rate or one over the bound is refused.
        QTest::newRow("zero rate is taken") << QStringList{"cxCurrencyEdit1=0", "cxTextEdit1=Exempt"} << "cxCurrencyEdit1"
                                            << "cxLabel1" << "";
        QTest::newRow("negative rate") << QStringList{"cxCurrencyEdit1=-18", "cxTextEdit1=Standard"} << "cxCurrencyEdit1"
                                       << "cxLabel1" << "must not be negative";
        QTest::newRow("rate beyond the range")
            << QStringList{"cxCurrencyEdit1=123456789012345678901234", "cxTextEdit1=Standard"} << "cxCurrencyEdit1"
            << "cxLabel1" << "enter a number from 0 to 99999999999,9999";
    }
    void vat()
    {
        check("dxBarButton25", QStringLiteral("tblvat"));
    }

    // The description takes what its column takes: a long paste is cut at the column's
    // length, and what is left is stored whole.
    void vatDescriptionTakesItsColumnsLength()
    {
        int maxLength = 0;
        fixture->runWithDialog("dxBarButton25", [&](QDialog &dialog) {
            dialog.show();
            // The description gets 10000 characters through setText. A QLineEdit cuts text set
            // this way at its maxLength.
            type(dialog, {QStringLiteral("cxCurrencyEdit1=20"), QStringLiteral("cxTextEdit1=") + QString(10000, QLatin1Char('d'))});
            maxLength = dialog.findChild<QLineEdit *>(QStringLiteral("cxTextEdit1"))->maxLength();
            QTest::mouseClick(button(dialog, "cxButton2"), Qt::LeftButton);
            return dialog.result();
        });
        // The editor's limit and the stored length must both be 255, so nothing is cut again when
        // stored.
        QCOMPARE(maxLength, 255);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT CHAR_LENGTH(Description) FROM tblvat")), QStringList{"255"});
    }
};

QTEST_MAIN(DialogChecksTest)
#include "tst_DialogChecks.moc"
