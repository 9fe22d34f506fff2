// Days on the chart's time axis: the axis labels a day's position with that very day in
// every time zone, summer time and zone changes included.
#include "ui/chart/DayAxis.h"

#include <QDateTime>
#include <QtTest>

#include <ctime>

class DayAxisTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        qunsetenv("TZ");
        tzset();
    }

    void everyDayIsLabelledWithItself_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("west of UTC, with summer time") << QByteArray("America/Los_Angeles");
        QTest::newRow("far west") << QByteArray("Pacific/Pago_Pago");
        QTest::newRow("far east, the date line moved in 1995") << QByteArray("Pacific/Kiritimati");
        QTest::newRow("offsets changed in 2011 and 2014") << QByteArray("Europe/Moscow");
    }

    void everyDayIsLabelledWithItself()
    {
        QFETCH(QByteArray, zone);
        qputenv("TZ", zone);
        tzset();
        const DayAxis axis;
        // A day the zone skipped (Kiribati's 31 December 1994) is on no calendar there.
        const auto onCalendar = [](const QDate &day) {
            const QDateTime noon(day, QTime(12, 0));
            return noon.isValid() && noon.date() == day;
        };
        for (QDate day(1990, 1, 1); day < QDate(2031, 1, 1); day = day.addDays(1)) {
            if (!onCalendar(day))
                continue;
            const double x = axis.x(day);
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(x)).date(), day);
            QCOMPARE(axis.day(x), day);
            // Near its place (a summer-time change makes a day 23 hours long) is still the day.
            if (onCalendar(day.addDays(1)) && onCalendar(day.addDays(-1))) {
                QCOMPARE(axis.day(x + DayAxis::MsPerDay * 0.45), day);
                QCOMPARE(axis.day(x - DayAxis::MsPerDay * 0.45), day);
            }
        }
    }
};

QTEST_GUILESS_MAIN(DayAxisTest)
#include "tst_DayAxis.moc"
