#include "bench_support.h"
#include "core/data_module.h"
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

double timeOnce(const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

Timings measure(int runs, const std::function<void()> &action, const std::function<void()> &before)
{
    if (before)
        before();
    action();
    Timings t;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
        t.ms.push_back(timeOnce(action));
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

Comparison compare(int runs, const std::function<void()> &ours, const std::function<void()> &baseline)
{
    ours();
    baseline();
    Comparison c;
    for (int i = 0; i < runs; ++i) {
        c.ours.ms.push_back(timeOnce(ours));
        c.baseline.ms.push_back(timeOnce(baseline));
    }
    std::sort(c.ours.ms.begin(), c.ours.ms.end());
    std::sort(c.baseline.ms.begin(), c.baseline.ms.end());
    return c;
}

void printTimings(const char *what, const Timings &ours, const Timings *baseline)
{
    std::printf("%-46s median %9.3f ms [%9.3f – %9.3f]", what, ours.median(), ours.min(), ours.max());
    if (baseline)
        std::printf("   C API %9.3f ms [%9.3f – %9.3f]   ratio %5.2f", baseline->median(), baseline->min(),
                    baseline->max(), ours.median() / baseline->median());
    std::printf("\n");
    std::fflush(stdout);
}

void printTimings(const char *what, const Comparison &comparison)
{
    printTimings(what, comparison.ours, &comparison.baseline);
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

Connection &benchConnection()
{
    static Connection db(QString::fromLatin1(TDM1::databaseFile), QByteArray(TDM1::databaseKey));
    return db;
}
