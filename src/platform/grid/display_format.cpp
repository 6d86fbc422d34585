/*
 * Picks a pattern's kind once, at construction, and formats each value by that kind. Whenever a
 * value cannot be read that way, it shows the value's stored text instead.
 */
#include "platform/grid/display_format.h"

#include "platform/dataset/field_value.h"
#include "platform/db/date_text.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace {

// Integers pass as they are; doubles and numeric text are rounded to the nearest whole number, so
// "12.6" becomes 13. Values that are not finite or are 9.2e18 or more in size give nothing,
// because llround cannot hold them in 64 bits.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double: {
        const double real = value.toDouble();
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18)
            return std::nullopt;
        return std::llround(real);
    }
    default: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok);
        if (ok)
            return whole;
        const double real = text.toDouble(&ok);
        if (!ok || !std::isfinite(real) || std::fabs(real) >= 9.2e18)
            return std::nullopt;
        return std::llround(real);
    }
    }
}

QString padded(qint64 number, int digits)
{
    // The magnitude as unsigned, so that the smallest 64-bit number pads too.
    const quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    // The sign stays outside the padding: -42 with five digits gives "-00042", one character wider
    // than the pattern.
    const QString text = QString::number(magnitude).rightJustified(digits, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + text : text;
}

} // namespace

DisplayFormat::DisplayFormat(const QString &pattern) : pattern_(pattern)
{
    if (pattern.isEmpty())
        return;
    static const QRegularExpression decimals(QStringLiteral("^0\\.(0+)$"));
    // Only zeros, so "000000" gives six digits and a single "0" gives one.
    if (pattern.count(QLatin1Char('0')) == pattern.size()) {
        kind_ = Kind::ZeroPadded;
        digits_ = int(pattern.size());
    } else if (const QRegularExpressionMatch m = decimals.match(pattern); m.hasMatch()) {
        kind_ = Kind::Decimals;
        digits_ = int(m.capturedLength(1));
    } else {
        kind_ = Kind::Date;
    }
}

QString DisplayFormat::apply(const FieldValue &value) const
{
    if (value.isNull())
        return QString();
    switch (kind_) {
    case Kind::Plain:
        break;
    case Kind::ZeroPadded:
        if (const std::optional<qint64> number = wholeNumber(value.value()))
            return padded(*number, digits_);
        break;
    case Kind::Decimals: {
        bool ok = false;
        const double real = value.value().toDouble(&ok);
        if (ok && std::isfinite(real))
            return number(real);
        break;
    }
    case Kind::Date: {
        const QDateTime moment = dateText::parse(value.value().toString());
        if (moment.isValid())
            return moment.toString(pattern_);
        break;
    }
    }
    // Plain values, and values of any kind the pattern could not read, end here.
    return value.asString();
}

QString DisplayFormat::number(double value) const
{
    // Under any pattern other than "0.00", sums are shown as FieldValue formats numbers.
    return kind_ == Kind::Decimals ? QString::number(value, 'f', digits_) : FieldValue::formatNumber(value);
}
