#pragma once
#include "pages/registers/register_page.h"

class BoundPanel;
class DataGrid;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

// Page "收款人管理": the payees, who are also the program's user accounts,
// with their rights spelled out. Accounts are created, given a password,
// remark and rights, and deleted here, but the last one is always kept.
// The button bar is hidden from users who may not change master data.
class PayeePage : public RegisterPage {
    Q_OBJECT
public:
    PayeePage(TDM1 &dataModule, AppState &sharedState, QWidget *parent = nullptr);

    DataGrid *DBGridEh4;
    BoundPanel *Panel9;
    QLineEdit *Edit21; // 收款人 (the name)
    QLineEdit *Edit47; // 备注
    QLineEdit *Edit48; // PASS
    QFrame *rightsFrame;
    QCheckBox *CheckBox1; // 记住密码
    QCheckBox *CheckBox2; // 自动登录
    QCheckBox *CheckBox3; // 登录
    QCheckBox *CheckBox4; // 添加租金单据
    QCheckBox *CheckBox5; // 修改租金单据
    QCheckBox *CheckBox6; // 删除租金单据
    QCheckBox *CheckBox7; // 管理基础资料
    QCheckBox *CheckBox8; // 查询报表
    QFrame *Panel6;      // button bar
    QPushButton *BitBtn9;  // 保存
    QPushButton *BitBtn7;  // 添加
    QPushButton *BitBtn20; // 取消
    QPushButton *BitBtn8;  // 删除
    QPushButton *BitBtn18; // 修改


    void SetSKRBtn(int editState);
    // Any of the eight boxes changed: automatic login only goes with a
    // remembered password.
    void CheckBox3Click();
    void BitBtn7Click();      // add
    void DBGridEh4DblClick(); // modify, also "修改"
    void BitBtn9Click();      // save
    void BitBtn20Click();     // cancel
    void BitBtn8Click();      // delete

signals:
    // The accounts changed: the lists of payee names are out of date.
    void payeesChanged();

protected:
    QString editSubject() const override { return QStringLiteral("收款人资料"); }

private:
    void createPanel();
    void createBar();
};
