#pragma once
#include "main/main_page.h"

#include <functional>

class QFrame;
class ReportEngine;

// Page "出租屋管理": the houses for rent. Its button bar is hidden from users who
// may not change master data.
class HousePage : public MainPage {
    Q_OBJECT
public:
    explicit HousePage(TDM1 &dataModule, QWidget *parent = nullptr);

    QFrame *Panel2; // button bar

    // The deposit receipt, set by the main window, which owns it.
    ReportEngine *frxReport2 = nullptr;
    std::function<void(ReportEngine &)> openDesigner;

    // "打印押金收据": the selected house's deposit receipt in a preview
    // window, from which the user prints.
    void BitBtn25Click();
    // "修改押金单据格式": the deposit receipt's layout in the designer.
    void BitBtn26Click();
};
