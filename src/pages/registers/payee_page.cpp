/*
 * Builds the payee register, whose records are also the login accounts: a list over the data
 * module's payee register, an edit panel with name, remark, password and eight check boxes, and a
 * button bar. Every check box is bound to one bit of the single rights field QXII, so all rights
 * and both login options travel as one integer. Adding, modifying, saving and cancelling go
 * through RegisterPage, and a save or delete that lands emits payeesChanged. One slot, run on
 * every box toggle, ties automatic login to a remembered password, and deletion refuses to remove
 * the last account.
 */
#include "pages/registers/payee_page.h"

#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "pages/common/button_bar.h"
#include "pages/common/list_grid.h"
#include "platform/controls/panel_controls.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "dialogs/message_box.h"
#include "core/rights.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Fixed height of the edit panel, handed to setRegister: one row of texts at y 5, then rights
// boxes at y 41, 60 and 80.
constexpr int panelHeight = 106;

// Three columns: payee name, rights (the widest, 600) and remark.
std::vector<GridColumn> payeeColumns()
{
    return {listColumn("收款人", 120, Qt::AlignLeft, "", {}, "姓名"), listColumn("权限", 600),
            listColumn("备注", 220)};
}

} // namespace

PayeePage::PayeePage(TDM1 &dataModule, AppState &sharedState, QWidget *parent)
    : RegisterPage(dataModule, sharedState, "TabSheet4", parent)
{
    DBGridEh4 = makeListGrid("DBGridEh4", QStringLiteral("双击列表修改资料"), this);
    DBGridEh4->setColumns(payeeColumns());
    DBGridEh4->setDataset(&dm.payeeRegister());
    // Double-click on a row opens that payee for modifying in state 2, as "修改" does.
    connect(DBGridEh4, &DataGrid::rowActivated, this, &PayeePage::DBGridEh4DblClick);

    createPanel();
    createBar();
    // The list title is empty because this page prints and exports nothing, and editSubject is
    // overridden with its own text. 添加, 删除 and 修改 are the browse-only buttons, hidden while a
    // record is open.
    setRegister({DBGridEh4, QString(), &dm.payeeRegister(), Panel9, panelHeight, &AppState::PayeeKey, Panel6, BitBtn9,
                 BitBtn20,
                 {BitBtn7, BitBtn8, BitBtn18}});
    // After the panel's own reaction, which shows "保存".
    for (QCheckBox *box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        connect(box, &QCheckBox::toggled, this, &PayeePage::CheckBox3Click);
}

void PayeePage::createPanel()
{
    Panel9 = new BoundPanel(QStringLiteral("收款人"), this);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    // Created in the order Tab visits them: the texts, then the rights.
    Edit21 = makeEdit("Edit21", Panel9);
    Edit47 = makeEdit("Edit47", Panel9);
    Edit48 = makeEdit("Edit48", Panel9);
    // The password is masked as it is typed; the style sheet picks the mask character.
    Edit48->setEchoMode(QLineEdit::Password);
    Edit48->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    // The frame is created before the check boxes, which are its siblings in Panel9 rather than
    // its children, so the boxes stack above it at absolute positions inside its rectangle.
    rightsFrame = new QFrame(Panel9);
    rightsFrame->setObjectName(QStringLiteral("rightsFrame"));
    rightsFrame->setFrameShape(QFrame::StyledPanel);
    rightsFrame->setGeometry(74, 33, 695, 65);

    // Makes one check box at an absolute position in Panel9, sized to its caption; a colour is
    // optional and applies only while enabled.
    const auto box = [this](const char *name, const char *caption, int x, int y, const char *colour = nullptr) {
        auto *b = new QCheckBox(QString::fromUtf8(caption), Panel9);
        b->setObjectName(QLatin1String(name));
        b->move(x, y);
        b->adjustSize();
        // Coloured while it can be ticked; greyed like the others when not.
        if (colour)
            b->setStyleSheet(QStringLiteral("QCheckBox { color: ") + QLatin1String(colour)
                             + QStringLiteral("; } QCheckBox:disabled { color: palette(mid); }"));
        return b;
    };
    CheckBox3 = box("CheckBox3", "登录权限", 80, 41);
    CheckBox4 = box("CheckBox4", "添加租金单据权限", 201, 41);
    CheckBox5 = box("CheckBox5", "修改租金单据权限", 336, 41);
    CheckBox6 = box("CheckBox6", "删除租金单据权限", 471, 41);
    CheckBox7 = box("CheckBox7", "管理基础资料权限", 608, 41, "rgb(0, 0, 255)");
    CheckBox8 = box("CheckBox8", "查询报表权限", 80, 60);
    CheckBox1 = box("CheckBox1", "记住密码(登录时不用输入密码)", 80, 80);
    CheckBox2 = box("CheckBox2", "自动登录", 336, 80, "rgb(255, 0, 0)");

    // Panel order, which is the order of the fields in the statements.
    const QString rightsField = QStringLiteral("QXII");
    Panel9->bind(Edit21, QStringLiteral("收款人"), 3);
    const struct {
        QCheckBox *box;
        int bit;
    } boxes[] = {{CheckBox1, rights::RememberPassword}, {CheckBox2, rights::AutomaticLogin},
                 {CheckBox3, rights::Login},            {CheckBox4, rights::AddBill},
                 {CheckBox5, rights::ModifyBill},       {CheckBox6, rights::DeleteBill},
                 {CheckBox7, rights::ManageMasterData}};
    // Each of these seven boxes sets or clears its own bit of QXII; the same field is bound
    // several times, once per bit.
    for (const auto &b : boxes)
        Panel9->bind(b.box, rightsField, b.bit);
    Panel9->bind(Edit47, QStringLiteral("备注"), 3);
    Panel9->bind(Edit48, QStringLiteral("PASS"), 3);
    // The reports right is bound after the password so the panel order stays the statement field
    // order; its bit still lives in QXII.
    Panel9->bind(CheckBox8, rightsField, rights::Reports);

    constexpr int top = 5;
    // Each caption is right-aligned and ends 4 px left of its control, for example "姓名" ends just
    // before x 104.
    placeFields(Panel9, {{"姓名", Edit21, 104, top, 225}, {"备注", Edit47, 368, top, 225},
                         {"密码", Edit48, 644, top, 125}});
}

void PayeePage::createBar()
{
    Panel6 = makeButtonBar(this, "Panel6");
    addButtons(Panel6, {{BitBtn9, "BitBtn9", "保存", 74, 100, [this] { BitBtn9Click(); }},
                        {BitBtn7, "BitBtn7", "添加", 184, 100, [this] { BitBtn7Click(); }},
                        {BitBtn20, "BitBtn20", "取消", 187, 100, [this] { BitBtn20Click(); }},
                        {BitBtn8, "BitBtn8", "删除", 294, 100, [this] { BitBtn8Click(); }},
                        {BitBtn18, "BitBtn18", "修改", 405, 100, [this] { DBGridEh4DblClick(); }}});
}

void PayeePage::SetSKRBtn(int editState)
{
    showEditState(editState);
}

void PayeePage::CheckBox3Click()
{
    // Runs on every box toggle. With a remembered password, automatic login may be ticked. Without
    // one, it is unticked and greyed. Unticking a ticked box fires toggled again, re-entering here
    // on the same branch, where setChecked(false) then changes nothing.
    if (CheckBox1->isChecked()) {
        CheckBox2->setEnabled(true);
        return;
    }
    CheckBox2->setChecked(false);
    CheckBox2->setEnabled(false);
}

void PayeePage::BitBtn7Click()
{
    beginAdd();
}

void PayeePage::DBGridEh4DblClick()
{
    beginModify(2);
}

void PayeePage::BitBtn9Click()
{
    try {
        // On a DbError the record stays open with what was typed, so the user can correct a
        // duplicate and save again; payeesChanged is emitted only after a save that went through.
        endSave(writePanel());
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("请检查您填写的信息是否有重复！\r\r错误信息:\r") + error.message());
        return;
    }
    emit payeesChanged();
}

void PayeePage::BitBtn20Click()
{
    cancelEdit();
}

void PayeePage::BitBtn8Click()
{
    if (!confirmDelete())
        return;
    // Checked after the confirmation: with fewer than two rows, deleting would leave no account to
    // log in with.
    if (dm.payeeRegister().recordCount() < 2) {
        MsgInfo(QStringLiteral("提示：\r系统至少要保留一个帐号！"));
        return;
    }
    // Bills that name a deleted payee keep the name. The list on show may
    // be older than the file: the file is asked again before the delete
    // lands.
    if (deleteCurrent([this] { dm.requireAnAccount(); }))
        emit payeesChanged();
}
