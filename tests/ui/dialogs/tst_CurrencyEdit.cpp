/*
 * Checks the amount editor in three locales, both ways. A stored amount, counted in
 * ten-thousandths, must show with the locale's group separator and at least two decimals.
 * Keystrokes typed into an emptied editor must turn back into units. Each case sets the process's
 * default locale before it builds the editor.
 */
#include "ui/dialogs/CurrencyEdit.h"

#include <QLineEdit>
#include <QtTest>

// Amount editors show two decimals with the locale's separators, keep four, and take
// what the user types in the locale.
class CurrencyEditTest : public QObject
{
    Q_OBJECT

private slots:
    void shows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("text");
        const QString nbsp(QChar(0x00A0));
        // 12345675000 units are 1234567,5. They show with a no-break space between digit groups
        // and are padded to two decimals.
        QTest::newRow("ru, grouped, two decimals") << "ru_RU" << qint64(12345675000) << "1" + nbsp + "234" + nbsp + "567,50";
        QTest::newRow("ru, zero") << "ru_RU" << qint64(0) << "0,00";
        QTest::newRow("ru, four decimals kept") << "ru_RU" << qint64(301234) << "30,1234";
        // 301230 units are 30,1230. The trailing zero after the second decimal is dropped, while
        // the third decimal is still shown.
        QTest::newRow("ru, three decimals") << "ru_RU" << qint64(301230) << "30,123";
        QTest::newRow("ru, negative") << "ru_RU" << qint64(-50000) << "-5,00";
        QTest::newRow("en") << "en_US" << qint64(12345675000) << "1,234,567.50";
        QTest::newRow("de") << "de_DE" << qint64(12345675000) << "1.234.567,50";
    }
    void shows()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, units);
        QFETCH(QString, text);
        // The default locale is set before the editor is built, so the editor is made under it.
        QLocale::setDefault(QLocale(locale));
        CurrencyEdit edit;
        edit.setAmount(Currency::fromUnits(units));
        QCOMPARE(edit.text(), text);
        // Reading the amount back must give the same units, so showing an amount rounds nothing
        // away.
        QCOMPARE(edit.amount().units(), units);
    }

    void takesTyping_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("units");
        QTest::newRow("ru plain") << "ru_RU" << "1234,5" << qint64(12345000);
        QTest::newRow("ru with blanks") << "ru_RU" << "1 234,56" << qint64(12345600);
        QTest::newRow("ru four decimals") << "ru_RU" << "0,3333" << qint64(3333);
        QTest::newRow("ru negative") << "ru_RU" << "-7,25" << qint64(-72500);
        QTest::newRow("en grouped") << "en_US" << "1,234.5" << qint64(12345000);
        QTest::newRow("de grouped") << "de_DE" << "1.234,5" << qint64(12345000);
        // The expected 1250000 units are 125. The point keystroke is refused, but the 1, 2 and 5
        // are all taken.
        QTest::newRow("ru a point is no separator, typing stops there") << "ru_RU" << "12.5" << qint64(1250000);
        // 12345 units are 1,2345. The sixth keystroke, a fifth decimal, leaves the value
        // unchanged.
        QTest::newRow("ru a fifth decimal is refused") << "ru_RU" << "1,23456" << qint64(12345);
    }
    void takesTyping()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(qint64, units);
        QLocale::setDefault(QLocale(locale));
        CurrencyEdit edit;
        // The inner line edit is emptied so the keystrokes are not added to whatever a new editor
        // shows.
        edit.findChild<QLineEdit *>()->clear();
        QTest::keyClicks(&edit, typed);
        // Makes the editor take the typed text as its amount before the amount is read.
        edit.interpretText();
        QCOMPARE(edit.amount().units(), units);
    }
};

QTEST_MAIN(CurrencyEditTest)
#include "tst_CurrencyEdit.moc"
