/*
 * Builds the tenant register: a sortable list of eight columns over the data module's tenant
 * register, and an edit panel of eight fields in two rows. The rented-house field is a combo
 * filled with house addresses. A save writes the tenant and updates the current-tenant texts of
 * the house he left and the house he now rents, all in one transaction. A delete removes him from
 * his house the same way. OldRentedHouse carries the old address between the steps of a save, and
 * between the before and alongside steps of a delete. After either, tenantsChanged is emitted and
 * the data module's house lists are reopened.
 */
#include "pages/registers/tenant_page.h"

#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "pages/common/button_bar.h"
#include "platform/controls/fill_combo.h"
#include "pages/common/list_grid.h"
#include "platform/controls/panel_controls.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "lists/grid_sort.h"
#include "dialogs/message_box.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Height for two rows of fields, at y 4 and y 32.
constexpr int panelHeight = 60;

std::vector<GridColumn> tenantColumns()
{
    return {listColumn("租户名称", 80), listColumn("身份证号", 138), listColumn("籍贯", 50),
            listColumn("电话", 128),    listColumn("QQEmail", 145),  listColumn("工作单位", 140),
            listColumn("已租房号", 132), listColumn("备注", 123)};
}

} // namespace

TenantPage::TenantPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent)
    : RegisterPage(dataModule, sharedState, "TabSheet2", parent)
{
    DBGridEh3 = makeListGrid("DBGridEh3", QStringLiteral("双击列表修改资料"), this);
    DBGridEh3->setColumns(tenantColumns());
    DBGridEh3->setDataset(&dm.tenantRegister());
    connect(DBGridEh3, &DataGrid::rowActivated, this, &TenantPage::DBGridEh3DblClick);
    // A click on a column title sorts the list by that column.
    connect(DBGridEh3, &DataGrid::titleClicked, this, &TenantPage::DBGridEh3TitleClick);

    createPanel();
    createBar();
    // "租户资料" is the title of the printed and exported list; the print and export buttons are
    // browse-only, with add, delete and modify.
    setRegister({DBGridEh3, QStringLiteral("租户资料"), &dm.tenantRegister(), Panel8, panelHeight, &AppState::TenantKey,
                 Panel3, BitBtn6, BitBtn21,
                 {BitBtn4, BitBtn5, BitBtn19, B_BitBtn1, B_BitBtn3}});
}

void TenantPage::createPanel()
{
    Panel8 = new BoundPanel(QStringLiteral("租户资料"), this);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Edit20 = makeEdit("Edit20", Panel8);
    Edit24 = makeEdit("Edit24", Panel8);
    Edit25 = makeEdit("Edit25", Panel8);
    Edit26 = makeEdit("Edit26", Panel8);
    Edit27 = makeEdit("Edit27", Panel8);
    ComboBox3 = makeTextList("ComboBox3", Panel8);
    // Without a completer, typing in the house box is not auto-completed from the addresses it
    // lists.
    ComboBox3->setCompleter(nullptr);
    Edit29 = makeEdit("Edit29", Panel8);
    Edit45 = makeEdit("Edit45", Panel8);

    const struct {
        QWidget *control;
        const char *field;
    } bindings[] = {{Edit20, "租户名称"}, {Edit24, "身份证号"}, {Edit25, "电话"},   {Edit26, "QQEmail"},
                    {Edit27, "工作单位"}, {ComboBox3, "已租房号"}, {Edit29, "备注"}, {Edit45, "籍贯"}};
    // Every control binds to the tenant field of the same name, in the panel order the statements
    // follow.
    for (const auto &b : bindings)
        Panel8->bind(b.control, QString::fromUtf8(b.field), 3);

    // Rows 28 px apart: a 24 px field plus a 4 px gap.
    constexpr int top = 4, second = 32;
    placeFields(Panel8, {{"租户姓名", Edit20, 60, top, 111},
                         {"身份证号", Edit24, 235, top, 145},
                         {"电话", Edit25, 420, top, 111},
                         {"QQ/Email", Edit26, 599, top, 150},
                         {"工作单位", Edit27, 813, top, 155},
                         {"现租房号", ComboBox3, 60, second, 195},
                         {"备注", Edit29, 295, second, 425},
                         {"籍贯", Edit45, 760, second, 162}});
}

void TenantPage::createBar()
{
    Panel3 = makeButtonBar(this, "Panel3");
    addButtons(Panel3, {{BitBtn6, "BitBtn6", "保存", 74, 100, [this] { BitBtn6Click(); }},
                        {BitBtn4, "BitBtn4", "添加", 184, 100, [this] { BitBtn4Click(); }},
                        {BitBtn21, "BitBtn21", "取消", 186, 100, [this] { BitBtn21Click(); }},
                        {BitBtn5, "BitBtn5", "删除", 294, 100, [this] { BitBtn5Click(); }},
                        {BitBtn19, "BitBtn19", "修改", 405, 100, [this] { DBGridEh3DblClick(); }},
                        {B_BitBtn1, "B_BitBtn1", "打印...", 793, 85, [this] { B_BitBtn1Click(); }},
                        {B_BitBtn3, "B_BitBtn3", "导出Excel", 884, 85, [this] { B_BitBtn3Click(); }}});
}

void TenantPage::fillChoices()
{
    // At start-up from the bill page's house list, which is open first.
    fillHouseChoices(dm.houseList());
}

void TenantPage::fillHouseChoices(Dataset &houses)
{
    // Any dataset with an 地址 field will do; its addresses replace the choices in the combo.
    FillCombo(QStringLiteral("地址"), houses, ComboBox3);
}

void TenantPage::SetZHGLBtn(int editState)
{
    showEditState(editState);
}

void TenantPage::BitBtn4Click()
{
    beginAdd();
}

void TenantPage::DBGridEh3DblClick()
{
    beginModify(2);
}

void TenantPage::BitBtn6Click()
{
    // Declared outside the transaction so endSave gets the key once the transaction is over.
    qint64 saved = 0;
    try {
        // The tenant and the current-tenant texts of the houses he left
        // and now rents change together or not at all. The house he leaves
        // is the one the file gives him now; a new tenant leaves none.
        dm.inOneTransaction([&] {
            // Read before writePanel, because afterwards the file would already give the new
            // house.
            OldRentedHouse = isAdding() ? QString() : dm.rentedHouseOf(editedKey());
            saved = writePanel();
            // Passes the saved tenant's key, the house he leaves, and the house typed or picked in
            // the combo.
            dm.UpdateFWZL_ZHName(saved, OldRentedHouse, ComboBox3->currentText());
        });
    } catch (const DbError &error) {
        // The record stays open with what was typed; nothing below runs.
        MsgInfo(error.message());
        return;
    }
    endSave(saved);
    emit tenantsChanged();
    // The houses' current-tenant texts changed, so lists showing houses are reopened.
    dm.reopenHouseLists();
}

void TenantPage::BitBtn21Click()
{
    cancelEdit();
}

void TenantPage::BitBtn5Click()
{
    if (!confirmDelete())
        return;
    // His house as the file has it, then without him, in the same
    // transaction.
    const bool deleted = deleteCurrent([this] { dm.UpdateFWZL_ZHName(-1, QString(), OldRentedHouse); },
                                       [this] { OldRentedHouse = dm.rentedHouseOf(pageKey()); });
    // Also true for an empty list, where neither step ran and nothing was deleted; the signal and
    // the reopen still follow.
    if (!deleted)
        return;
    emit tenantsChanged();
    dm.reopenHouseLists();
}

void TenantPage::B_BitBtn1Click()
{
    printTheList();
}

void TenantPage::B_BitBtn3Click()
{
    exportTheList();
}

void TenantPage::DBGridEh3TitleClick(int column)
{
    // Sorts the tenant register by the clicked column, as the grid shows it.
    TitleClickSort(*DBGridEh3, dm.tenantRegister(), column);
}
