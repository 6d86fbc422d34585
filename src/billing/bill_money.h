#pragma once
// The two pure routines behind the bill panel's amounts: rounding by a
// bill's rounding mode and writing an amount in Chinese capital numerals.

#include <QString>

#include <stdexcept>

// A computation on an amount that cannot be carried out. It carries the
// Chinese text shown to the user.
class MoneyError : public std::runtime_error {
public:
    explicit MoneyError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// A bill's figures (readings, prices, fees, amounts, the total) are
// stored as doubles, which keep every cent only up to about 10^14 and
// every whole number only up to 2^53: a figure must stay below this.
constexpr double largestKeptFigure = 1e12;
bool isKeptToTheCent(double x);

// A figure as a box reads it: empty or unreadable text, infinity and NaN
// count as 0 (the file refuses such a text when it is saved). Only "."
// separates decimals.
double typedFigure(const QString &text);
// The longest figure a bill keeps to the cent, as typed: "-999999999999.99".
constexpr int longestTypedFigure = 16;

// "【field】数值过大!" and the largest value the field takes, as the user
// is told when a figure is refused.
QString figureTooLarge(const QString &field, const QString &largest = QStringLiteral("999999999999.99"));

// Rounds x by a bill's rounding mode (the index of the "SRNUM" list):
// 0 keeps two decimals, 1 rounds half up to a whole number, 2 drops the
// decimals, 3 raises any decimals. Negative values are rounded like their
// magnitudes. Throws MoneyError for NaN, infinity and magnitudes whose
// integer part does not fit a signed 64-bit integer.
double RoundSR(int mode, double x);
// The rounding modes RoundSR knows, 0 to 3 (保留小数, 四舍五入, 小数全舍,
// 小数全入); any other keeps the decimals as 0 does.
constexpr int roundingModeCount = 4;

// The amount in capital numerals, e.g. " 壹 佰 元 伍 角 整". Throws
// MoneyError("数值过大!") when the text would pass 67 characters, and the
// range error of RoundSR when the fen count is out of range.
QString MoneyToDX(double x);
