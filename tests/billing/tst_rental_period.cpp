/*
 * Table-driven tests of GetMonthDays and nextRentalPeriod. Each period row gives the previous
 * bill's end and expects the first and last day of the next period. The day of evaluation is fixed
 * at 2011-04-15.
 */
#include "billing/rental_period.h"

#include <QtTest>

class TstRentalPeriod : public QObject {
    Q_OBJECT
private slots:
    void monthDays_data();
    void monthDays();
    void nextPeriod_data();
    void nextPeriod();
};

void TstRentalPeriod::monthDays_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");
    QTest::newRow("January") << 2011 << 1 << 31;
    QTest::newRow("April") << 2011 << 4 << 30;
    QTest::newRow("February") << 2011 << 2 << 28;
    QTest::newRow("leap February") << 2012 << 2 << 29;
    // Gregorian rule: 1900 is a century year not divisible by 400, so its February has 28 days;
    // 2000 is divisible by 400, so its February has 29.
    QTest::newRow("century, no leap") << 1900 << 2 << 28;
    QTest::newRow("fourth century, leap") << 2000 << 2 << 29;
}

void TstRentalPeriod::monthDays()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(GetMonthDays(year, month), days);
}

void TstRentalPeriod::nextPeriod_data()
{
    QTest::addColumn<QDateTime>("previousEnd");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    // This must stay equal to the date that nextPeriod passes to nextRentalPeriod, because the
    // no-previous-bill row expects it as the start.
    const QDate today(2011, 4, 15);
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    QTest::newRow("mid March") << at(2011, 3, 14) << QDate(2011, 3, 15) << QDate(2011, 4, 14);
    QTest::newRow("mid February") << at(2011, 2, 14) << QDate(2011, 2, 15) << QDate(2011, 3, 14);
    QTest::newRow("mid leap February") << at(2012, 2, 14) << QDate(2012, 2, 15) << QDate(2012, 3, 14);
    // Every row with a previous end fits one pattern: the start is the next day, and the end falls
    // as many days after the start as the previous end's month has, less one. Here March's 31 days
    // give 2011-04-01 + 30 = 2011-05-01, not April 30.
    QTest::newRow("end of March") << at(2011, 3, 31) << QDate(2011, 4, 1) << QDate(2011, 5, 1);
    QTest::newRow("end of year") << at(2011, 12, 31) << QDate(2012, 1, 1) << QDate(2012, 1, 31);
    // At 18:30 the previous end gives the same period as at midnight, so only its date counts.
    QTest::newRow("time of day ignored") << QDateTime(QDate(2011, 3, 14), QTime(18, 30)) << QDate(2011, 3, 15)
                                         << QDate(2011, 4, 14);
    // An invalid QDateTime stands for no previous bill; the period then starts on the day passed
    // in.
    QTest::newRow("no previous bill") << QDateTime() << today << QDate(2011, 5, 16);
}

void TstRentalPeriod::nextPeriod()
{
    QFETCH(QDateTime, previousEnd);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    const RentalPeriod period = nextRentalPeriod(previousEnd, QDate(2011, 4, 15));
    QCOMPARE(period.start, start);
    QCOMPARE(period.end, end);
}

QTEST_APPLESS_MAIN(TstRentalPeriod)
#include "tst_rental_period.moc"
