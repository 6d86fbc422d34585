#pragma once
#include "billing/bill_calc.h"
#include "billing/reading_check.h"
#include "core/bill_basis.h"
#include "core/row_statements.h"
#include "pages/bill/new_bill_prefill.h"

#include <QDate>

#include <array>
#include <optional>

// One house of a month run: its new bill's fields (the prefill, then the
// readings typed), what its previous bill used, and whether it is issued.
struct MonthRunRow {
    BillFields fields;
    QDate paidUpTo; // invalid: never paid
    std::array<std::optional<double>, utilityCount> previousUse;
    // The house and its newest bill when the houses were read, which the
    // new bill follows (no bill for a house never billed).
    NewBillBasis basis;
    bool ticked = true;

    QString address() const { return fields.value(QStringLiteral("住址")); }
    // Without a bill to follow, rent, fees and prices would all be 0: its
    // first bill is made on the bill page.
    bool neverBilled() const { return basis.previous.key <= 0; }
};

// What a row's bill comes to, computed as the bill panel computes it.
struct MonthRunFigures {
    // None where the amount cannot be computed.
    std::array<std::optional<UtilityCharge>, utilityCount> charges;
    std::optional<double> total; // none while `problem` says why
    QString capitals;
    // A figure the file cannot keep to the cent, named as the panel names
    // it; empty when every figure is fine.
    QString problem;
    std::array<ReadingDoubt, utilityCount> doubts{};
};

MonthRunFigures monthRunFigures(const MonthRunRow &row);

// The doubt about a utility's reading, in words for the row's note; empty
// for none.
QString doubtNote(int utility, ReadingDoubt doubt);

// The bill's fields as the bill page writes a new bill from its panel, in
// the panel's order; the number is drawn when it is stored.
RowValues monthRunBillValues(const MonthRunRow &row, const MonthRunFigures &figures);
