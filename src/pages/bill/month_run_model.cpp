/*
 * Builds the month run's grid from a list of houses and keeps each house's bill figures current as
 * readings are typed. `load` prefills one `MonthRunRow` per house and computes its
 * `MonthRunFigures` with `monthRunFigures`. The two are kept in `rows_` and `figures_`, parallel
 * lists whose index is the grid row. `setData` takes a tick or a current reading. A reading that
 * passes `readingPattern` is written into the row's fields, and that row's figures are computed
 * again. `text` and `data` only read both lists, so the views always show the last computed
 * figures.
 */
#include "pages/bill/month_run_model.h"

#include "billing/bill_money.h"
#include "core/data_module.h"
#include "platform/dataset/field_value.h"
#include "platform/dataset/rows.h"
#include "platform/db/date_text.h"

#include <QBrush>
#include <QColor>

namespace {

// Where each utility's columns start, by the index readingFields uses
// (water, electricity, gas); the grid shows electricity first, as the
// bill does.
constexpr int firstColumn[utilityCount] = {MonthRunModel::WaterLast, MonthRunModel::ElectricityLast,
                                           MonthRunModel::GasLast};
// Positions within one utility's four adjacent columns, in the order the Column enum lists them:
// last reading, this month's reading, use, amount.
enum { LastOffset, CurrentOffset, UsedOffset, AmountOffset };

// Finds the utility whose four columns hold `column` by scanning `firstColumn`; `*offset` is
// written only on a match. For example, WaterCurrent is column 9 and `firstColumn[0]` is
// WaterLast, column 8, so the result is 0 (water) with offset 1, CurrentOffset. Any column outside
// the twelve utility columns gives -1.
int utilityOfColumn(int column, int *offset)
{
    for (int u = 0; u < utilityCount; ++u)
        if (column >= firstColumn[u] && column < firstColumn[u] + 4) {
            *offset = column - firstColumn[u];
            return u;
        }
    return -1;
}

// An invalid or unparsed date gives an empty string, so a bill without dates shows only "至" in its
// period.
QString shortDate(const QDate &day)
{
    return day.isValid() ? day.toString(QStringLiteral("MM-dd")) : QString();
}

// Rent is left out because it has its own column; the five other fees are read with `typedFigure`,
// as their boxes are read.
double sumOfOtherFees(const BillFields &fields)
{
    double sum = 0;
    for (const char *fee : {"卫生费", "电视费", "管理费", "网费", "其他费用"})
        sum += typedFigure(fields.value(QString::fromUtf8(fee)));
    return sum;
}

} // namespace

MonthRunModel::MonthRunModel(QObject *parent) : QAbstractTableModel(parent) {}

void MonthRunModel::load(const Rows &houses, const QDate &today, const QString &loginName)
{
    // The reset brackets the clearing, so views drop every index into the old rows before they go.
    beginResetModel();
    rows_.clear();
    figures_.clear();
    rows_.reserve(houses.count());
    figures_.reserve(houses.count());
    // Indexed like `readingFields`: water, electricity, gas.
    static const char *const used[utilityCount] = {"水费实用", "电费实用", "燃气实用"};
    for (int i = 0; i < houses.count(); ++i) {
        MonthRunRow row;
        // A house with a previous bill has a non-null bill key in its row; only then are the
        // previous bill's use figures read.
        const bool hasPrevious = !houses.field(i, QStringLiteral("单据IDS")).isNull();
        const NewBillSource source{houses.field(i, QStringLiteral("地址")).asString(),
                                   houses.field(i, QStringLiteral("目前租户")).asString(), houses, i, hasPrevious};
        row.fields = newBillPrefill(source, today, loginName);
        // A first bill starts without rent or fees, as a blank panel does.
        for (const char *fee : {"房租", "卫生费", "电视费", "管理费", "网费", "其他费用"})
            row.fields.insert(QString::fromUtf8(fee), row.fields.value(QString::fromUtf8(fee), QStringLiteral("0")));
        row.paidUpTo = houses.field(i, QStringLiteral("租金交至")).asDateTime().date();
        row.basis = TDM1::newBillBasis(houses.field(i, QStringLiteral("房屋IDS")).asInteger(), source.address, houses, i);
        // A never-billed row starts unticked, since it could not be saved in this run.
        row.ticked = !row.neverBilled();
        // Without a previous bill the use stays empty, and `readingDoubt` is given nothing to
        // compare against.
        for (int u = 0; u < utilityCount; ++u)
            if (hasPrevious)
                row.previousUse[u] = houses.field(i, QString::fromUtf8(used[u])).asFloat();
        // Figures are computed before the row is moved, and both lists are appended in step, so
        // `figures_[i]` always belongs to `rows_[i]`.
        figures_.append(monthRunFigures(row));
        rows_.append(std::move(row));
    }
    // Loading counts as a clean start: no reading has been typed over the prefill yet.
    typed_ = false;
    endResetModel();
    // Emitted after the reset ends, so listeners count the new rows.
    emit tickedChanged();
}

// The pattern is built once and shared by `setData` and the editor's validator, so typing and
// storing accept the same text. `\A` and `\z` anchor the whole string, and the `{0,n}` count lets
// an empty reading through, so a reading can be cleared.
const QRegularExpression &MonthRunModel::readingPattern()
{
    // The characters the bill panel lets through, and no longer than the
    // longest figure it saves: a longer one would only be refused there.
    static const QRegularExpression pattern(QStringLiteral("\\A[-0-9.]{0,%1}\\z").arg(longestTypedFigure));
    return pattern;
}

// Only a this-month column is typed into; last, use and amount columns give -1.
int MonthRunModel::readingUtility(int column)
{
    // Starting at 0, which is LastOffset, makes any column outside the utilities give -1 as well.
    int offset = 0;
    const int u = utilityOfColumn(column, &offset);
    return offset == CurrentOffset ? u : -1;
}

QList<int> MonthRunModel::tickedRows() const
{
    QList<int> ticked;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].ticked)
            ticked << i;
    return ticked;
}

// Unticking clears every row, while ticking sets only the rows that have a bill to follow.
void MonthRunModel::tickAll(bool ticked)
{
    // A house never billed cannot be issued here: 全选 passes it over, or
    // the run could not be saved at all.
    for (MonthRunRow &row : rows_)
        row.ticked = ticked && !row.neverBilled();
    // With no rows there is no valid range to report.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, Tick), index(rowCount() - 1, Tick));
    emit tickedChanged();
}

int MonthRunModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int MonthRunModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// A problem hides the doubts, since the row cannot be saved until it is put right. Doubts are
// listed electricity, water, gas (utilities 1, 0, 2), the order of the grid's columns.
QString MonthRunModel::note(int r) const
{
    const MonthRunFigures &f = figures_[r];
    if (!f.problem.isEmpty())
        return f.problem;
    QStringList doubts;
    for (int u : {1, 0, 2})
        if (const QString n = doubtNote(u, f.doubts[u]); !n.isEmpty())
            doubts << n;
    return doubts.join(QStringLiteral("；"));
}

QString MonthRunModel::text(int r, int column) const
{
    const MonthRunRow &row = rows_[r];
    const MonthRunFigures &f = figures_[r];
    int offset = 0;
    // The twelve utility columns are handled first; the remaining columns are matched by name
    // below.
    if (const int u = utilityOfColumn(column, &offset); u >= 0) {
        switch (offset) {
        case LastOffset:
            return row.fields.value(readingFields(u).last);
        case CurrentOffset:
            return row.fields.value(readingFields(u).current);
        case UsedOffset:
            // Use and amount stay blank where the charge could not be computed.
            return f.charges[u] ? FieldValue::formatNumber(f.charges[u]->used) : QString();
        default:
            return f.charges[u] ? FieldValue::formatNumber(f.charges[u]->amount) : QString();
        }
    }
    switch (column) {
    case Address:
        return row.address();
    case Tenant:
        return row.fields.value(QStringLiteral("租户姓名"));
    case Period:
        return shortDate(dateText::parse(row.fields.value(QStringLiteral("租金日期"))).date()) + QStringLiteral("至")
               + shortDate(dateText::parse(row.fields.value(QStringLiteral("至租金日期"))).date());
    case Rent:
        return row.fields.value(QStringLiteral("房租"));
    case Fees:
        return FieldValue::formatNumber(sumOfOtherFees(row.fields));
    case Total:
        // The total is set only when the row has no problem, so a red row shows no total.
        return f.total ? QString::number(*f.total, 'f', 2) : QString();
    case Capitals:
        // Without the spaces of the receipt, so that the grid shows it whole.
        return QString(f.capitals).remove(u' ');
    case Note:
        return note(r);
    default:
        return {};
    }
}

QVariant MonthRunModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int r = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The tick column carries only its check state and no text.
        return column == Tick ? QVariant() : QVariant(text(r, column));
    case Qt::CheckStateRole:
        return column == Tick ? QVariant(rows_[r].ticked ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        // The span from ElectricityLast to Total holds only figures.
        if (column >= ElectricityLast && column <= Total)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The column typed into stands out; a row that cannot be saved is
        // red, a doubtful one yellow, a skipped one grey.
        if (!figures_[r].problem.isEmpty())
            return QBrush(QColor(0xFF, 0xD0, 0xD0));
        if (column == Note && !note(r).isEmpty())
            return QBrush(QColor(0xFF, 0xF0, 0xB0));
        if (!rows_[r].ticked)
            return QBrush(QColor(0xE6, 0xE6, 0xE6));
        if (readingUtility(column) >= 0)
            return QBrush(QColor(0xE8, 0xF4, 0xFF));
        return {};
    case Qt::ToolTipRole:
        if (column == Address || column == Period) {
            const QString paid = rows_[r].paidUpTo.isValid() ? QStringLiteral("租金交至 ") + dateText::date(rows_[r].paidUpTo)
                                                             : QStringLiteral("还没有交过租金");
            // A long address is cut in its column: here it stands whole.
            return rows_[r].address() + QStringLiteral("\n") + paid;
        }
        // These three columns are the ones most often cut off by their width.
        return column == Note || column == Capitals || column == Tenant ? QVariant(text(r, column)) : QVariant();
    default:
        return {};
    }
}

QVariant MonthRunModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every other role are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Listed in the order of the Column enum, one per column.
    static const char *const titles[ColumnCount] = {
        "开单", "住址", "租户", "租期",
        "电上月", "电本月", "电实用", "电费",
        "水上月", "水本月", "水实用", "水费",
        "气上月", "气本月", "气实用", "燃气费",
        "房租", "其他各费", "合计", "合计大写", "提示"};
    return QString::fromUtf8(titles[section]);
}

Qt::ItemFlags MonthRunModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Tick)
        flags |= Qt::ItemIsUserCheckable;
    // Only this month's readings are editable; every other figure is derived.
    if (readingUtility(index.column()) >= 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool MonthRunModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rows_.size())
        return false;
    MonthRunRow &row = rows_[index.row()];
    // The whole row is refreshed because its grey background depends on the tick.
    if (index.column() == Tick && role == Qt::CheckStateRole) {
        row.ticked = value.toInt() == Qt::Checked;
        emit dataChanged(index, this->index(index.row(), ColumnCount - 1));
        emit tickedChanged();
        return true;
    }
    const int u = readingUtility(index.column());
    // Any other column or role is refused, so derived columns cannot be overwritten.
    if (u < 0 || role != Qt::EditRole)
        return false;
    // Text that does not match the pattern is refused whole, and the field keeps its old reading.
    const QString typed = value.toString().trimmed();
    if (!readingPattern().match(typed).hasMatch())
        return false;
    // `operator[]` adds the field as empty if the prefill lacked it.
    QString &reading = row.fields[readingFields(u).current];
    // Confirming an unchanged reading does not set `typed_`, so it raises no unsaved-readings
    // question later.
    if (typed == reading)
        return true;
    reading = typed;
    typed_ = true;
    // Use, amount, total, capitals, note and background all follow from the reading, hence the
    // recompute and the refresh across every column.
    figures_[index.row()] = monthRunFigures(row);
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    return true;
}
