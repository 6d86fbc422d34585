/*
 * Looks up a report's data links and functions by name, and totals dataset columns. A lookup tries
 * the exact key first, then the first key in map order that matches without regard to case. Totals
 * are kept in a mutable map keyed by dataset pointer and column, so the const object reads a
 * snapshot once per pair.
 */
#include "platform/report/data_sources.h"

#include "platform/dataset/column_sum.h"
#include "platform/dataset/dataset.h"

namespace report {

namespace {

template <typename Value>
const std::pair<const QString, Value> *findByName(const std::map<QString, Value> &map, const QString &name)
{
    // The exact key wins, so a link named "Orders" is found before "orders" when both are set.
    const auto exact = map.find(name);
    if (exact != map.end())
        return &*exact;
    for (const auto &entry : map)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

} // namespace

const Dataset *DataSources::link(const QString &name) const
{
    const auto *found = findByName(links_, name);
    return found ? found->second : nullptr;
}

QString DataSources::linkName(const QString &name) const
{
    const auto *found = findByName(links_, name);
    return found ? found->first : QString();
}

const DataSources::Function *DataSources::function(const QString &name) const
{
    const auto *found = findByName(functions_, name);
    // A name set to an empty function counts as not found.
    return found && found->second ? &found->second : nullptr;
}

double DataSources::sum(const Dataset *dataset, int column) const
{
    const auto key = std::make_pair(dataset, column);
    const auto known = sums_.find(key);
    if (known != sums_.end())
        return known->second;
    // Read once per pair; later calls return this total even if the dataset's rows change.
    const double total = columnSum(dataset->snapshot().column(column));
    sums_.emplace(key, total);
    return total;
}

} // namespace report
