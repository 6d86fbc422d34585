/*
 * Builds the receipt format page: one panel holds the batch-print frame down the left and an
 * embedded preview with two buttons, and every resize lays them out again. The report prepares
 * into the embedded preview from construction on. Selecting the page reads the list again and
 * shows the bill page's current bill. "打印预览" shows the same receipts in a window of their own.
 * "修改格式" checks the user's rights, asks for the designer, then prepares the receipts again under
 * the changed layout. Database errors from the frame are shown here in a message box.
 */
#include "pages/format/format_page.h"

#include "core/data_module.h"
#include "platform/db/db_error.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/ui/skin.h"
#include "pages/format/batch_print_frame.h"
#include "dialogs/message_box.h"

#include <QFrame>
#include <QPushButton>

namespace {
// The batch list is 352 wide; with its 1-pixel offset and a 4-pixel gap, the buttons and preview
// start at x = 357.
constexpr int listWidth = 352;
constexpr int buttonRow = 36;
} // namespace

FormatPage::FormatPage(TDM1 &dataModule, AppState &sharedState, ReportEngine &receiptReport, QWidget *parent)
    : MainPage(dataModule, sharedState, parent), Report(receiptReport)
{
    setObjectName(QStringLiteral("TabSheet5"));
    Panel7 = new QFrame(this);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    Panel7->setGeometry(0, 0, 976, 485);

    frxPreview1 = new ReportPreview(Panel7);
    frxPreview1->setObjectName(QStringLiteral("frxPreview1"));
    BitBtn27 = skin::makeButton(QStringLiteral("打印预览"), QRect(), Panel7, "BitBtn27");
    BitBtn13 = skin::makeButton(QStringLiteral("修改格式"), QRect(), Panel7, "BitBtn13");
    connect(BitBtn27, &QPushButton::clicked, this, &FormatPage::BitBtn27Click);
    connect(BitBtn13, &QPushButton::clicked, this, &FormatPage::BitBtn13Click);

    BatPrnFrame = new TBatPrnFrame1(dm, Report, Panel7);
    BatPrnFrame->move(1, 0);
    // From here on every preparation fills the embedded preview; BitBtn27Click depends on putting
    // it back.
    Report.setPreview(frxPreview1);
}

void FormatPage::resizeEvent(QResizeEvent *event)
{
    MainPage::resizeEvent(event);
    Panel7->setGeometry(rect());
    // The batch-print list sits at (1, 0) down the left; the preview and
    // its two buttons take the rest.
    const int left = 1 + listWidth + 4;
    BitBtn27->setGeometry(left, 4, 96, 28);
    BitBtn13->setGeometry(left + 104, 4, 96, 28);
    frxPreview1->setGeometry(left, buttonRow, width() - left, height() - buttonRow);
    BatPrnFrame->setGeometry(1, 0, listWidth, height());
}

void FormatPage::pageSelected()
{
    try {
        BatPrnFrame->RefreshList();
        // currentBill gives 0 when the bill list has no bill, and ShowBill(0) prepares an empty
        // preview.
        BatPrnFrame->ShowBill(BatPrnFrame->currentBill());
    } catch (const DbError &error) {
        MsgInfo(error.message());
    }
}

void FormatPage::BitBtn27Click()
{
    // With no preview attached, this preparation is for showReport's own window; afterwards the
    // embedded preview is attached and prepared again, so both show the same report.
    Report.setPreview(nullptr);
    Report.prepare();
    Report.showReport();
    Report.setPreview(frxPreview1);
    Report.prepare();
}

void FormatPage::BitBtn13Click()
{
    // A user who fails CheckXGQX on the shared state gets no designer and no new preparation.
    if (!CheckXGQX(state))
        return;
    emit designRequested(&Report);
    // The embedded preview shows the layout as it is now.
    try {
        // The designer has closed by now, so the receipts on show are laid out again under
        // whatever layout it left.
        BatPrnFrame->PrepareAgain();
    } catch (const DbError &error) {
        MsgInfo(error.message());
    }
}
