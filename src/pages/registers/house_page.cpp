/*
 * Builds the house register page: a list grid over the house register, an edit panel bound to its
 * fields, and a button bar, all handed to RegisterPage through setRegister. A save checks the
 * deposit text and asks whether a renamed house's bills and tenants should take the new address.
 * It then writes the panel, checks the contract dates and moves the history, all inside one
 * dm.inOneTransaction call. The deposit receipt is printed, and its design requested, through the
 * ReportEngine given to the constructor.
 */
#include "pages/registers/house_page.h"

#include "billing/bill_money.h"
#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "core/reopen_locate.h"
#include "pages/common/button_bar.h"
#include "pages/common/due_colour.h"
#include "platform/controls/fill_combo.h"
#include "pages/common/list_grid.h"
#include "pages/common/nav_icons.h"
#include "platform/controls/panel_controls.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/report/report_engine.h"
#include "lists/grid_sort.h"
#include "dialogs/message_box.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>

#include <limits>

namespace {

// Height of the edit panel, passed to setRegister.
constexpr int panelHeight = 62;
// Indices into houseColumns: 3 is 租金交至 and 6 is 结束日期.
constexpr int contractEndColumn = 6, paidUntilColumn = 3;
constexpr int contractWarningDays = 15, paidWarningDays = 30;

std::vector<GridColumn> houseColumns()
{
    return {listColumn("地址", 200),
            listColumn("目前租户", 80),
            listColumn("已交", 65, Qt::AlignLeft, "", {}, "本月已交租"),
            listColumn("租金交至", 70, Qt::AlignLeft, "yyyy-MM-dd"),
            listColumn("押金", 60, Qt::AlignRight),
            listColumn("起租日期", 80, Qt::AlignLeft, "yyyy-MM-dd"),
            listColumn("结束日期", 80, Qt::AlignLeft, "yyyy-MM-dd", {}, "合同结束日期"),
            listColumn("备注", 300)};
}

// A deposit is a whole number of yuan, with an optional sign, that fits a
// 32-bit integer. Why one is refused, in words the user can act on; empty
// when it is fine.
QString depositProblem(const QString &text)
{
    // The pattern alone admits any length of digits, so toInt then checks the range. "1500" and
    // "+12" pass, while "15.00" and " 1500" fail the pattern. "9999999999" passes the pattern but
    // fails toInt, and the message then names 2147483647 as the limit.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return QStringLiteral("押金填写有误!\r押金须填整数（元），如 1500；\r不要带小数点、空格或文字。");
    bool fits = false;
    text.toInt(&fits);
    if (!fits)
        return figureTooLarge(QStringLiteral("押金"), QString::number(std::numeric_limits<qint32>::max()));
    return {};
}

// An 18-by-18 transparent pixmap painted by nav::paintIcon, used on BitBtn26, which has no text.
QIcon layoutIcon()
{
    QPixmap picture(18, 18);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    nav::paintIcon(painter, 4, QRectF(1, 1, 16, 16), QColor(40, 80, 140), QColor(250, 200, 60));
    return QIcon(picture);
}

} // namespace

// createPanel and createBar must run before setRegister, which receives Panel10, Panel2 and their
// buttons.
HousePage::HousePage(TDM1 &dataModule, AppState &sharedState, ReportEngine &depositReceipt, QWidget *parent)
    : RegisterPage(dataModule, sharedState, "TabSheet3", parent), frxReport2(depositReceipt)
{
    DBGridEh2 = makeListGrid("DBGridEh2", QStringLiteral("双击列表修改资料"), this);
    DBGridEh2->setColumns(houseColumns());
    DBGridEh2->setDataset(&dm.houseRegister());
    DBGridEh2->setCellColorHook([this](const GridCell &cell, CellColors &colours) {
        DBGridEh2DrawColumnCell(cell, colours);
    });
    connect(DBGridEh2, &DataGrid::rowActivated, this, &HousePage::DBGridEh2DblClick);
    connect(DBGridEh2, &DataGrid::titleClicked, this, &HousePage::DBGridEh2TitleClick);

    createPanel();
    createBar();
    setRegister({DBGridEh2, QStringLiteral("房屋资料"), &dm.houseRegister(), Panel10, panelHeight, &AppState::HouseKey,
                 Panel2, BitBtn3, BitBtn14, {BitBtn1, BitBtn2, BitBtn17, BitBtn23, BitBtn24, BitBtn25, BitBtn26}});
}

void HousePage::createPanel()
{
    Panel10 = new BoundPanel(QStringLiteral("房屋资料"), this);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    Edit22 = makeEdit("Edit22", Panel10);
    Edit23 = makeEdit("Edit23", Panel10);
    ComboBox4 = makeTextList("ComboBox4", Panel10);
    ComboBox4->setCompleter(nullptr);
    DateTimePicker3 = makeDatePicker("DateTimePicker3", Panel10);
    DateTimePicker4 = makeDatePicker("DateTimePicker4", Panel10);
    Edit46 = makeEdit("Edit46", Panel10);
    Edit46->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Edit46->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const struct {
        QWidget *control;
        const char *field;
    } bindings[] = {{Edit22, "地址"}, {Edit23, "备注"}, {ComboBox4, "目前租户"},
                    {DateTimePicker3, "起租日期"}, {DateTimePicker4, "结束日期"}, {Edit46, "押金"}};
    // Each control is bound to its field with the value 3, the same value that renamesHouse and
    // writeHouse later test through controlTag.
    for (const auto &b : bindings)
        Panel10->bind(b.control, QString::fromUtf8(b.field), 3);

    constexpr int top = 5, second = 33;
    // Each entry gives the label text, the control, its x and y, and its width inside the panel.
    placeFields(Panel10, {{"地址/房号：", Edit22, 84, top, 175},
                          {"备注：", Edit23, 316, top, 472},
                          {"目前租户：", ComboBox4, 84, second, 175},
                          {"起租日期：", DateTimePicker3, 336, second, 110},
                          {"合同结束日期：", DateTimePicker4, 548, second, 110},
                          {"押金：", Edit46, 712, second, 76}});
}

void HousePage::createBar()
{
    Panel2 = makeButtonBar(this, "Panel2");
    addButtons(Panel2, {{BitBtn3, "BitBtn3", "保存", 75, 100, [this] { BitBtn3Click(); }},
                        {BitBtn1, "BitBtn1", "添加", 185, 100, [this] { BitBtn1Click(); }},
                        {BitBtn14, "BitBtn14", "取消", 187, 100, [this] { BitBtn14Click(); }},
                        {BitBtn2, "BitBtn2", "删除", 295, 100, [this] { BitBtn2Click(); }},
                        {BitBtn17, "BitBtn17", "修改", 405, 100, [this] { DBGridEh2DblClick(); }},
                        {BitBtn25, "BitBtn25", "打印押金收据", 664, 100, [this] { BitBtn25Click(); }},
                        {BitBtn26, "BitBtn26", "", 769, 20, [this] { BitBtn26Click(); }},
                        {BitBtn24, "BitBtn24", "打印...", 800, 80, [this] { BitBtn24Click(); }},
                        {BitBtn23, "BitBtn23", "导出Excel", 884, 85, [this] { BitBtn23Click(); }}});
    // With no caption, the icon and tooltip are all that identify the button.
    BitBtn26->setIcon(layoutIcon());
    BitBtn26->setToolTip(QStringLiteral("修改押金单据格式"));
}

void HousePage::setDatesToToday(const QDate &today)
{
    DateTimePicker3->setDate(today);
    DateTimePicker4->setDate(today);
}

void HousePage::fillChoices()
{
    fillTenantChoices();
}

void HousePage::fillTenantChoices()
{
    FillCombo(QStringLiteral("租户名称"), dm.tenantRegister(), ComboBox4);
}

void HousePage::SetCZWGLBtn(int editState)
{
    showEditState(editState);
}

void HousePage::BitBtn1Click()
{
    beginAdd();
}

void HousePage::DBGridEh2DblClick()
{
    beginModify(1);
}

// The deposit is checked first, without touching the database, and then the rename question is
// asked, which can cancel. Only then is the house written. A PeriodOutOfOrder puts the focus on
// the end date, and any DbError is shown; in both cases nothing is emitted or reopened.
void HousePage::BitBtn3Click()
{
    if (const QString problem = depositProblem(Edit46->text()); !problem.isEmpty()) {
        MsgInfo(problem);
        Edit46->setFocus();
        return;
    }
    const std::optional<bool> historyFollows = askWhetherHistoryFollows();
    // No value means Cancel, or a failed read: nothing is saved.
    if (!historyFollows)
        return;
    try {
        endSave(writeHouse(*historyFollows));
    } catch (const PeriodOutOfOrder &refused) {
        MsgInfo(refused.message());
        DateTimePicker4->setFocus();
        return;
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("错误信息:\r") + error.message());
        return;
    }
    // Only a save that succeeds tells listeners about the change and reopens the house list and
    // tenant register through ReopenLocate on "IDS".
    emit housesChanged();
    ReopenLocate(QStringLiteral("IDS"), dm.houseList(), ReopenOnCurrent);
    ReopenLocate(QStringLiteral("IDS"), dm.tenantRegister(), ReopenOnCurrent);
}

// True only when an existing house is being modified and the address control carries tag 3.
bool HousePage::renamesHouse() const
{
    return !isAdding() && controlTag(Edit22) == 3;
}

// False when no rename is under way, since there is nothing to move. True when the address is
// unchanged or unused. Otherwise the user's answer, and no value on Cancel or a read error. For 3
// bills and 1 tenant the question reads "3张单据和1位租户".
std::optional<bool> HousePage::askWhetherHistoryFollows()
{
    if (!renamesHouse())
        return false;
    const QString to = Edit22->text();
    QString from;
    TDM1::AddressUse use;
    try {
        from = dm.addressOfHouse(editedKey());
        use = dm.usesOfAddress(from);
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("错误信息:\r") + error.message());
        return std::nullopt;
    }
    // Nothing names it now: whatever does by the time of the save goes
    // along with it.
    if (from == to || from.isEmpty() || !use.any())
        return true;
    QStringList history;
    if (use.bills > 0)
        history << QString::number(use.bills) + QStringLiteral("张单据");
    if (use.tenants > 0)
        history << QString::number(use.tenants) + QStringLiteral("位租户");
    switch (MsgYesNoCancel(QStringLiteral("地址“") + from + QStringLiteral("”\r改为“") + to + QStringLiteral("”。\r它的")
                           + history.join(QStringLiteral("和")) + QStringLiteral("\r是否随之改为新地址?"))) {
    case MsgYes:
        return true;
    case MsgNo:
        return false;
    default:
        return std::nullopt;
    }
}

// Returns the key that writePanel gives, once the work passed to dm.inOneTransaction has finished.
// Whatever that work throws reaches BitBtn3Click's handlers.
qint64 HousePage::writeHouse(bool historyFollows)
{
    // Only a save that sets a contract date is checked: a house stored
    // earlier with its dates the wrong way round can still be saved for
    // its other fields.
    const bool setsContract = isAdding() || controlTag(DateTimePicker3) == 3 || controlTag(DateTimePicker4) == 3;
    static const DatePeriod contract{QStringLiteral("房屋资料"), QStringLiteral("起租日期"), QStringLiteral("起租日期"),
                                     QStringLiteral("结束日期"), QStringLiteral("合同结束日期")};
    qint64 saved = 0;
    dm.inOneTransaction([&] {
        // The address its bills and tenants name is the file's, which
        // another copy of the program may have changed meanwhile.
        const QString oldAddress = renamesHouse() ? dm.addressOfHouse(editedKey()) : QString();
        // The saved key is what both the date check and the history move work on.
        saved = writePanel();
        // requirePeriodInOrder is given the 房屋资料 起租日期 and 结束日期 fields, with their captions, for
        // the saved key.
        if (setsContract)
            dm.requirePeriodInOrder(contract, saved);
        // renamesHouse is asked again here, so it must give the same answer as when oldAddress was
        // read.
        if (renamesHouse() && historyFollows)
            dm.moveHouseHistory(saved, oldAddress, Edit22->text());
    });
    return saved;
}

void HousePage::BitBtn14Click()
{
    cancelEdit();
}

// housesChanged is emitted only if the user confirms and the delete succeeds.
void HousePage::BitBtn2Click()
{
    // Tenants and bills of a deleted house keep its address.
    if (!confirmDelete() || !deleteCurrent())
        return;
    emit housesChanged();
    ReopenLocate(QStringLiteral("IDS"), dm.houseList(), ReopenOnCurrent);
}

// The report is prepared before it is shown.
void HousePage::BitBtn25Click()
{
    frxReport2.prepare();
    frxReport2.showReport();
}

void HousePage::BitBtn26Click()
{
    emit designRequested(&frxReport2);
    frxReport2.prepare();
}

void HousePage::BitBtn24Click()
{
    printTheList();
}

void HousePage::BitBtn23Click()
{
    exportTheList();
}

// Only the 结束日期 and 租金交至 columns are coloured, with 15 and 30 days passed to colourDueDate.
void HousePage::DBGridEh2DrawColumnCell(const GridCell &cell, CellColors &colours)
{
    if (cell.column == contractEndColumn)
        colourDueDate(dm.houseRegister(), cell.row, QStringLiteral("结束日期"), contractWarningDays, colours);
    else if (cell.column == paidUntilColumn)
        colourDueDate(dm.houseRegister(), cell.row, QStringLiteral("租金交至"), paidWarningDays, colours);
}

// Sorts the house register by the clicked column through TitleClickSort.
void HousePage::DBGridEh2TitleClick(int column)
{
    TitleClickSort(*DBGridEh2, dm.houseRegister(), column);
}
