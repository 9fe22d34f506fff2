#include "tests/support/WindowFixture.h"

#include "ui/dialogs/CurrencyEdit.h"
#include "ui/widgets/InputBox.h"
#include "ui/widgets/MessageBox.h"
#include "store/Query.h"
#include "store/Tdm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

// Developer mode's in-place insertion in the country list: a row inserted and not posted
// goes away when the user leaves it, and never blocks a later command (it used to make
// every later add fail with "Field 'ID' doesn't have a default value").
class UnpostedRowGuardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> fixture;
    TMainFrm &window() { return fixture->window(); }
    Query *countries() { return fixture->dm().myqryCountry; }
    QTableView *grid() { return window().findChild<QTableView *>(QStringLiteral("cxGrid1DBTableView1")); }

    // Adds a VAT rate through its command and dialog: what a user does next.
    QString addVat()
    {
        return fixture->runWithDialog("dxBarButton25", [](QDialog &dialog) {
            dialog.show();
            dialog.findChild<CurrencyEdit *>(QStringLiteral("cxCurrencyEdit1"))->setAmount(Currency::fromUnits(180000));
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("cxButton2")), Qt::LeftButton);
            return dialog.result();
        });
    }

private slots:
    void initTestCase()
    {
        fixture = std::make_unique<WindowFixture>();
        window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window()));
    }

    void init()
    {
        fixture->reset();
        InputBox::setNextAnswer(QStringLiteral("fimrol"));
        window().ShowDev(true);
        QVERIFY(window().IsDevMode());
        window().findChild<QRadioButton *>(QStringLiteral("cxRadioButton6"))->setChecked(true);
        grid()->setFocus();
        QTRY_VERIFY(grid()->hasFocus());
    }

    void cleanup()
    {
        window().ShowDev(false);
    }

    // The key is asked with the typing hidden.
    void developerKeyIsHidden()
    {
        QCOMPARE(InputBox::lastEchoMode(), QLineEdit::Password);
    }

    void leavingTheRowCancelsIt_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "escape";
        QTest::newRow("a row above with the keyboard") << "up";
        QTest::newRow("a click on another row") << "click";
        QTest::newRow("the focus in another control") << "focus";
        QTest::newRow("developer mode off") << "devmode";
        QTest::newRow("a command of another kind") << "command";
    }
    void leavingTheRowCancelsIt()
    {
        QFETCH(QString, how);
        const int rows = grid()->model()->rowCount();
        QTest::keyClick(grid(), Qt::Key_Insert);
        QCOMPARE(grid()->model()->rowCount(), rows + 1);
        QCOMPARE(countries()->state(), Query::State::Insert);

        const int asked = MessageBox::askedCount();
        if (how == QLatin1String("escape")) {
            QTest::keyClick(grid(), Qt::Key_Escape);
        } else if (how == QLatin1String("up")) {
            QTest::keyClick(grid(), Qt::Key_Up);
        } else if (how == QLatin1String("click")) {
            const int other = countries()->RecNo() == 0 ? 1 : 0;
            const int name = countries()->fieldIndex(QStringLiteral("CountryName_International"));
            const QRect cell = grid()->visualRect(grid()->model()->index(other, name));
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == QLatin1String("focus")) {
            window().findChild<QComboBox *>(QStringLiteral("cxImageComboBox1"))->setFocus();
        } else if (how == QLatin1String("devmode")) {
            window().ShowDev(false);
        } else {
            QCOMPARE(addVat(), QString());
        }
        // Nothing is said (the command's own run spends a marker box of its own).
        if (how != QLatin1String("command"))
            QVERIFY2(MessageBox::askedCount() == asked, qPrintable(MessageBox::lastText()));
        QCOMPARE(countries()->state(), Query::State::Browse);
        QCOMPARE(countries()->RecordCount(), rows);

        // Nothing is left in the way of the next command.
        QCOMPARE(addVat(), QString());
        QCOMPARE(fixture->rows(QStringLiteral("SELECT mvalue FROM tblvat WHERE mvalue=18")).size(), how == QLatin1String("command") ? 2 : 1);
    }

    // A row typed in place and confirmed with Enter is posted: it has its identifier.
    void enterPostsATypedRow()
    {
        const int rows = countries()->RecordCount();
        QTest::keyClick(grid(), Qt::Key_Insert);
        const int column = countries()->fieldIndex(QStringLiteral("CountryName_International"));
        const QModelIndex cell = grid()->model()->index(countries()->RecNo(), column);
        grid()->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(grid()->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(QStringLiteral("Italy"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over from the event loop.
        QTRY_COMPARE(countries()->state(), Query::State::Browse);
        QCOMPARE(countries()->RecordCount(), rows + 1);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT CountryName_International FROM tblcurrency WHERE "
                                              "CountryName_International='Italy' AND ID<>''")),
                 QStringList{"Italy"});
    }
};

QTEST_MAIN(UnpostedRowGuardTest)
#include "tst_UnpostedRowGuard.moc"
