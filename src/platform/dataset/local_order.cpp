/*
 * Computes the order in which one snapshot column's rows are shown for a local index. localOrder
 * picks a path by column kind. Integer and real columns set NULL rows apart and sort (value, row)
 * pairs. Text columns rank each distinct dictionary text once by collation key, then counting-sort
 * the rows by rank. Mixed columns are stable-sorted by comparing pairs of rows. Every path keeps
 * tied rows in stored order and puts NULL rows first when ascending and last when descending; an
 * empty column keeps stored order.
 */
#include "platform/dataset/local_order.h"

#include "platform/db/snapshot_column.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

// With numeric mode off, digits compare as characters rather than as numbers; the text and mixed
// paths share this collator, so text sorts alike in both.
QCollator chineseCollator(bool caseInsensitive)
{
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    collator.setNumericMode(false);
    collator.setCaseSensitivity(caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return collator;
}

// Each distinct text's place in collation order, from 1 (0 is NULL's);
// texts the collator finds equal share a place. One key per distinct text
// instead of a collator call per comparison.
std::vector<quint32> collationRanks(const TextDictionary &texts, const QCollator &collator)
{
    const size_t count = size_t(texts.count());
    std::vector<QCollatorSortKey> keys;
    keys.reserve(count);
    for (quint32 id = 0; id < count; ++id)
        keys.push_back(collator.sortKey(texts.text(id)));
    std::vector<quint32> byKey(count);
    std::iota(byKey.begin(), byKey.end(), 0);
    // The ids are sorted by key; texts whose keys are equal may come out in any order among
    // themselves, but they get the same rank below.
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<quint32> ranks(count);
    quint32 rank = 0;
    for (size_t i = 0; i < byKey.size(); ++i) {
        // Rank goes up only where the key differs from the one before, so it starts at 1. Example:
        // "b", "a", "A" with case ignored sort as a, A, b and get ranks 1, 1, 2.
        if (i == 0 || keys[byKey[i - 1]].compare(keys[byKey[i]]) != 0)
            ++rank;
        ranks[byKey[i]] = rank;
    }
    return ranks;
}

// A stable counting sort of the rows by their ranks.
std::vector<int> orderByText(const SnapshotColumn &column, const DatasetIndex &index)
{
    const std::vector<quint32> ranks = collationRanks(column.texts(), chineseCollator(index.caseInsensitive));
    const int rows = column.size();
    // NULL rows keep rank 0, so they form their own bucket ahead of every text.
    std::vector<quint32> rankOfRow(size_t(rows), 0);
    for (int row = 0; row < rows; ++row)
        if (!column.isNull(row))
            rankOfRow[size_t(row)] = ranks[column.textIdAt(row)];

    // Ranks run from 0 to the number of texts at most, so there is one bucket per possible rank;
    // buckets left empty by shared ranks cost nothing.
    const size_t rankCount = size_t(column.texts().count()) + 1;
    std::vector<int> start(rankCount, 0);
    for (quint32 rank : rankOfRow)
        ++start[index.descending ? rankCount - 1 - rank : rank];
    // After the prefix sum, each bucket holds the position just past its last row.
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> order(static_cast<size_t>(rows));
    // Walking rows backwards and filling each bucket from its end keeps the rows in stored order.
    // Example: ranks [2,0,2,1] give counts [1,1,2] and ends [1,2,4], so the order is [1,3,0,2].
    for (int row = rows - 1; row >= 0; --row) {
        const quint32 rank = rankOfRow[size_t(row)];
        order[size_t(--start[index.descending ? rankCount - 1 - rank : rank])] = row;
    }
    return order;
}

// read is the column's reader for this kind, for example integerAt, called only on rows that are
// not NULL.
template <typename Number>
std::vector<int> orderByNumber(const SnapshotColumn &column, Number (SnapshotColumn::*read)(int) const,
                               bool descending)
{
    std::vector<int> nulls;
    std::vector<std::pair<Number, int>> values;
    values.reserve(size_t(column.size()));
    for (int row = 0; row < column.size(); ++row) {
        if (column.isNull(row))
            nulls.push_back(row);
        else
            values.emplace_back((column.*read)(row), row);
    }
    // The row breaks ties, which keeps equal values in stored order.
    std::sort(values.begin(), values.end(), [descending](const auto &a, const auto &b) {
        if (a.first != b.first)
            return descending ? a.first > b.first : a.first < b.first;
        return a.second < b.second;
    });
    std::vector<int> order;
    order.reserve(size_t(column.size()));
    // The NULL rows were collected in row order, so they lead ascending and trail descending in
    // stored order.
    if (!descending)
        order = nulls;
    for (const auto &value : values)
        order.push_back(value.second);
    if (descending)
        order.insert(order.end(), nulls.begin(), nulls.end());
    return order;
}

template <typename Number>
int threeWay(Number a, Number b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Values of more than one type: compared pair by pair.
std::vector<int> orderByVariant(const SnapshotColumn &column, const DatasetIndex &index)
{
    const QCollator collator = chineseCollator(index.caseInsensitive);
    const auto compare = [&](int a, int b) {
        const QVariant &x = column.mixedAt(a);
        const QVariant &y = column.mixedAt(b);
        const bool xNull = column.isNull(a);
        const bool yNull = column.isNull(b);
        // If both are NULL the result is 0, so they tie; a NULL alone is less than any value.
        if (xNull || yNull)
            return int(yNull) - int(xNull);
        const bool xNumber = x.typeId() == QMetaType::LongLong || x.typeId() == QMetaType::Double;
        const bool yNumber = y.typeId() == QMetaType::LongLong || y.typeId() == QMetaType::Double;
        if (xNumber && yNumber) {
            // Two integers compare exactly; if either side is a double, both are compared as
            // doubles.
            if (x.typeId() == QMetaType::LongLong && y.typeId() == QMetaType::LongLong)
                return threeWay(x.toLongLong(), y.toLongLong());
            return threeWay(x.toDouble(), y.toDouble());
        }
        // Any other pair, including a number against text, is compared by its text form through
        // the collator.
        return collator.compare(x.toString(), y.toString());
    };
    std::vector<int> order(size_t(column.size()));
    std::iota(order.begin(), order.end(), 0);
    // Descending only flips the sign test, so rows that compare as 0 still keep stored order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(a, b);
        return index.descending ? c > 0 : c < 0;
    });
    return order;
}

} // namespace

std::vector<int> localOrder(const SnapshotColumn &column, const DatasetIndex &index)
{
    switch (column.kind()) {
    case SnapshotColumn::Kind::Integer:
        return orderByNumber(column, &SnapshotColumn::integerAt, index.descending);
    case SnapshotColumn::Kind::Real:
        return orderByNumber(column, &SnapshotColumn::realAt, index.descending);
    case SnapshotColumn::Kind::Text:
        return orderByText(column, index);
    case SnapshotColumn::Kind::Mixed:
        return orderByVariant(column, index);
    // An empty column falls through to the identity order below.
    case SnapshotColumn::Kind::Empty:
        break;
    }
    std::vector<int> order(size_t(column.size()));
    std::iota(order.begin(), order.end(), 0);
    return order;
}
