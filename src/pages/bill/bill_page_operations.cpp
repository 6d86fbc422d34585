// What the bill page does: add, modify, save, save and print, cancel,
// delete, and the modes they put the page in.
#include "pages/bill/bill_page.h"

#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "core/reopen_locate.h"
#include "pages/bill/bill_panel.h"
#include "pages/bill/month_run_model.h"
#include "pages/bill/month_run_window.h"
#include "pages/bill/new_bill_prefill.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/color_value.h"
#include "dialogs/message_box.h"
#include "core/rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum Mode { Viewing = 0, Modifying = 1, Adding = 2 };

constexpr int white = 16777215, grey = 15132390, lightGreen = 15138790, lightRed = 15132415;
void setWindowColour(QWidget *widget, int value)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colorFromValue(value));
    widget->setPalette(palette);
}

} // namespace

void BillPage::SetBtEna(int mode)
{
    // Leaving an edit drops the list's pending row before the panel stops
    // editing, so the panel keeps what was typed.
    if (mode == Viewing && dm.billList().isOpen())
        dm.billList().cancel();
    Panel5->BitBtn11->hide();
    Panel5->BitBtn10->setVisible(mode == Modifying);
    Panel5->setEditing(mode == Modifying || mode == Adding);

    const bool viewing = mode == Viewing;
    for (QWidget *w : std::initializer_list<QWidget *>{DBGridEh1, DBGridEh5, Panel5->BitBtn12, Panel5->MonthRunButton, Panel5->BitBtn16})
        w->setEnabled(viewing);
    setControlTag(Panel5->Edit33, mode == Adding ? 3 : 2);

    for (DataGrid *grid : {DBGridEh1, DBGridEh5})
        grid->setBackgroundColor(colorFromValue(viewing ? white : grey));
    setWindowColour(Panel5, viewing ? white : mode == Modifying ? lightGreen : lightRed);
}

void BillPage::DBGridEh5DblClick()
{
    BitBtn12Click();
}

void BillPage::BitBtn12Click()
{
    if (!(state.UserRights & rights::AddBill)) {
        MsgInfo(QStringLiteral("您没有【添加租金单据】的权限！"));
        return;
    }
    if (Panel5->Edit30->text().trimmed().isEmpty()) {
        MsgInfo(QStringLiteral("请先在【房屋管理】中添加房屋信息！\r然后再点击【添加】按钮"));
        return;
    }
    state.BillIDS = -1;
    try {
        // The list leaves its newest bill for a pending row, which the
        // prefill fills in whole.
        Dataset &bills = dm.billList();
        if (bills.isOpen()) {
            bills.first();
            bills.insert();
        }
        const QString address = dm.houseList().field(QStringLiteral("地址")).asString();
        const QString tenant = dm.houseList().field(QStringLiteral("目前租户")).asString();
        const Rows newest = dm.newestBillOf(address);
        newBillBasis_ = TDM1::newBillBasis(dm.houseList().field(QStringLiteral("IDS")).asInteger(), address, newest);
        // Without a bill, rent, fees, remark and payee stay as the panel
        // showed them.
        showNewBill(newBillPrefill({address, tenant, newest, 0, !newest.isEmpty()}, AppClock::now().date(),
                                   state.LoginName));
        Panel5->Edit28->setText(dm.CreateDH());
        for (QLineEdit *fee : {Panel5->Edit11, Panel5->Edit12, Panel5->Edit13, Panel5->Edit14, Panel5->Edit15,
                               Panel5->Edit16})
            if (fee->text().trimmed().isEmpty())
                fee->setText(QStringLiteral("0"));
    } catch (const DbError &error) {
        SetBtEna(Viewing);
        MsgInfo(error.message());
        return;
    }

    EnablePanel(*Panel5, true);
    SetBtEna(Adding);
    Panel5->recomputeTotal();
    // The new reading replaces the one carried over as soon as it is typed.
    Panel5->Edit7->setFocus();
    Panel5->Edit7->selectAll();
}

void BillPage::showNewBill(const BillFields &fields)
{
    for (const BoundPanel::Control &c : Panel5->controls()) {
        const auto value = fields.constFind(c.field);
        if (value == fields.constEnd())
            continue;
        if (auto *edit = qobject_cast<QLineEdit *>(c.widget)) {
            edit->setText(*value);
        } else if (auto *picker = qobject_cast<QDateTimeEdit *>(c.widget)) {
            picker->setDateTime(dateText::parse(*value).date().startOfDay());
        } else if (c.widget == Panel5->ComboBox5) {
            // A rounding the list does not know leaves the one shown.
            const int rounding = value->toInt();
            if (rounding >= 0 && rounding < Panel5->ComboBox5->count())
                Panel5->ComboBox5->setCurrentIndex(rounding);
        } else if (auto *combo = qobject_cast<QComboBox *>(c.widget)) {
            combo->setEditText(*value);
        }
    }
}

void BillPage::DBGridEh1DblClick()
{
    Dataset &bills = dm.billList();
    if (!bills.isOpen() || bills.isEmpty())
        return;
    if (!(state.UserRights & rights::ModifyBill)) {
        MsgInfo(QStringLiteral("您没有【修改租金单据】的权限！"));
        return;
    }
    state.BillIDS = bills.field(QStringLiteral("IDS")).asInteger();
    CDS1AfterScroll(*Panel5, bills, false);
    figuresAsRead_ = BillAsRead::of(state.BillIDS, billBasis::figureFields(),
                                    [&](const QString &field) { return bills.field(field); });
    SetBtEna(Modifying);
    EnablePanel(*Panel5, true);
    bills.edit();
}

void BillPage::BitBtn11Click()
{
    saveBill();
}

bool BillPage::saveBill()
{
    const bool adding = state.BillIDS <= 0;
    qint64 saved = adding ? 0 : state.BillIDS;
    try {
        if (!figuresPassChecks())
            return false;
        const RowValues row = adding ? billInsertValues(*Panel5) : billUpdateValues(*Panel5);
        if (!row.isEmpty()) {
            qint64 number = 0;
            saved = storeCheckedBill(row, &number);
            // Another copy may have taken the number shown meanwhile.
            if (adding)
                Panel5->Edit28->setText(QString::number(number));
            dm.reopenHouseLists();
            ReopenLocate(QStringLiteral("IDS"), dm.billList(), ReopenOnValue, QString::number(saved));
        }
    } catch (const StaleBasis &stale) {
        // What was typed stays on show, to be typed again on a bill read anew.
        MsgInfo(stale.message()
                + (adding ? QStringLiteral("\r这张单据没有保存。请记下输入的内容，\r点“取消”，再重新添加。")
                          : QStringLiteral("\r合计要照现在的数字重算，没有保存。\r"
                                           "请记下输入的内容，点“取消”，\r再重新打开这张单据修改。")));
        return false;
    } catch (const DbError &error) {
        MsgInfo(error.message());
        return false;
    }
    savedBill_ = saved;
    leaveEditing();
    return true;
}

qint64 BillPage::storeCheckedBill(const RowValues &row, qint64 *number)
{
    // Only a save that sets a period date is checked: a bill stored earlier
    // with its dates the wrong way round can still be saved for the rest.
    const bool setsPeriod = state.BillIDS <= 0 || controlTag(Panel5->DateTimePicker1) == 3
                            || controlTag(Panel5->DateTimePicker2) == 3;
    static const DatePeriod period{QStringLiteral("单据明细"), QStringLiteral("租金日期"), QStringLiteral("租金日期"),
                                   QStringLiteral("至租金日期"), QStringLiteral("至租金日期")};
    qint64 saved = 0;
    dm.inOneTransaction([&] {
        if (state.BillIDS <= 0)
            dm.requireNewBillBases({newBillBasis_});
        else
            dm.requireFiguresAsRead(figuresAsRead_, row);
        saved = dm.saveBill(state.BillIDS, row, number);
        if (setsPeriod)
            dm.requirePeriodInOrder(period, saved);
    });
    return saved;
}

void BillPage::leaveEditing()
{
    SetBtEna(Viewing);
    EnablePanel(*Panel5, false);
    // The keys go back to the bill list, where the next step starts.
    if (Panel5->isAncestorOf(QApplication::focusWidget()))
        DBGridEh1->setFocus();
}

bool BillPage::isEditingRecord() const
{
    return Panel5->isEditing();
}

bool BillPage::hasTypedChanges() const
{
    // "保存" appears at the first change the user makes.
    return Panel5->isEditing() && !Panel5->BitBtn11->isHidden();
}

bool BillPage::hasUnsavedChanges() const
{
    // A total corrected when editing began counts as a change.
    for (const BoundPanel::Control &c : Panel5->controls())
        if (!qobject_cast<QCheckBox *>(c.widget) && controlTag(c.widget) == 3)
            return true;
    return false;
}

void BillPage::BitBtn10Click()
{
    if (hasTypedChanges() || hasUnsavedChanges()) {
        if (!saveBill())
            return;
    } else {
        savedBill_ = state.BillIDS;
        leaveEditing();
    }
    // The receipt is the bill just saved, found by its key.
    if (savedBill_ > 0)
        emit receiptRequested(savedBill_);
}

void BillPage::BitBtn15Click()
{
    leaveEditing();
}

void BillPage::BitBtn22Click()
{
    Dataset &bills = dm.billList();
    if (!bills.isOpen() || bills.isEmpty())
        return;
    if (!(state.UserRights & rights::DeleteBill)) {
        MsgInfo(QStringLiteral("您没有【删除租金单据】的权限！"));
        return;
    }
    if (MsgConfirm(QStringLiteral("是否删除此记录?")) != MsgYes)
        return;
    try {
        if (bills.isEmpty())
            return;
        const QString key = QStringLiteral("IDS");
        Panel5->tag = bills.field(key).asInteger();
        DeleteFromPanel(*Panel5, dm);
        // Taken before the house lists reopen, which reopen the bill list too.
        const QString landing = keyOfNextRow(key, bills);
        ClearPanel(*Panel5, false);
        dm.reopenHouseLists();
        ReopenLocate(key, bills, ReopenOnValue, landing);
    } catch (const DbError &error) {
        // The bill is still there: say why, and change nothing.
        MsgInfo(error.message());
    }
}

void BillPage::MonthRunClick()
{
    if (!(state.UserRights & rights::AddBill)) {
        MsgInfo(QStringLiteral("您没有【添加租金单据】的权限！"));
        return;
    }
    MonthRunWindow run(dm, state, window());
    connect(&run, &MonthRunWindow::receiptsRequested, this, &BillPage::receiptsRequested);
    if (!run.loadHouses())
        return;
    if (run.model().rowCount() == 0) {
        MsgInfo(QStringLiteral("没有租金在") + QString::number(MonthRunWindow::defaultDays)
                + QStringLiteral("天之内到期或已过期的出租房屋。\r可在窗口中改天数。"));
    }
    run.exec();
}

void BillPage::BitBtn16Click()
{
    if (!(state.UserRights & rights::Reports)) {
        MsgInfo(QStringLiteral("您没有【查询报表】的权限！"));
        return;
    }
    emit reportsRequested();
}
