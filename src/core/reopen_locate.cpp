#include "core/reopen_locate.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

namespace {

// Holds the after-scroll handler back while the dataset passes through
// rows on its way to the target, so it runs once, on the row the list
// lands on: a house list reopening must not load the first house's bills
// into the bill panel on the way.
class QuietWhileMoving {
public:
    explicit QuietWhileMoving(Dataset &dataset) : dataset_(dataset), handler_(dataset.afterScroll())
    {
        dataset_.setAfterScroll({});
    }
    ~QuietWhileMoving() { dataset_.setAfterScroll(handler_); }
    void landed()
    {
        dataset_.setAfterScroll(handler_);
        if (handler_ && dataset_.isOpen())
            handler_(dataset_);
    }

private:
    Dataset &dataset_;
    Dataset::ScrollHandler handler_;
};

} // namespace

QString keyOfNextRow(const QString &key, Dataset &dataset)
{
    dataset.next();
    if (dataset.eof())
        dataset.prior();
    return dataset.field(key).asString();
}

void ReopenLocate(const QString &key, Dataset &dataset, int mode, const QString &value)
{
    try {
        QuietWhileMoving quiet(dataset);
        QString target = value;
        if (mode == ReopenOnCurrent)
            target = dataset.field(key).asString();
        else if (mode == ReopenOnNext)
            target = keyOfNextRow(key, dataset);
        dataset.close();
        dataset.open();
        if (mode == ReopenOnLast)
            dataset.last();
        // A key is matched whole: key 12 must not land on row 120.
        else if (!target.isEmpty())
            dataset.locate(key, target);
        quiet.landed();
    } catch (const DbError &) {
    }
}
