#pragma once
#include <QList>
#include <QString>

#include "platform/db/sql_text.h"

// How often each bill's receipt was printed. A bill never printed holds
// NULL, which counts as 0 everywhere: in the list, in its filter and when
// the first print stores 1.
namespace printCount {

// Raises the counter by one: of the checked bills when there are any, else
// of the current bill.
QString raiseStatement(const QList<qint64> &checkedBills, qint64 currentBill);

// The bills a batch print offers, under a condition (" WHERE ..." or
// empty), with the counter as read.
QString listQuery(const SqlText &condition);

// The conditions a receipt list or a receipt preparation is read under.
// Not printed yet.
SqlText notPrintedCondition();
// One bill, by its key.
SqlText billCondition(qint64 key);
// Several bills, by their keys (at least one).
SqlText billsCondition(const QList<qint64> &keys);
// Added within the last days, measured from this moment: a bill of the
// day that many days ago counts from the time of day it is now.
SqlText addedWithin(int days);

} // namespace printCount
