/*
 * Table-driven tests of readingDoubt, which judges a new meter reading against the last one and,
 * when given, the previous period's use. The rows expect BelowLast whenever the current reading is
 * lower than the last, whether or not a previous use is given. They expect FarAbovePrevious when
 * the use, current minus last, is above ten times a positive previous use. Every other row expects
 * None, including the extreme values near the end.
 */
#include "billing/reading_check.h"

#include <QtTest>

#include <optional>

// Both declarations let the QTest columns and QFETCH below carry these two types.
Q_DECLARE_METATYPE(ReadingDoubt)
Q_DECLARE_METATYPE(std::optional<double>)

class TstReadingCheck : public QObject {
    Q_OBJECT
private slots:
    void readingDoubt_data();
    void readingDoubt();
};

void TstReadingCheck::readingDoubt_data()
{
    QTest::addColumn<double>("last");
    QTest::addColumn<double>("current");
    QTest::addColumn<std::optional<double>>("previousUse");
    QTest::addColumn<ReadingDoubt>("doubt");

    const std::optional<double> none;
    QTest::newRow("a normal month") << 1200.0 << 1320.0 << std::optional(100.0) << ReadingDoubt::None;
    QTest::newRow("nothing used") << 383.0 << 383.0 << std::optional(20.0) << ReadingDoubt::None;
    QTest::newRow("below last month") << 383.0 << 39.0 << std::optional(20.0) << ReadingDoubt::BelowLast;
    QTest::newRow("below by a cent") << 100.5 << 100.49 << none << ReadingDoubt::BelowLast;
    QTest::newRow("below, without a previous bill") << 383.0 << 39.0 << none << ReadingDoubt::BelowLast;
    // Exactly ten times is not doubted, because 2000 - 1000 = 1000 is not above 10 × 100; in the
    // next row, 1000.5 is above it.
    QTest::newRow("ten times, not more") << 1000.0 << 2000.0 << std::optional(100.0) << ReadingDoubt::None;
    QTest::newRow("more than ten times") << 1000.0 << 2000.5 << std::optional(100.0)
                                         << ReadingDoubt::FarAbovePrevious;
    QTest::newRow("a typed extra digit") << 1200.0 << 13200.0 << std::optional(118.0)
                                         << ReadingDoubt::FarAbovePrevious;
    QTest::newRow("no previous bill") << 0.0 << 15200.0 << none << ReadingDoubt::None;
    // A previous use of zero or less gives nothing to compare with, so the 120 used here raises no
    // doubt; the next row expects the same for a negative previous use.
    QTest::newRow("previous month used nothing") << 1200.0 << 1320.0 << std::optional(0.0) << ReadingDoubt::None;
    QTest::newRow("previous month went backwards") << 1200.0 << 1320.0 << std::optional(-344.0)
                                                   << ReadingDoubt::None;

    // Beyond what a bill can hold (refused when saved), still told, never thrown.
    QTest::newRow("20 digits") << 1200.0 << 12345678901234567890.0 << std::optional(100.0)
                               << ReadingDoubt::FarAbovePrevious;
    QTest::newRow("1e308") << 0.0 << 1e308 << std::optional(100.0) << ReadingDoubt::FarAbovePrevious;
    // 5 - (-1e300) is 1e300, which is not above 10 × 1e300; against a previous use of 1, the next
    // row is doubted.
    QTest::newRow("above a huge negative") << -1e300 << 5.0 << std::optional(1e300) << ReadingDoubt::None;
    QTest::newRow("far above a huge negative") << -1e300 << 5.0 << std::optional(1.0)
                                               << ReadingDoubt::FarAbovePrevious;
    // -0.0 compares equal to 0.0, so this reading is not below the last one.
    QTest::newRow("-0 after 0") << 0.0 << -0.0 << std::optional(100.0) << ReadingDoubt::None;
    QTest::newRow("infinity") << 1200.0 << qInf() << std::optional(100.0) << ReadingDoubt::FarAbovePrevious;
    // NaN fails every comparison, so neither doubt is raised.
    QTest::newRow("not a number") << 1200.0 << qQNaN() << std::optional(100.0) << ReadingDoubt::None;
    QTest::newRow("huge and equal") << 1e20 << 1e20 << std::optional(100.0) << ReadingDoubt::None;
}

void TstReadingCheck::readingDoubt()
{
    QFETCH(double, last);
    QFETCH(double, current);
    QFETCH(std::optional<double>, previousUse);
    QFETCH(ReadingDoubt, doubt);
    QCOMPARE(::readingDoubt(last, current, previousUse), doubt);
}

QTEST_APPLESS_MAIN(TstReadingCheck)
#include "tst_reading_check.moc"
