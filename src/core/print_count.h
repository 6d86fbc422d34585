#pragma once
#include <QList>
#include <QString>

#include "platform/db/sql_text.h"

// How often each bill's receipt was printed. A bill never printed holds
// NULL, which counts as 0 everywhere: in the list, in its filter and when
// the first print stores 1.
namespace printCount {

// One print of receipts that reached paper or a PDF.
struct PrintRun {
    QList<qint64> checkedBills; // the bills it counts; none: `bill` alone
    qint64 bill = 0;
    QList<qint64> numbers; // the bill numbers on the receipts printed
};

// Raises the counter by one: of the checked bills when there are any, else
// of the current bill.
QString raiseStatement(const QList<qint64> &checkedBills, qint64 currentBill);

// Keeps the largest bill number ever printed, never lowering it.
QString keepPrintedNumberStatement(qint64 number);
// The largest number ever printed (N, NULL when none), from a file that
// keeps it.
QString printedNumberQuery();
// Whether the file keeps the largest number printed (N is 1); a file of
// an earlier version, not yet brought up to date, does not.
QString keepsPrintedNumberQuery();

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
// The same, in the order of their numbers, as a run of new bills prints.
SqlText billsInNumberOrder(const QList<qint64> &keys);
// Added within the last days, measured from this moment: a bill of the
// day that many days ago counts from the time of day it is now.
SqlText addedWithin(int days);

} // namespace printCount
