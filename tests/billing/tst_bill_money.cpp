/*
 * Data-driven QtTest checks of the money helpers: RoundSR under each rounding mode, MoneyToDX
 * turning amounts into the capital-figure text of a receipt, and isKeptToTheCent. Each test slot
 * pairs with a _data slot whose rows it fetches; the rows name the mode and case they show. Errors
 * are checked by catching MoneyError and comparing its message, so a call that returns instead
 * fails the row. QTEST_APPLESS_MAIN runs them without an application object.
 */
#include "billing/bill_money.h"

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Doubles just below 2^63 lie 1024 apart, so this is 2^63 - 1024, the largest magnitude the
// rounding accepts.
constexpr double largestBelowTwoTo63 = 9223372036854774784.0;
// Exactly 2^63, the first magnitude that must be refused.
constexpr double twoTo63 = 9223372036854775808.0;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

const QString rangeMessage = QStringLiteral("金额超出可计算的范围!");

// Seventeen significant digits print a double so that it reads back exactly, so the failure text
// shows the values that differ.
QString exact(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

class TstBillMoney : public QObject {
    Q_OBJECT
private slots:
    void roundSR_data();
    void roundSR();
    void roundSRZeroHasNoSign_data();
    void roundSRZeroHasNoSign();
    void roundSROutOfRange_data();
    void roundSROutOfRange();
    void moneyToDX_data();
    void moneyToDX();
    void moneyToDXTooLong_data();
    void moneyToDXTooLong();
    void moneyToDXOutOfRange_data();
    void moneyToDXOutOfRange();
    void keptToTheCent_data();
    void keptToTheCent();
};

void TstBillMoney::roundSR_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("expected");

    // Mode 0 keeps two decimals, halves raised away from zero, negatives like their magnitude.
    QTest::newRow("0: 3.14159") << 0 << 3.14159 << 3.14;
    QTest::newRow("0: 0.125 raised") << 0 << 0.125 << 0.13;
    QTest::newRow("0: 1.005 raised, 1.0103") << 0 << 1.005 << 1.01;
    QTest::newRow("0: 1.0046 kept") << 0 << 1.0046 << 1.0;
    QTest::newRow("0: -1.005 like its magnitude") << 0 << -1.005 << -1.01;
    QTest::newRow("0: 0.0148 past 0.0047") << 0 << 0.0148 << 0.02;
    // On the threshold: the sum in extended stays just below 0.02 (in
    // double it would reach it).
    QTest::newRow("0: 0.0147 on threshold") << 0 << 0.0147 << 0.01;
    QTest::newRow("0: whole") << 0 << 30.0 << 30.0;
    QTest::newRow("0: negative whole") << 0 << -30.0 << -30.0;
    // 9.2e16 × 100 is 9.2e18, still below 2^63 (about 9.22e18); 9.3e16 in the out-of-range rows
    // crosses it.
    QTest::newRow("0: large, x*100 fits") << 0 << 9.2e16 << 9.2e16;

    // Mode 1 rounds to whole units with a threshold just under the half: 12.4999 is raised,
    // 12.4997 dropped.
    QTest::newRow("1: 12.49995 raised") << 1 << 12.49995 << 13.0;
    QTest::newRow("1: 12.4997 dropped") << 1 << 12.4997 << 12.0;
    QTest::newRow("1: 12.5 raised") << 1 << 12.5 << 13.0;
    QTest::newRow("1: 12.4999 on threshold") << 1 << 12.4999 << 13.0;
    QTest::newRow("1: -12.5") << 1 << -12.5 << -13.0;
    QTest::newRow("1: -12.4997") << 1 << -12.4997 << -12.0;
    QTest::newRow("1: largest magnitude") << 1 << largestBelowTwoTo63 << largestBelowTwoTo63;

    // Mode 2 cuts the decimals off toward zero, for either sign.
    QTest::newRow("2: 12.99") << 2 << 12.99 << 12.0;
    QTest::newRow("2: -12.99") << 2 << -12.99 << -12.0;
    QTest::newRow("2: largest magnitude") << 2 << -largestBelowTwoTo63 << -largestBelowTwoTo63;

    // Mode 3 raises any fraction away from zero beyond a small tolerance: 12.0099 is raised,
    // 12.0097 kept at 12.
    QTest::newRow("3: 12.0097 dropped") << 3 << 12.0097 << 12.0;
    QTest::newRow("3: 12.0099 raised") << 3 << 12.0099 << 13.0;
    QTest::newRow("3: 12.01 raised") << 3 << 12.01 << 13.0;
    QTest::newRow("3: whole kept") << 3 << 12.0 << 12.0;
    QTest::newRow("3: -12.3") << 3 << -12.3 << -13.0;
    QTest::newRow("3: largest magnitude") << 3 << largestBelowTwoTo63 << largestBelowTwoTo63;

    // A mode outside the list keeps two decimals, like mode 0.
    QTest::newRow("4 as 0") << 4 << 3.14159 << 3.14;
    // Negative and large modes fall back to mode 0 too.
    QTest::newRow("-1 as 0") << -1 << 0.125 << 0.13;
    QTest::newRow("99 as 0") << 99 << -1.005 << -1.01;
}

void TstBillMoney::roundSR()
{
    QFETCH(int, mode);
    QFETCH(double, x);
    QFETCH(double, expected);

    const double actual = RoundSR(mode, x);
    // Plain == instead of QCOMPARE, which compares doubles fuzzily, so the result must be the same
    // double bit for bit.
    QVERIFY2(actual == expected, qPrintable(exact(actual) + " != " + exact(expected)));
}

void TstBillMoney::roundSRZeroHasNoSign_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("x");

    // Every input rounds to zero under its mode, and the result must be +0.0.
    QTest::newRow("0") << 0 << -0.001;
    QTest::newRow("1") << 1 << -0.3;
    QTest::newRow("2") << 2 << -0.99;
    QTest::newRow("3") << 3 << -0.0;
}

void TstBillMoney::roundSRZeroHasNoSign()
{
    QFETCH(int, mode);
    QFETCH(double, x);

    const double actual = RoundSR(mode, x);
    // QCOMPARE also accepts -0.0 as equal to 0.0, so the sign bit is checked apart.
    QCOMPARE(actual, 0.0);
    QVERIFY(!std::signbit(actual));
}

void TstBillMoney::roundSROutOfRange_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("x");

    QTest::newRow("0: x*100 beyond") << 0 << 9.3e16;
    QTest::newRow("0: negative x*100 beyond") << 0 << -9.3e16;
    QTest::newRow("1: 2^63") << 1 << twoTo63;
    QTest::newRow("2: 2^63") << 2 << twoTo63;
    QTest::newRow("2: -2^63") << 2 << -twoTo63;
    QTest::newRow("3: 1e19") << 3 << 1e19;
    // NaN and the infinities are refused with the same message as too large a magnitude.
    QTest::newRow("0: NaN") << 0 << notANumber;
    QTest::newRow("1: NaN") << 1 << notANumber;
    QTest::newRow("2: NaN") << 2 << notANumber;
    QTest::newRow("3: NaN") << 3 << notANumber;
    QTest::newRow("0: inf") << 0 << infinity;
    QTest::newRow("3: -inf") << 3 << -infinity;
}

void TstBillMoney::roundSROutOfRange()
{
    QFETCH(int, mode);
    QFETCH(double, x);

    try {
        RoundSR(mode, x);
        // Reached only when RoundSR returned instead of throwing.
        QFAIL("no error");
    } catch (const MoneyError &e) {
        QCOMPARE(e.message(), rangeMessage);
    }
}

void TstBillMoney::moneyToDX_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");

    // Zero, of either sign, has no leading space and no 负; other amounts start with a space or
    // with 负.
    QTest::newRow("0") << 0.0 << QStringLiteral("零 元 整");
    QTest::newRow("-0") << -0.0 << QStringLiteral("零 元 整");
    QTest::newRow("1") << 1.0 << QStringLiteral(" 壹 元 整");
    QTest::newRow("10") << 10.0 << QStringLiteral(" 壹 拾 元 整");
    QTest::newRow("0.5") << 0.5 << QStringLiteral(" 伍 角 整");
    // Text with fen ends in "分 " without 整; text without fen ends in 整.
    QTest::newRow("0.01") << 0.01 << QStringLiteral(" 壹 分 ");
    QTest::newRow("1.05") << 1.05 << QStringLiteral(" 壹 元 零 伍 分 ");
    QTest::newRow("100.5") << 100.5 << QStringLiteral(" 壹 佰 元 伍 角 整");
    QTest::newRow("101") << 101.0 << QStringLiteral(" 壹 佰 零 壹 元 整");
    QTest::newRow("1010") << 1010.0 << QStringLiteral(" 壹 仟 零 壹 拾 元 整");
    QTest::newRow("2500") << 2500.0 << QStringLiteral(" 贰 仟 伍 佰 元 整");
    QTest::newRow("10000") << 10000.0 << QStringLiteral(" 壹 万 元 整");
    QTest::newRow("101000") << 101000.0 << QStringLiteral(" 壹 拾 万 壹 仟 元 整");
    QTest::newRow("100010000") << 100010000.0 << QStringLiteral(" 壹 亿 零 壹 万 元 整");
    QTest::newRow("1234.56") << 1234.56
                             << QStringLiteral(" 壹 仟 贰 佰 叁 拾 肆 元 伍 角 陆 分 ");
    QTest::newRow("-12.3") << -12.3 << QStringLiteral("负 壹 拾 贰 元 叁 角 整");
    QTest::newRow("-1.05") << -1.05 << QStringLiteral("负 壹 元 零 伍 分 ");

    // The 万 place is written after fewer than three zeros, and left out
    // after a run of them below 亿.
    QTest::newRow("10000001") << 10000001.0 << QStringLiteral(" 壹 仟 万 零 壹 元 整");
    QTest::newRow("100000001") << 100000001.0 << QStringLiteral(" 壹 亿 零 壹 元 整");
    // 零 before a 仟 place only after four or more zeros.
    QTest::newRow("100001000") << 100001000.0 << QStringLiteral(" 壹 亿 零 壹 仟 元 整");
    QTest::newRow("1001000") << 1001000.0 << QStringLiteral(" 壹 佰 万 壹 仟 元 整");

    // 0.125 gives 13 fen, half a fen raised away from zero; 0.004 gives no fen and so the zero
    // text, without 负.
    QTest::newRow("half fen away from zero") << 0.125 << QStringLiteral(" 壹 角 叁 分 ");
    QTest::newRow("negative half fen") << -0.125 << QStringLiteral("负 壹 角 叁 分 ");
    QTest::newRow("below half a fen") << 0.004 << QStringLiteral("零 元 整");
    QTest::newRow("below half a fen, negative") << -0.004 << QStringLiteral("零 元 整");

    // 10^14 is written with 万 and 亿 side by side.
    QTest::newRow("10^14") << 1e14 << QStringLiteral(" 壹 佰 万 亿 元 整");
    // The double nearest -99999999999999.99 has fen count 9999999999999998.
    QTest::newRow("longest below 10^14, 66 characters")
        << -99999999999999.99
        << QStringLiteral("负 玖 拾 玖 万 玖 仟 玖 佰 玖 拾 玖 亿 玖 仟 玖 佰 玖 拾 玖 万"
                          " 玖 仟 玖 佰 玖 拾 玖 元 玖 角 捌 分 ");
    // 67 characters are still accepted; the 69 of the first too-long row are not.
    QTest::newRow("67 characters still fit")
        << -111111111111111.1
        << QStringLiteral("负 壹 佰 壹 拾 壹 万 壹 仟 壹 佰 壹 拾 壹 亿 壹 仟 壹 佰 壹 拾 壹 万"
                          " 壹 仟 壹 佰 壹 拾 壹 元 壹 角 整");
}

void TstBillMoney::moneyToDX()
{
    QFETCH(double, x);
    QFETCH(QString, expected);

    QCOMPARE(MoneyToDX(x), expected);
}

void TstBillMoney::moneyToDXTooLong_data()
{
    QTest::addColumn<double>("x");

    QTest::newRow("69 characters") << 123456789123456.78;
    QTest::newRow("negative") << -999999999999999.9;
    // 1234567891234567.8 gives about 1.23e17 fen, within the integer range, so it is the length of
    // the text that is refused.
    QTest::newRow("18 digits of fen") << 1234567891234567.8;
}

void TstBillMoney::moneyToDXTooLong()
{
    QFETCH(double, x);

    try {
        const QString text = MoneyToDX(x);
        QFAIL(qPrintable("no error, text: " + text));
    } catch (const MoneyError &e) {
        // Too long a text has its own message, different from the range message.
        QCOMPARE(e.message(), QStringLiteral("数值过大!"));
    }
}

void TstBillMoney::moneyToDXOutOfRange_data()
{
    QTest::addColumn<double>("x");

    // 9.3e16 gives 9.3e18 fen, beyond 2^63.
    QTest::newRow("fen count beyond") << 9.3e16;
    QTest::newRow("negative fen count beyond") << -1e17;
    QTest::newRow("NaN") << notANumber;
    QTest::newRow("inf") << infinity;
    QTest::newRow("-inf") << -infinity;
}

void TstBillMoney::moneyToDXOutOfRange()
{
    QFETCH(double, x);

    try {
        MoneyToDX(x);
        QFAIL("no error");
    } catch (const MoneyError &e) {
        QCOMPARE(e.message(), rangeMessage);
    }
}

void TstBillMoney::keptToTheCent_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("kept");
    // 999999999999.99 is the largest accepted magnitude, and 10^12 the first refused.
    QTest::newRow("largest") << 999999999999.99 << true;
    QTest::newRow("largest negative") << -999999999999.99 << true;
    QTest::newRow("10^12") << 1e12 << false;
    QTest::newRow("-10^12") << -1e12 << false;
    // 9007199254740993 cannot be held by a double and becomes 2^53 as typed, far above the bound.
    QTest::newRow("2^53 + 1 as typed") << 9007199254740993.0 << false;
    QTest::newRow("NaN") << notANumber << false;
    QTest::newRow("infinity") << infinity << false;
}

// What is accepted keeps its cents through the two-decimal text a bill
// is written in.
void TstBillMoney::keptToTheCent()
{
    QFETCH(double, x);
    QFETCH(bool, kept);
    QCOMPARE(isKeptToTheCent(x), kept);
    if (kept)
        QCOMPARE(QString::number(x, 'f', 2).toDouble(), x);
}

// No QApplication is created: the helpers need none.
QTEST_APPLESS_MAIN(TstBillMoney)
#include "tst_bill_money.moc"
