// Times the bill page's operations on a copy of a large Data.dx, in the
// real main window (offscreen), beside the engine's C API running the same
// statements:
//   bench_bill_page [folder]
// The copy lives in a temporary folder, so the saves leave the file alone.

#include "bench_support.h"
#include "billing/bill_money.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/format/format_page.h"
#include "window/main_form.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "pages/format/batch_print_frame.h"
#include "platform/db/sql_text.h"
#include "core/rights.h"
#include "window_bench.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// This month's electricity reading as a user types it: one more than last
// month's, a use no reading check doubts.
void typeReading(BillPanel &panel)
{
    panel.Edit7->setText(QString::number(typedFigure(panel.Edit6->text()) + 1, 'f', 0));
}

} // namespace

int main(int argc, char **argv)
{
    // The receipts' templates go into the copy's folder, where the login
    // loads them from.
    WindowBench bench(argc, argv, rights::Login | rights::AddBill | rights::ModifyBill | rights::DeleteBill,
                      [](TDM1 &) {
                          for (const char *name : {"收据.fr3", "押金.fr3"})
                              QFile::copy(QStringLiteral(ASSETS_DIR "/") + QString::fromUtf8(name),
                                          QString::fromUtf8(name));
                      });
    if (!bench.copied)
        return 1;
    TDM1 &dm = bench.dm;
    TMFormX12 &form = bench.form;
    CApiReader &capi = *bench.capi;
    BillPage &page = *form.TabSheet1;
    BillPanel &panel = *page.Panel5;
    std::printf("%d houses; %s has %d bills\n", dm.houseList().recordCount(),
                qPrintable(dm.houseList().field(QStringLiteral("地址")).asString()), dm.billList().recordCount());

    // Houses 0 and 1 in turns; the baseline reads the bill list statement.
    const QString address0 = dm.houseList().fieldAt(0, dm.houseList().fieldIndex(QStringLiteral("地址"))).asString();
    const QString address1 = dm.houseList().fieldAt(1, dm.houseList().fieldIndex(QStringLiteral("地址"))).asString();
    int turn = 0;
    printTimings("switch house (bill list reopened, panel loaded)", compare(50, [&] {
               dm.houseList().moveTo(dm.houseList().recNo() == 0 ? 1 : 0);
           }, [&] { capi.readAll(utf8(TDM1::billsOfHouseQuery(++turn % 2 ? address1 : address0))); }));

    // Add's prefill: the newest bill, the previous bill's two statements,
    // the next number and every cascade of the panel.
    dm.houseList().moveTo(0);
    const QString previousNumber = TDM1::newestBillNumberQuery(address0);
    const qint64 previous = benchConnection().query(previousNumber).value(0, 0).toLongLong();
    const QString previousBill = TDM1::carriedOverQuery(address0, previous);
    // Each add starts from view mode, as the user's does.
    const Timings adds = measure(50, [&] { page.BitBtn12Click(); }, [&] { page.BitBtn15Click(); },
                                 [&] { require(panel.isEditing(), QStringLiteral("add did not open a new bill")); });
    const Timings addBaseline = measure(50, [&] {
        capi.readAll(utf8(previousNumber));
        capi.readAll(utf8(previousBill));
        capi.readAll("SELECT MAX(单号) AS DH FROM 单据明细 ");
    });
    printTimings("add: prefill of a new bill", adds, &addBaseline);
    page.BitBtn15Click();

    // A save: INSERT and log row in one transaction, both house lists and
    // the bill list reopened and positioned. The baseline runs the same
    // INSERT, a log row and the three reads.
    page.BitBtn12Click();
    typeReading(panel);
    const QString insert = BillInsertSQL(panel).sql;
    page.BitBtn15Click();
    const QByteArray logRow = "INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type,Log_linkID) "
                              "VALUES (NOW(),'张三','单据明细','bench','添加','-1')";
    Timings saves = measure(30, [&] { page.BitBtn11Click(); }, [&] {
        page.BitBtn12Click();
        typeReading(panel);
    }, [&] { require(!panel.isEditing(), QStringLiteral("the bill was not saved")); });
    Timings baseline = measure(30, [&] {
        capi.readAll("BEGIN");
        capi.readAll(utf8(insert));
        capi.readAll(logRow);
        capi.readAll("COMMIT");
        capi.readAll(utf8(TDM1::houseListQuery(false)));
        capi.readAll(utf8(TDM1::houseListQuery(true)));
        capi.readAll(utf8(TDM1::billsOfHouseQuery(address0)));
    });
    printTimings("save a new bill (write, log, three lists)", saves, &baseline);

    // "全选" on a list of 500 unprinted bills: the ticks, one preparation of
    // all 500 receipts and the preview painted.
    TBatPrnFrame1 &batch = *form.BatPrnFrame;
    form.show();
    form.SetLVButton(4);
    batch.ListFilter = SqlText(u" WHERE (IDS IN (SELECT IDS FROM 单据明细 WHERE IFNULL(Prn_Count,0)<=0 LIMIT 500))");
    batch.RefreshList();
    std::printf("%d bills in the list\n", batch.FListView1->topLevelItemCount());
    const Timings selectAll = measure(5, [&] {
        batch.N1Click();
        form.TabSheet5->frxPreview1->repaint();
    }, [&] { batch.N2Click(); }, [&] { require(form.frxReport1->pageCount() > 0, QStringLiteral("no receipt prepared")); });
    printTimings("全选 of 500 unprinted bills (ticks, preparation, preview)", selectAll);
    std::printf("  %d pages prepared, %d bills ticked, %d in the print dataset\n", form.frxReport1->pageCount(), int(batch.SelectedIDs().count(u',')) + 1, dm.receipts().recordCount());
    return benchStatus();
}
