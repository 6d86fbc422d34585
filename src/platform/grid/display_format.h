#pragma once
#include <QString>

class FieldValue;

// Turns a field's value into the text a grid column shows. A pattern of
// zeros ("000000") pads a whole number with zeros to that many digits; a
// zero, a point and zeros ("0.00") shows a number with that many decimals,
// as money is shown; any other pattern is a date pattern ("yy-MM-dd")
// applied to a stored date text; no pattern shows the value as it reads.
class DisplayFormat {
public:
    explicit DisplayFormat(const QString &pattern = QString());

    // Empty values stay empty; a value the pattern cannot read shows as
    // stored.
    QString apply(const FieldValue &value) const;
    // A number such as a column's sum: with the decimals of a "0.00"
    // pattern, else as numbers read.
    QString number(double value) const;

private:
    enum class Kind { Plain, ZeroPadded, Decimals, Date };
    Kind kind_ = Kind::Plain;
    int digits_ = 0;
    QString pattern_;
};
