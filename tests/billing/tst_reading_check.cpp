#include "billing/reading_check.h"

#include <QtTest>

#include <optional>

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
    QTest::newRow("ten times, not more") << 1000.0 << 2000.0 << std::optional(100.0) << ReadingDoubt::None;
    QTest::newRow("more than ten times") << 1000.0 << 2000.5 << std::optional(100.0)
                                         << ReadingDoubt::FarAbovePrevious;
    QTest::newRow("a typed extra digit") << 1200.0 << 13200.0 << std::optional(118.0)
                                         << ReadingDoubt::FarAbovePrevious;
    QTest::newRow("no previous bill") << 0.0 << 15200.0 << none << ReadingDoubt::None;
    QTest::newRow("previous month used nothing") << 1200.0 << 1320.0 << std::optional(0.0) << ReadingDoubt::None;
    QTest::newRow("previous month went backwards") << 1200.0 << 1320.0 << std::optional(-344.0)
                                                   << ReadingDoubt::None;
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
