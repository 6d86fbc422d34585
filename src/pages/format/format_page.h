#pragma once
#include "pages/common/main_page.h"

#include <functional>

class QFrame;
class QPushButton;
class ReportEngine;
class ReportPreview;
class TBatPrnFrame1;

// Page "单据格式": the receipt as it prints, in an embedded preview, with
// the batch-print list on its left. Selecting the page shows the bill
// selected on the bill page.
class FormatPage : public MainPage {
    Q_OBJECT
public:
    explicit FormatPage(TDM1 &dataModule, QWidget *parent = nullptr);

    QFrame *Panel7; // holds the batch-print list and the preview
    ReportPreview *frxPreview1;
    QPushButton *BitBtn27; // "打印预览"
    QPushButton *BitBtn13; // "修改格式"

    // Set by the main window, which owns them.
    TBatPrnFrame1 *BatPrnFrame = nullptr;
    ReportEngine *Report = nullptr;
    std::function<bool()> CheckXGQX;
    // Opens the report designer on a report and returns when it closes.
    std::function<void(ReportEngine &)> openDesigner;

    // The list is read again and the preview shows the bill selected on
    // the bill page (none when it has no bill).
    void pageSelected() override;
    // The same receipts in a preview window of their own.
    void BitBtn27Click();
    // The receipt's layout in the designer, for users who may change it.
    void BitBtn13Click();

protected:
    void resizeEvent(QResizeEvent *event) override;
};
