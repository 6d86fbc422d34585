#pragma once
#include <QString>

class FieldValue;

namespace report {

// What one pattern is taken for at the most, whatever a template says: a
// longer pattern formats nothing (values show as stored), and zeros and
// decimals beyond these are not added. A value formatted by a pattern is
// never longer than longestFormattedValue characters.
inline constexpr int longestFormat = 100;          // characters of a pattern
inline constexpr int mostPaddingZeros = 30;        // before the point
inline constexpr int mostDecimals = 15;            // after it: a double holds no more
inline constexpr int longestFormattedValue = 600;  // 1e308 in full, grouped, with the pattern's words

// A text object's display format. A pattern with "0" or "#" formats
// numbers: "0" whole, "0.00" two decimals, "#,##0.00" with thousands
// separators; text before and after the digits stays ("¥0.00", "0.00元").
// Any other pattern is a Qt date pattern ("yyyy-MM-dd", "yyyy年M月d日")
// applied to stored date texts. NULL shows empty; a value the pattern does
// not fit (a word under a number pattern, a number under a date pattern)
// shows as stored, and so does every value under a pattern longer than
// longestFormat.
class ValueFormat {
public:
    explicit ValueFormat(const QString &pattern = QString());

    QString field(const FieldValue &value) const;
    QString number(double value) const;

private:
    // A magnitude's decimal digits as the number pattern shows them.
    QString shown(const QString &magnitude, bool negative) const;

    enum class Kind { Plain, Number, Date };
    Kind kind_ = Kind::Plain;
    QString pattern_;
    // Number patterns
    QString prefix_, suffix_;
    int integerDigits_ = 0; // at least, padded with zeros
    int minDecimals_ = 0, maxDecimals_ = 0;
    bool grouped_ = false;
};

} // namespace report
