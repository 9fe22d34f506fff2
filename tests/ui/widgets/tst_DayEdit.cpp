#include "ui/widgets/DayEdit.h"

#include <QtTest>

// The day editor shows four-digit years in every locale, and a year typed with two
// digits means the nearest such year of the past hundred years (under en_US "99" used
// to become 2099).
class DayEditTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        QLocale::setDefault(QLocale(QStringLiteral("ru_RU")));
    }

    // The year typed over the shown one, as a user does after selecting it; a plain
    // date editor takes "99" for the year 99 and goes back to the day it had.
    void typedYears_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("shown");
        const int next = QDate::currentDate().year() + 1;
        const QString nextTwoDigits = QString::number(next % 100).rightJustified(2, QLatin1Char('0'));
        QTest::newRow("en_US, 99 is 1999") << "en_US" << "99" << 1999 << "5/28/1999";
        QTest::newRow("en_US, four digits") << "en_US" << "2099" << 2099 << "5/28/2099";
        QTest::newRow("en_US, next year's digits are a century ago")
            << "en_US" << nextTwoDigits << next - 100 << "5/28/" + QString::number(next - 100);
        QTest::newRow("ru_RU, 99 is 1999") << "ru_RU" << "99" << 1999 << "28.05.1999";
        QTest::newRow("de_DE, 05 is 2005") << "de_DE" << "05" << 2005 << "28.05.2005";
        QTest::newRow("de_DE, 11 is 2011") << "de_DE" << "11" << 2011 << "28.05.2011";
    }
    void typedYears()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, year);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        DayEdit edit;
        edit.setDate(QDate(2010, 5, 28));
        edit.show();
        edit.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&edit));
        edit.setFocus();
        edit.setSelectedSection(QDateTimeEdit::YearSection);
        QTest::keyClicks(&edit, typed);
        QTest::keyClick(&edit, Qt::Key_Return);
        QCOMPARE(edit.date(), QDate(year, 5, 28));
        QCOMPARE(edit.text(), shown);
    }

    // Shown with four digits whatever the locale's own short format says.
    void fourDigitYears_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("ru_RU") << "ru_RU";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("uk_UA") << "uk_UA";
    }
    void fourDigitYears()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        DayEdit edit;
        edit.setDate(QDate(1999, 12, 13));
        QVERIFY2(edit.text().contains(QLatin1String("1999")), qPrintable(edit.text()));
    }
};

QTEST_MAIN(DayEditTest)
#include "tst_DayEdit.moc"
