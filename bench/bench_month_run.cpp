// Times the month run on a copy of a large Data.dx, in the real main window
// (offscreen), beside the engine's C API running the same statements:
//   bench_month_run [folder]
// The copy lives in a temporary folder, so the saves leave the file alone.

#include "bench_support.h"
#include "core/data_module.h"
#include "core/print_count.h"
#include "core/rights.h"
#include "pages/format/batch_print_frame.h"
#include "pages/format/print_progress_window.h"
#include "platform/report/report_engine.h"
#include "pages/bill/month_run_model.h"
#include "pages/bill/month_run_window.h"
#include "platform/db/connection.h"
#include "window_bench.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QSpinBox>

#include <cstdio>

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The receipts' template goes into the copy's folder, where the login
    // loads it from.
    WindowBench bench(argc, argv, rights::Login | rights::AddBill, [](TDM1 &) {
        QFile::copy(QStringLiteral(ASSETS_DIR "/收据.fr3"), QStringLiteral("收据.fr3"));
    });
    if (!bench.copied)
        return 1;
    TDM1 &dm = bench.dm;
    CApiReader &capi = *bench.capi;
    // Far enough ahead that every let house is due, also after the runs
    // below have billed it several months on.
    constexpr int days = 366;

    const QString query = TDM1::monthRunQuery(days);
    std::printf("query plan of the month run's houses:\n");
    const Snapshot plan = benchConnection().query(QStringLiteral("EXPLAIN QUERY PLAN ") + query);
    for (int r = 0; r < plan.rowCount(); ++r)
        std::printf("  %s\n", qPrintable(plan.value(r, plan.columnCount() - 1).toString()));

    MonthRunWindow window(dm, bench.form.state());
    {
        const QSignalBlocker quiet(window.DaysBox);
        window.DaysBox->setValue(days);
    }
    printTimings("month run grid prefilled (houses read, rows computed)",
                 compare(10, [&] { window.loadHouses(); }, [&] { capi.readAll(query.toUtf8()); }));
    const MonthRunModel &model = window.model();
    std::printf("  %d houses in the run\n", model.rowCount());

    // 保存全部: the stored values built from every row, then one transaction.
    const auto newBills = [&] {
        QList<TDM1::NewBill> bills;
        for (int row = 0; row < model.rowCount(); ++row)
            bills.append({model.rows().at(row).address(), monthRunBillValues(model.rows().at(row), model.figures(row)),
                          model.rows().at(row).basis});
        return bills;
    };
    const QList<TDM1::NewBill> sample = newBills();
    // The checks alone: the houses and the bills the new ones follow read
    // again, as inside 保存全部.
    QList<NewBillBasis> bases;
    for (const TDM1::NewBill &bill : sample)
        bases.append(bill.basis);
    QList<QByteArray> checks;
    for (qsizetype first = 0; first < bases.size(); first += TDM1::housesPerBasisRead) {
        QList<qint64> keys;
        for (const NewBillBasis &basis : bases.mid(first, TDM1::housesPerBasisRead))
            keys << basis.houseKey;
        checks << TDM1::newBillBasisQuery(keys).toUtf8();
    }
    printTimings("the run's checks alone (houses and the bills followed read again)",
                 compare(5, [&] { dm.inOneTransaction([&] { dm.requireNewBillBases(bases); }); },
                         [&] {
                             capi.readAll("BEGIN");
                             for (const QByteArray &check : checks)
                                 capi.readAll(check);
                             capi.readAll("COMMIT");
                         }));
    const QByteArray insert = rowStatement::insertBill([&] {
        RowValues row = sample.front().row;
        row.set(QStringLiteral("单号"), sqlLiteral(QStringLiteral("1")));
        return row;
    }()).str().toUtf8();
    const QByteArray logRow = "INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type,Log_linkID) "
                              "VALUES (NOW(),'张三','单据明细','bench','添加','-1')";
    QList<qint64> saved;
    // Each run saves the next month: the houses are read again first, as
    // the run refuses bills that no longer follow the newest ones.
    QList<TDM1::NewBill> bills;
    const Timings ours = measure(3, [&] {
        saved.clear();
        for (const TDM1::StoredBill &s : dm.saveNewBills(bills))
            saved << s.key;
    }, [&] {
        window.loadHouses();
        bills = newBills();
    }, [&] { require(!bills.isEmpty() && saved.size() == bills.size(), QStringLiteral("the run's bills were not all saved")); });
    const Timings engine = measure(3, [&] {
        capi.readAll("BEGIN");
        for (int i = 0; i < sample.size(); ++i) {
            capi.readAll(insert);
            capi.readAll(logRow);
        }
        capi.readAll("COMMIT");
    });
    printTimings("保存全部 of the run's bills (values, numbers, log rows, checks)", ours, &engine);

    // Their receipts as one batch to a PDF, as without a printer, with the
    // progress window the program shows.
    ReportEngine::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    const QString pdf = bench.work.filePath(QStringLiteral("receipts.pdf"));
    ReportEngine::setNoPrinterFallback([pdf] { return pdf; });
    bench.form.BatPrnFrame->Report.setPdfSavedNotice({}); // nobody to read where it went
    int pagesTold = 0;
    const Timings receipts = measure(1, [&] {
        pagesTold = 0;
        PrintProgressWindow progress(int(saved.size()), &bench.form);
        progress.start();
        bench.form.BatPrnFrame->PrintBills(saved, [&](int done, int total) {
            ++pagesTold;
            return progress.advance(done, total);
        });
    }, [&] { QFile::remove(pdf); }, [&] { require(QFileInfo(pdf).size() > 0, QStringLiteral("no PDF of the receipts")); });
    const Timings receiptRows = measure(1, [&] {
        capi.readAll(TDM1::receiptQuery(printCount::billsCondition(saved) << u" ORDER BY 单号").toUtf8());
    });
    printTimings("receipts of the run to one PDF (rows, layout, pages)", receipts, &receiptRows);
    std::printf("  %lld bills, %d pages, the window told of each, PDF of %.1f MB\n", qint64(saved.size()), pagesTold,
                QFileInfo(pdf).size() / 1e6);
    return benchStatus();
}
