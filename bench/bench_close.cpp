// Times the main window's close after a session that changed data, which
// leaves a checked copy of the file, beside that copy written alone:
//   bench_close [folder]
// On a copy of the large file, offscreen, logged in.

#include "bench_support.h"
#include "core/rights.h"
#include "window_bench.h"

#include <QDir>

int main(int argc, char **argv)
{
    WindowBench bench(argc, argv, rights::Login | rights::ManageMasterData);
    if (!bench.copied)
        return 1;
    const auto changeSomething = [&] {
        QDir(bench.dm.backupFolder()).removeRecursively();
        bench.dm.AddLog(QStringLiteral("房屋资料"), QStringLiteral("1"), QStringLiteral("备注"), QStringLiteral("修改"));
    };
    printTimings("closing the window after a session that changed data", measure(3, [&] { bench.form.close(); }, changeSomething));
    printTimings("the checked copy alone", measure(3, [&] { bench.dm.backUp(); }, changeSomething));
    return benchStatus();
}
