#pragma once
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>

class Dataset;

namespace report {

// What a report's expressions read while it is prepared: the data links
// and the registered functions, found by name without regard to case.
class DataSources {
public:
    using Function = std::function<QString(const QVariant &value)>;

    DataSources(const std::map<QString, Dataset *> &links, const std::map<QString, Function> &functions)
        : links_(links), functions_(functions) {}

    const Dataset *link(const QString &name) const;
    // The name the link was set under; empty when there is none.
    QString linkName(const QString &name) const;
    const Function *function(const QString &name) const;
    // The sum of a column over every stored row, worked out once.
    double sum(const Dataset *dataset, int column) const;

private:
    const std::map<QString, Dataset *> &links_;
    const std::map<QString, Function> &functions_;
    mutable std::map<std::pair<const Dataset *, int>, double> sums_;
};

} // namespace report
