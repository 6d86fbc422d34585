#include "core/reopen_locate.h"

#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"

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
        QString target = value;
        switch (mode) {
        case ReopenOnCurrent:
            target = dataset.field(key).asString();
            break;
        case ReopenOnLast:
            dataset.close();
            dataset.open();
            dataset.last();
            return;
        case ReopenOnNext:
            target = keyOfNextRow(key, dataset);
            break;
        default:
            break;
        }
        dataset.close();
        dataset.open();
        // A key is matched whole: key 12 must not land on row 120.
        if (!target.isEmpty())
            dataset.locate(key, target);
    } catch (const DbError &) {
    }
}
