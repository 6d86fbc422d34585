#pragma once
#include "pages/registers/register_page.h"

#include <optional>

class BoundPanel;
class DataGrid;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class ReportEngine;
struct CellColors;
struct GridCell;

// Page "出租屋管理": the houses for rent, with their current tenants, how
// far their rent is paid and their contracts; two dates that need the
// landlord's attention are coloured. Houses are added, modified and
// deleted through the panel under the list; the deposit receipt of the
// selected house is printed from here. The button bar is hidden from users
// who may not change master data.
class HousePage : public RegisterPage {
    Q_OBJECT
public:
    // The deposit receipt prints the house current in the register.
    HousePage(TDM1 &dataModule, AppState &sharedState, ReportEngine &depositReceipt, QWidget *parent = nullptr);

    DataGrid *DBGridEh2;
    BoundPanel *Panel10;
    QLineEdit *Edit22;  // 地址
    QLineEdit *Edit23;  // 备注
    QComboBox *ComboBox4; // 目前租户
    QDateTimeEdit *DateTimePicker3; // 起租日期
    QDateTimeEdit *DateTimePicker4; // 结束日期
    QLineEdit *Edit46;  // 押金
    QFrame *Panel2;     // button bar
    QPushButton *BitBtn3;  // 保存
    QPushButton *BitBtn1;  // 添加
    QPushButton *BitBtn14; // 取消
    QPushButton *BitBtn2;  // 删除
    QPushButton *BitBtn17; // 修改
    QPushButton *BitBtn25; // 打印押金收据
    QPushButton *BitBtn26; // 修改押金单据格式
    QPushButton *BitBtn24; // 打印...
    QPushButton *BitBtn23; // 导出Excel

    ReportEngine &frxReport2;

    void setDatesToToday(const QDate &today) override;
    void fillChoices() override;
    // The current-tenant list offers the names of the tenant register.
    void fillTenantChoices();

    void SetCZWGLBtn(int editState);
    void BitBtn1Click();      // add
    void DBGridEh2DblClick(); // modify, also "修改"
    void BitBtn3Click();      // save
    void BitBtn14Click();     // cancel
    void BitBtn2Click();      // delete
    void BitBtn25Click();     // deposit receipt
    void BitBtn26Click();     // deposit receipt's layout
    void BitBtn24Click();     // print the list
    void BitBtn23Click();     // export the list
    void DBGridEh2DrawColumnCell(const GridCell &cell, CellColors &colours);
    void DBGridEh2TitleClick(int column);

signals:
    // A house was saved or deleted: lists of addresses elsewhere are out
    // of date.
    void housesChanged();
    // The user asked to change a report's layout; back here once the
    // designer has closed.
    void designRequested(ReportEngine *report);

private:
    // Writes the panel, and moves the house's bills and tenants to a new
    // address when they follow, as one unit; a contract that would end
    // before it starts is refused (PeriodOutOfOrder) and nothing is written.
    qint64 writeHouse(bool historyFollows);
    void createPanel();
    void createBar();
    // Whether the save gives a house being modified the address typed.
    bool renamesHouse() const;
    // Whether the bills and tenants of a house renamed go along with it:
    // asked when the file has some under its address; none when the user
    // went back.
    std::optional<bool> askWhetherHistoryFollows();
};
