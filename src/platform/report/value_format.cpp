/*
 * Reads a display pattern once in the constructor, sorting it into plain, number or date and, for
 * numbers, into the words before and after the digits, the zeros to pad, grouping and the least
 * and most decimals. field sends each stored value by that kind: whole numbers go straight to
 * shown as digit strings, while doubles and numeric texts go through number, which writes the
 * magnitude in decimal first. shown then rounds on the decimal digits themselves, pads, groups and
 * adds the sign and words. Every patterned result is cut by bounded; a value the pattern cannot
 * take falls back to its own string.
 */
#include "platform/report/value_format.h"

#include "platform/dataset/field_value.h"
#include "platform/db/date_text.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

bool isNumberPatternChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// Adds one to a string of decimal digits; "99" gives "100".
QString incremented(QString digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

bool isNonZeroDigit(QChar c)
{
    return c >= QLatin1Char('1') && c <= QLatin1Char('9');
}

// What a pattern gives, cut at the limit: the names a date pattern asks
// for (months, days, time zones) are the system's, of any length.
QString bounded(QString formatted)
{
    formatted.truncate(longestFormattedValue);
    return formatted;
}

} // namespace

ValueFormat::ValueFormat(const QString &pattern) : pattern_(pattern)
{
    if (pattern.isEmpty() || pattern.size() > longestFormat)
        return;
    if (!pattern.contains(QLatin1Char('0')) && !pattern.contains(QLatin1Char('#'))) {
        kind_ = Kind::Date;
        return;
    }
    kind_ = Kind::Number;
    qsizetype first = 0;
    // Both scans stop in range: a number pattern holds a 0 or #, so each finds a digit character
    // before running off its end.
    while (!isNumberPatternChar(pattern[first]))
        ++first;
    qsizetype last = pattern.size() - 1;
    while (!isNumberPatternChar(pattern[last]))
        --last;
    prefix_ = pattern.left(first);
    suffix_ = pattern.mid(last + 1);
    // "¥#,##0.00元" gives prefix "¥", suffix "元" and digits "#,##0.00": one padding zero, grouping,
    // and exactly two decimals.
    const QString digits = pattern.mid(first, last - first + 1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    integerDigits_ = std::min(int(whole.count(QLatin1Char('0'))), mostPaddingZeros);
    grouped_ = whole.contains(QLatin1Char(','));
    minDecimals_ = std::min(int(fraction.count(QLatin1Char('0'))), mostDecimals);
    maxDecimals_ = std::min(minDecimals_ + int(fraction.count(QLatin1Char('#'))), mostDecimals);
}

QString ValueFormat::number(double value) const
{
    if (kind_ != Kind::Number || !std::isfinite(value))
        return FieldValue::formatNumber(value);
    // Rounded on the shortest decimal form of the value, so that 2.675
    // (stored as 2.67499999...) shows 2.68, as written.
    QString text = QString::number(std::fabs(value), 'g', 15);
    // Very large or small magnitudes come out of 'g' in exponent form; they are written fixed
    // instead, so shown only ever sees digits and a point.
    if (text.contains(QLatin1Char('e')))
        text = QString::number(std::fabs(value), 'f', maxDecimals_);
    return shown(text, value < 0);
}

QString ValueFormat::shown(const QString &magnitude, bool negative) const
{
    const qsizetype point = magnitude.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? magnitude : magnitude.left(point);
    QString fraction = point < 0 ? QString() : magnitude.mid(point + 1);
    if (fraction.size() > maxDecimals_) {
        // Half up on the digits: "2.675" at two decimals rounds up, "267" becomes "268", split
        // back into "2" and "68".
        const bool up = fraction[maxDecimals_] >= QLatin1Char('5');
        fraction.truncate(maxDecimals_);
        if (up) {
            // The carry may add a leading digit: "9.995" gives "999" plus one, "1000", so whole
            // "10" and fraction "00".
            const QString all = incremented(whole + fraction);
            whole = all.left(all.size() - maxDecimals_);
            fraction = all.right(maxDecimals_);
        }
    }
    // Zeros past the minimum go, so "0.##" shows 2.50 as "2.5".
    while (fraction.size() > minDecimals_ && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    fraction = fraction.leftJustified(minDecimals_, QLatin1Char('0'));
    // A value that rounds to nothing, like -0.001 under "0.00", shows no minus.
    const bool zero = std::none_of(whole.cbegin(), whole.cend(), isNonZeroDigit)
                      && std::none_of(fraction.cbegin(), fraction.cend(), isNonZeroDigit);

    // With no zero before the point, "#.00" shows 0.5 as ".50".
    if (whole == QLatin1String("0") && integerDigits_ == 0)
        whole.clear();
    whole = whole.rightJustified(integerDigits_, QLatin1Char('0'));
    if (grouped_)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, QLatin1Char(','));

    QString text = negative && !zero ? QStringLiteral("-") : QString();
    text += prefix_ + whole;
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return bounded(text + suffix_);
}

QString ValueFormat::field(const FieldValue &value) const
{
    if (value.isNull())
        return QString();
    const QVariant &raw = value.value();
    switch (kind_) {
    case Kind::Plain:
        break;
    case Kind::Number: {
        // Integer types skip the double, keeping every digit of a large qint64.
        if (raw.typeId() == QMetaType::LongLong || raw.typeId() == QMetaType::Int) {
            // Whole numbers as they are: a double would lose digits past 2^53.
            const qint64 whole = raw.toLongLong();
            return shown(QString::number(whole).remove(QLatin1Char('-')), whole < 0);
        }
        if (raw.typeId() == QMetaType::Double)
            return number(raw.toDouble());
        bool ok = false;
        // A stored text that reads as a number is formatted too; any other text shows as stored.
        const double read = raw.toString().trimmed().toDouble(&ok);
        if (ok)
            return number(read);
        break;
    }
    case Kind::Date: {
        const QDateTime moment = dateText::parse(raw.toString());
        // A text that reads as no date and time falls to the stored string below.
        if (moment.isValid())
            return bounded(moment.toString(pattern_));
        break;
    }
    }
    return value.asString();
}

} // namespace report
