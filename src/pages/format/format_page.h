#pragma once
#include "pages/common/main_page.h"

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
    // The receipts shown and printed are the report's.
    FormatPage(TDM1 &dataModule, AppState &sharedState, ReportEngine &receiptReport, QWidget *parent = nullptr);

    QFrame *Panel7; // holds the batch-print list and the preview
    ReportPreview *frxPreview1;
    QPushButton *BitBtn27; // "打印预览"
    QPushButton *BitBtn13; // "修改格式"

    TBatPrnFrame1 *BatPrnFrame; // in Panel7, down the left
    ReportEngine &Report;

    // The list is read again and the preview shows the bill selected on
    // the bill page (none when it has no bill).
    void pageSelected() override;
    // The same receipts in a preview window of their own.
    void BitBtn27Click();
    // The receipt's layout in the designer, for users who may change it.
    void BitBtn13Click();

signals:
    // The user asked to change a report's layout; back here once the
    // designer has closed.
    void designRequested(ReportEngine *report);

protected:
    void resizeEvent(QResizeEvent *event) override;
};
