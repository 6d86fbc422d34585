#pragma once
#include <QDate>
#include <QHash>
#include <QString>

class Rows;

// A new bill's fields as they start out, by field name, in the text the bill
// panel shows: what "添加" puts in the panel and the month run in a row.
using BillFields = QHash<QString, QString>;

// The house a new bill is for, and its newest bill as row `row` of `newest`
// (every field NULL for a house without bills).
struct NewBillSource {
    QString address;
    QString tenant; // the house's current tenants
    const Rows &newest;
    int row = 0;
    bool hasBill = true;
};

// This month's readings become last month's with nothing used yet; prices,
// limits (whole numbers), rounding, rent, fees, remark and payee carry over;
// the period follows the previous one; empty rent and fees read "0"; the
// issuer is the user (the newest bill's when nobody is logged in) and the
// bill is added today. Dates as "yyyy-MM-dd", the rounding as its index.
// Without a bill there is nothing to carry: rent, fees, remark and payee
// (and the issuer, when nobody is logged in) are left out, for whoever
// shows the bill to fill in.
BillFields newBillPrefill(const NewBillSource &source, const QDate &today, const QString &loginName);

// The fields a bill's new readings go in, and the last readings beside them.
struct ReadingFields {
    QString last, current;
};
inline constexpr int utilityCount = 3;
// Water, electricity, gas.
ReadingFields readingFields(int utility);
