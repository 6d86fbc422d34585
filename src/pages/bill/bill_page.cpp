/*
 * Builds the bill page as a horizontal splitter, with the house grid on the left and, on the
 * right, the bill panel at a fixed height above the bill grid. The constructor has to create the
 * grids before it builds the right column, because it moves DBGridEh1 into that column.
 * followHouseList makes the panel follow the house and the bill that the data module reports as
 * chosen, except while a bill is being edited. connectButtons sends grid activations, the bill
 * list's context menu and the panel's buttons to the page's handlers. Escape while editing is
 * taken by the page itself and does not reach MainPage.
 */
#include "pages/bill/bill_page.h"

#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "pages/bill/bill_panel.h"
#include "pages/common/due_colour.h"
#include "platform/controls/fill_combo.h"
#include "pages/common/list_grid.h"
#include "platform/grid/data_grid.h"
#include "lists/grid_sort.h"
#include "dialogs/message_box.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// What the bill panel leaves of the page's width.
constexpr int houseListWidth = 225;
// The bill panel keeps this height, and the bill grid below it takes whatever height is left.
constexpr int panelHeight = 255;

// A right-aligned footer that sums its column; every money column in billColumns uses it.
GridFooter sum()
{
    return {GridFooter::Kind::Sum, {}, Qt::AlignRight};
}

std::vector<GridColumn> houseColumns()
{
    // The address, 已交 and 租金交至 fit beside the row indicator and the
    // vertical scroll bar; the tenants scroll into view.
    return {listColumn("地址", 105), listColumn("已交", 27), listColumn("租金交至", 55, Qt::AlignLeft, "yy-MM-dd"),
            listColumn("目前租户", 70)};
}

std::vector<GridColumn> billColumns()
{
    const Qt::Alignment number = Qt::AlignRight;
    // The footers read as one summary line: 汇总 under 单号, the label "单数量:" under 租金日期, the count of
    // bills under 租户姓名, and a sum under each amount.
    return {
        listColumn("单号", 70, Qt::AlignLeft, "000000", {GridFooter::Kind::Text, QStringLiteral("汇总")}),
        listColumn("租金日期", 70, Qt::AlignLeft, "", {GridFooter::Kind::Text, QStringLiteral("单据数量:"), Qt::AlignRight}),
        listColumn("租户姓名", 60, Qt::AlignLeft, "", {GridFooter::Kind::Count, {}, Qt::AlignRight}),
        listColumn("电费金额", 55, number, "", sum()),
        listColumn("水费金额", 55, number, "", sum()),
        listColumn("燃气金额", 55, number, "", sum()),
        listColumn("房租", 55, number, "", sum()),
        listColumn("管理费", 55, number, "", sum()),
        listColumn("卫生费", 55, number, "", sum()),
        listColumn("其他费用", 55, number, "", sum()),
        listColumn("合计金额", 55, number, "", sum()),
        listColumn("开票人", 60),
        listColumn("住址", 120),
        listColumn("添加日期", 70, Qt::AlignLeft, "", {}, "开票日期"),
        listColumn("备注", 80),
    };
}

} // namespace

BillPage::BillPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent)
    : MainPage(dataModule, sharedState, parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(2);
    Splitter1->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Splitter1);

    // This must come before the right column is built, since DBGridEh1 is reparented into that
    // column further down.
    createGrids();

    auto *right = new QWidget(Splitter1);
    Panel5 = new BillPanel(right);
    Panel5->setFixedHeight(panelHeight);
    // The grid was created with the page as its parent, and it moves here so the column layout can
    // size it.
    DBGridEh1->setParent(right);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel5);
    // A stretch of 1 gives the bill grid all the height that the fixed-height panel leaves.
    column->addWidget(DBGridEh1, 1);
    Splitter1->addWidget(DBGridEh5);
    Splitter1->addWidget(right);
    // Extra width from a resize goes to the right side, so the house list keeps its width.
    Splitter1->setStretchFactor(1, 1);
    // The house list starts 225 wide and the right side gets the rest of 976, which is 751.
    Splitter1->setSizes({houseListWidth, 976 - houseListWidth});

    followHouseList();
    connectButtons();
}

void BillPage::followHouseList()
{
    connect(&dm, &TDM1::houseChosen, this, [this](const QString &address, const QString &tenant) {
        // A bill being written keeps its house, whatever reopens the house
        // list meanwhile (a save on a register page).
        if (Panel5->isEditing())
            return;
        Panel5->Edit30->setText(address);
        Panel5->Edit31->setText(tenant);
    });
    // This passes whether the panel is editing, so CDS1AfterScroll can tell a bill shown in view
    // mode from one shown during an edit.
    connect(&dm, &TDM1::billChosen, this, [this] { CDS1AfterScroll(*Panel5, dm.billList(), Panel5->isEditing()); });
    // A failed read only shows its message, and the page stays as it was.
    connect(&dm, &TDM1::readFailed, this, [](const QString &message) { MsgInfo(message); });
}

void BillPage::createGrids()
{
    DBGridEh5 = makeListGrid("DBGridEh5", QStringLiteral("双击添加单据"), this);
    DBGridEh5->setColumns(houseColumns());
    DBGridEh5->setDataset(&dm.houseList());
    // The grid asks for cell colours as it draws, and each request goes to
    // DBGridEh5DrawColumnCell.
    DBGridEh5->setCellColorHook([this](const GridCell &cell, CellColors &colours) {
        DBGridEh5DrawColumnCell(cell, colours);
    });

    DBGridEh1 = makeListGrid("DBGridEh1", QStringLiteral("双击修改"), this);
    DBGridEh1->setColumns(billColumns());
    DBGridEh1->setDataset(&dm.billList());
    DBGridEh1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Both actions call the same handlers as a double-click on a bill and the delete button, so
    // the rights checks and confirmations apply to them too.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("修改单据"), this, &BillPage::DBGridEh1DblClick);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("删除单据"), this, &BillPage::BitBtn22Click);
}

void BillPage::connectButtons()
{
    connect(DBGridEh5, &DataGrid::rowActivated, this, &BillPage::DBGridEh5DblClick);
    connect(DBGridEh5, &DataGrid::titleClicked, this, &BillPage::DBGridEh5TitleClick);
    connect(DBGridEh1, &DataGrid::rowActivated, this, &BillPage::DBGridEh1DblClick);
    connect(DBGridEh1, &DataGrid::contextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(at); });

    // Each button is paired with its handler here, and the loop below connects them all in one go.
    const struct {
        QPushButton *button;
        void (BillPage::*handler)();
    } clicks[] = {
        {Panel5->BitBtn12, &BillPage::BitBtn12Click}, {Panel5->BitBtn11, &BillPage::BitBtn11Click},
        {Panel5->BitBtn10, &BillPage::BitBtn10Click}, {Panel5->BitBtn15, &BillPage::BitBtn15Click},
        {Panel5->BitBtn22, &BillPage::BitBtn22Click}, {Panel5->BitBtn16, &BillPage::BitBtn16Click},
        {Panel5->MonthRunButton, &BillPage::MonthRunClick},
    };
    for (const auto &c : clicks)
        connect(c.button, &QPushButton::clicked, this, c.handler);
}

void BillPage::keyPressEvent(QKeyEvent *event)
{
    // Escape gives up a bill being added or modified, as "取消" does,
    // once the user has said what becomes of what he typed.
    if (event->key() == Qt::Key_Escape && Panel5->isEditing()) {
        leaveOpenEdit();
        return;
    }
    // Every other key goes to MainPage, and so does Escape when no bill is being edited.
    MainPage::keyPressEvent(event);
}

void BillPage::setDatesToToday(const QDate &today)
{
    Panel5->DateTimePicker1->setDate(today);
    Panel5->DateTimePicker2->setDate(today);
}

// ComboBox1, which is bound to 开票人, and ComboBox2 are both filled from the payee register under
// the field 收款人.
void BillPage::fillChoices()
{
    const QString payeeField = QStringLiteral("收款人");
    FillCombo(payeeField, dm.payeeRegister(), Panel5->ComboBox1);
    FillCombo(payeeField, dm.payeeRegister(), Panel5->ComboBox2);
}

void BillPage::lockPanels()
{
    // Mode 0 is view mode, so the grids and the add buttons come back on before the panel is
    // disabled.
    SetBtEna(0);
    EnablePanel(*Panel5, false);
}

void BillPage::DBGridEh5DrawColumnCell(const GridCell &cell, CellColors &colours)
{
    // Column 2 is 租金交至, the third column of houseColumns, and it is the only column that gets a
    // due-date colour.
    if (cell.column == 2)
        colourDueDate(dm.houseList(), cell.row, QStringLiteral("租金交至"), 30, colours);
}

void BillPage::DBGridEh5TitleClick(int column)
{
    TitleClickSort(*DBGridEh5, dm.houseList(), column);
}
