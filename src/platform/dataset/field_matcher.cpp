/*
 * Decides which rows Dataset::locate should match, working from how the column is stored. Text
 * columns get one verdict per distinct text, worked out in the constructor. Integer columns
 * compare numbers, or digit prefixes, without building strings. Real columns cache one verdict per
 * distinct value. Mixed columns format each row. canMatchAnyRow lets locate skip the walk when no
 * row can match.
 */
#include "platform/dataset/field_matcher.h"

#include "platform/dataset/field_value.h"
#include "platform/db/snapshot_column.h"

#include <algorithm>
#include <charconv>
#include <cstring>

FieldMatcher::FieldMatcher(const SnapshotColumn &column, const QString &wanted, DatasetLocateOptions options)
    : column_(column), wanted_(wanted), options_(options)
{
    // A NULL field reads as an empty text, so it matches only an empty wanted value.
    nullMatches_ = matchesText(QString());
    switch (column.kind()) {
    case SnapshotColumn::Kind::Text:
        textMatches_.reserve(size_t(column.texts().count()));
        for (quint32 id = 0; id < quint32(column.texts().count()); ++id)
            textMatches_.push_back(matchesText(column.texts().text(id)));
        break;
    case SnapshotColumn::Kind::Integer:
        if (options.partialKey) {
            // The text of an integer is ASCII; a value with anything else in
            // it matches none.
            bool ascii = true;
            // A digit prefix is compared byte by byte against to_chars output, so a non-ASCII
            // wanted value can never match.
            for (QChar c : wanted)
                ascii = ascii && c.unicode() < 0x80;
            if (ascii)
                wantedLatin1_ = wanted.toLatin1();
            wantedIsInteger_ = ascii;
        } else {
            bool ok = false;
            wantedInteger_ = wanted.toLongLong(&ok);
            // The value must survive a round trip through a number. For example, "0012" parses to
            // 12, but "12" is not "0012", so it can equal no integer's text and no integer row
            // matches.
            wantedIsInteger_ = ok && QString::number(wantedInteger_) == wanted;
        }
        break;
    default:
        break;
    }
}

bool FieldMatcher::matchesText(const QString &text) const
{
    const Qt::CaseSensitivity cs = options_.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    return options_.partialKey ? text.startsWith(wanted_, cs) : text.compare(wanted_, cs) == 0;
}

bool FieldMatcher::matchesNumber(qint64 value) const
{
    if (!wantedIsInteger_)
        return false;
    if (!options_.partialKey)
        return value == wantedInteger_;
    char digits[24];
    // 24 bytes hold the longest qint64 text, "-9223372036854775808", which is 20 characters.
    // Example: wanted "12" matches 1234 ("1234"), but not -12, because "-12" does not begin with
    // "12".
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    const size_t size = size_t(written.ptr - digits);
    const size_t prefix = size_t(wantedLatin1_.size());
    return prefix <= size && std::memcmp(digits, wantedLatin1_.constData(), prefix) == 0;
}

bool FieldMatcher::matchesNumber(double value) const
{
    quint64 bits;
    // Verdicts are keyed by the bit pattern, so values that compare equal but have different bits,
    // such as 0.0 and -0.0, are decided separately. A NaN, which equals nothing, is still found
    // again in the cache.
    std::memcpy(&bits, &value, sizeof bits);
    const auto known = decided_.constFind(bits);
    if (known != decided_.cend())
        return *known;
    const bool match = matchesText(FieldValue::formatNumber(value));
    decided_.insert(bits, match);
    return match;
}

bool FieldMatcher::matchesRow(int row) const
{
    if (column_.isNull(row))
        return nullMatches_;
    switch (column_.kind()) {
    case SnapshotColumn::Kind::Text:
        return textMatches_[column_.textIdAt(row)];
    case SnapshotColumn::Kind::Integer:
        return matchesNumber(column_.integerAt(row));
    case SnapshotColumn::Kind::Real:
        return matchesNumber(column_.realAt(row));
    case SnapshotColumn::Kind::Mixed:
        return matchesText(FieldValue(column_.mixedAt(row), {}).asString());
    case SnapshotColumn::Kind::Empty:
        break;
    }
    // An Empty column has only NULLs, so it gives the same verdict as a NULL.
    return nullMatches_;
}

bool FieldMatcher::canMatchAnyRow() const
{
    if (nullMatches_)
        return true;
    switch (column_.kind()) {
    case SnapshotColumn::Kind::Text:
        return std::find(textMatches_.begin(), textMatches_.end(), true) != textMatches_.end();
    case SnapshotColumn::Kind::Integer:
        return wantedIsInteger_;
    case SnapshotColumn::Kind::Empty:
        return false;
    default:
        // Real and Mixed columns are not checked ahead of time, so the walk always runs for them.
        return true;
    }
}
