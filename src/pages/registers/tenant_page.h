#pragma once
#include "pages/registers/register_page.h"

class BoundPanel;
class Dataset;
class DataGrid;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

// Page "租户管理": the tenants and the house each rents. Tenants are added,
// modified and deleted through the panel under the list; every save or
// delete rewrites the current-tenant text of the houses concerned in the
// same transaction. The button bar is hidden from users who may not change
// master data.
class TenantPage : public RegisterPage {
    Q_OBJECT
public:
    TenantPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent = nullptr);

    DataGrid *DBGridEh3;
    BoundPanel *Panel8;
    QLineEdit *Edit20;    // 租户名称
    QLineEdit *Edit24;    // 身份证号
    QLineEdit *Edit25;    // 电话
    QLineEdit *Edit26;    // QQEmail
    QLineEdit *Edit27;    // 工作单位
    QComboBox *ComboBox3; // 已租房号
    QLineEdit *Edit29;    // 备注
    QLineEdit *Edit45;    // 籍贯
    QFrame *Panel3;       // button bar
    QPushButton *BitBtn6;   // 保存
    QPushButton *BitBtn4;   // 添加
    QPushButton *BitBtn21;  // 取消
    QPushButton *BitBtn5;   // 删除
    QPushButton *BitBtn19;  // 修改
    QPushButton *B_BitBtn1; // 打印...
    QPushButton *B_BitBtn3; // 导出Excel

    // The house the tenant rented as the file had it when his last save or
    // delete began (another copy may have moved him since his panel opened).
    QString OldRentedHouse;

    void fillChoices() override;
    // The rented-house list offers the addresses of the house register.
    void fillHouseChoices(Dataset &houses);

    void SetZHGLBtn(int editState);
    void BitBtn4Click();      // add
    void DBGridEh3DblClick(); // modify, also "修改"
    void BitBtn6Click();      // save
    void BitBtn21Click();     // cancel
    void BitBtn5Click();      // delete
    void B_BitBtn1Click();    // print the list
    void B_BitBtn3Click();    // export the list
    void DBGridEh3TitleClick(int column);

signals:
    // A tenant was saved or deleted: lists of tenant names elsewhere are
    // out of date.
    void tenantsChanged();

private:
    void createPanel();
    void createBar();
};
