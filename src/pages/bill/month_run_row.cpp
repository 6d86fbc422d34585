/*
 * Computes what one month-run row's bill comes to, following the bill panel's own checks.
 * `monthRunFigures` works out each utility's charge and reading doubt from the row's fields. It
 * then sets `problem` to the first figure that cannot be kept to the cent, and finally sets the
 * total and its capitals. `doubtNote` puts a doubt into words for the grid. `monthRunBillValues`
 * takes a row together with the figures computed from it and gives the column values that are
 * stored for the new bill.
 */
#include "pages/bill/month_run_row.h"

#include "billing/bill_money.h"
#include "pages/bill/bill_panel.h"
#include "platform/dataset/field_value.h"


namespace {

// The field names of one utility's price, price over the limit, limit and amount, with its display
// name and unit.
struct UtilityFields {
    const char *price, *over, *limit, *amount, *name, *unit;
};
// In the order of readingFields: water, electricity, gas.
const UtilityFields utilities[utilityCount] = {
    {"水费单价", "水费超出单价", "水费限制", "水费金额", "水费", "吨"},
    {"电费单价", "电费超出单价", "电费限制", "电费金额", "电费", "度"},
    {"燃气单价", "燃气超出单价", "燃气限制", "燃气金额", "燃气", "立"},
};

// Turns a UTF-8 field name literal into a QString.
QString field(const char *name)
{
    return QString::fromUtf8(name);
}

// As the panel reads a box.
double number(const QString &text)
{
    return typedFigure(text);
}

// A field missing from the row reads as an empty text.
double number(const MonthRunRow &row, const QString &name)
{
    return number(row.fields.value(name));
}

// The figures the user types or carries over, which the save refuses when
// the file cannot keep them to the cent.
bool isTypedFigure(const QString &name)
{
    static const QStringList fees{QStringLiteral("房租"), QStringLiteral("卫生费"), QStringLiteral("电视费"),
                                  QStringLiteral("管理费"), QStringLiteral("网费"), QStringLiteral("其他费用")};
    if (fees.contains(name))
        return true;
    for (int u = 0; u < utilityCount; ++u)
        if (name == readingFields(u).last || name == readingFields(u).current || name == field(utilities[u].price)
            || name == field(utilities[u].over))
            return true;
    return false;
}

// The amounts as the panel shows them: blank where they cannot be computed.
QString amountText(const std::optional<UtilityCharge> &charge)
{
    return charge ? FieldValue::formatNumber(charge->amount) : QString();
}

// Two decimals, the form in which the total is stored.
QString totalText(double total)
{
    return QString::number(total, 'f', 2);
}

} // namespace

MonthRunFigures monthRunFigures(const MonthRunRow &row)
{
    MonthRunFigures f;
    // A never-billed row is marked before anything else is computed; its other figures are still
    // worked out.
    if (row.neverBilled())
        f.problem = QStringLiteral("还没有开过单据：第一张单据请在单据页用“添加”开，填好房租和单价");
    for (int u = 0; u < utilityCount; ++u) {
        const UtilityFields &uf = utilities[u];
        const double last = number(row, readingFields(u).last), current = number(row, readingFields(u).current);
        try {
            // A MoneyError leaves the charge empty, which the amount check below turns into a
            // problem.
            f.charges[u] = utilityCharge(last, current, number(row, field(uf.price)), number(row, field(uf.limit)),
                                         number(row, field(uf.over)));
        } catch (const MoneyError &) {
        }
        // Doubts are judged even where the charge failed, so the note can still flag a reading.
        f.doubts[u] = readingDoubt(last, current, row.previousUse[u]);
    }

    // Typed figures first, in panel order, then the amounts (electricity,
    // water, gas, as the panel checks them), then the total.
    for (const BillBinding &b : billBindings())
        if (const QString name = field(b.field); isTypedFigure(name) && !isKeptToTheCent(number(row, name))) {
            f.problem = figureTooLarge(name);
            break;
        }
    // A charge that failed counts like an amount too large, and the amount field is named. Only
    // the first failure is kept.
    for (int u : {1, 0, 2})
        if (f.problem.isEmpty() && !(f.charges[u] && isKeptToTheCent(f.charges[u]->amount)))
            f.problem = figureTooLarge(field(utilities[u].amount));

    // Each amount goes through its shown text and back, so the total adds what the grid shows; a
    // missing charge reads from an empty text.
    const auto shownAmount = [&](int u) { return number(amountText(f.charges[u])); };
    const BillParts parts{shownAmount(0),
                          shownAmount(1),
                          number(row, QStringLiteral("房租")),
                          number(row, QStringLiteral("卫生费")),
                          number(row, QStringLiteral("电视费")),
                          number(row, QStringLiteral("管理费")),
                          number(row, QStringLiteral("网费")),
                          number(row, QStringLiteral("其他费用")),
                          shownAmount(2)};
    std::optional<double> total;
    try {
        // The SRNUM field is passed to `billTotal` as an integer, with any fraction dropped by the
        // cast.
        const double sum = billTotal(parts, int(number(row, QStringLiteral("SRNUM"))));
        if (isKeptToTheCent(sum))
            total = sum;
    } catch (const MoneyError &) {
    }
    // A total that failed or is not kept to the cent becomes the problem only when nothing earlier
    // was named.
    if (f.problem.isEmpty() && !total)
        f.problem = figureTooLarge(QStringLiteral("合计金额"));
    // The total and capitals are set only for a row without a problem, so an empty `total` always
    // means `problem` says why.
    if (f.problem.isEmpty()) {
        f.total = total;
        try {
            // Capitals are made from the total as rounded to two decimals, so the words match the
            // stored figure; a MoneyError leaves them empty.
            f.capitals = MoneyToDX(number(totalText(*total)));
        } catch (const MoneyError &) {
        }
    }
    return f;
}

QString doubtNote(int utility, ReadingDoubt doubt)
{
    const QString name = field(utilities[utility].name);
    switch (doubt) {
    case ReadingDoubt::BelowLast:
        return name + QStringLiteral("本月比上月少");
    case ReadingDoubt::FarAbovePrevious:
        return name + QStringLiteral("超过上张十倍");
    case ReadingDoubt::None:
        break;
    }
    return {};
}

RowValues monthRunBillValues(const MonthRunRow &row, const MonthRunFigures &figures)
{
    // Total, capitals and amounts come from the figures rather than the row's fields; the bill
    // number is left blank here.
    BillFields computed{{QStringLiteral("合计金额"), figures.total ? totalText(*figures.total) : QString()},
                        {QStringLiteral("合计大写"), figures.capitals},
                        {QStringLiteral("单号"), QString()}};
    for (int u = 0; u < utilityCount; ++u)
        computed.insert(field(utilities[u].amount), amountText(figures.charges[u]));

    RowValues values;
    for (const BillBinding &b : billBindings()) {
        // Bindings with a tag below 2 are not written.
        if (b.tag < 2)
            continue;
        const QString name = field(b.field);
        const QString text = computed.contains(name) ? computed.value(name) : row.fields.value(name);
        // SRNUM is stored as an integer literal, any fraction dropped.
        if (name == QLatin1String("SRNUM"))
            values.add(name, SqlText() << qint64(number(text)));
        else if (name == QLatin1String("住址") || name == QLatin1String("租户姓名"))
            // Copied from the register, they keep their quotes: the bill
            // must go on matching its house.
            values.add(name, sqlLiteral(text));
        else
            // What is typed on a bill keeps no apostrophes.
            values.add(name, sqlLiteral(QString(text).replace(QLatin1Char('\''), QLatin1Char(','))));
    }
    return values;
}
