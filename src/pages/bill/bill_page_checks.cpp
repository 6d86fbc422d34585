// What a bill must pass before it is stored: figures the file keeps to the
// cent, and readings that do not look like slips (or that the user
// confirms: a meter replaced or rolled over is real).
#include "pages/bill/bill_page.h"

#include "billing/bill_calc.h"
#include "billing/bill_money.h"
#include "billing/reading_check.h"
#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "pages/bill/bill_panel.h"
#include "platform/dataset/field_value.h"

#include <QLineEdit>

namespace {

struct Meter {
    const char *item, *unit, *previousUse;
    QLineEdit *BillPanel::*last;
    QLineEdit *BillPanel::*current;
};

const Meter meters[] = {
    {"电费", "度", "电费实用", &BillPanel::Edit6, &BillPanel::Edit7},
    {"水费", "吨", "水费实用", &BillPanel::Edit1, &BillPanel::Edit2},
    {"燃气", "立", "燃气实用", &BillPanel::Edit38, &BillPanel::Edit39},
};

// As the panel reads its boxes: a pasted "inf" counts as 0 here too.
double number(const QLineEdit *edit)
{
    return typedFigure(edit->text());
}

QString question(const Meter &m, ReadingDoubt doubt, const QLineEdit *last, const QLineEdit *current,
                 double previousUse)
{
    const QString item = QString::fromUtf8(m.item), unit = QString::fromUtf8(m.unit);
    const QString used = FieldValue::formatNumber(consumption(number(last), number(current)));
    const QString readings = QStringLiteral("本月读数 ") + current->text().trimmed() + QStringLiteral("，上月读数 ")
                             + last->text().trimmed() + QStringLiteral("，\r");
    if (doubt == ReadingDoubt::BelowLast)
        // Saved as it stands, the bill credits the tenant: a new meter's
        // start belongs in last month's reading instead.
        return item + readings + QStringLiteral("本月比上月少，实用 ") + used + unit
               + QStringLiteral("，金额为负。\r若已换表或表已归零，请点“否”，\r把上月读数改为新表的起始读数。\r仍照此保存吗？");
    return item + readings + QStringLiteral("实用 ") + used + unit + QStringLiteral("，超过上一张单据\r实用 ")
           + FieldValue::formatNumber(previousUse) + unit
           + QStringLiteral("的十倍。\r读数无误点“是”照此保存；\r否则点“否”改正读数。");
}

} // namespace

bool BillPage::figuresPassChecks()
{
    // A figure out of range shows blank while typing; the save names it.
    if (const QString problem = Panel5->figureProblem(); !problem.isEmpty()) {
        MsgInfo(problem);
        return false;
    }
    return readingsConfirmed();
}

bool BillPage::readingsConfirmed()
{
    // A reading is doubted only when this save writes it: a bill stored
    // after a meter was replaced is not asked about again.
    const auto changed = [](const QLineEdit *e) { return controlTag(e) == 3; };
    Rows previous;
    bool previousRead = false;
    for (const Meter &m : meters) {
        QLineEdit *last = Panel5->*m.last, *current = Panel5->*m.current;
        if (!changed(last) && !changed(current))
            continue;
        if (!previousRead) {
            previous = dm.previousConsumption(state.BillIDS, Panel5->Edit30->text());
            previousRead = true;
        }
        const std::optional<double> previousUse =
            previous.isEmpty() ? std::nullopt
                               : std::optional(previous.field(QString::fromUtf8(m.previousUse)).asFloat());
        const ReadingDoubt doubt = readingDoubt(number(last), number(current), previousUse);
        if (doubt == ReadingDoubt::None)
            continue;
        if (MsgQuestionDefaultNo(question(m, doubt, last, current, previousUse.value_or(0))) != MsgYes) {
            current->setFocus();
            current->selectAll();
            return false;
        }
    }
    return true;
}
