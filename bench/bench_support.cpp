#include "bench_support.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

Timings measure(int runs, const std::function<void()> &action)
{
    action();
    Timings t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        t.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

void report(const char *what, const Timings &ours, const Timings *baseline)
{
    std::printf("%-44s median %9.3f ms [%9.3f – %9.3f]", what, ours.median(), ours.min(), ours.max());
    if (baseline)
        std::printf("   C API %9.3f ms   ratio %5.2f", baseline->median(), ours.median() / baseline->median());
    std::printf("\n");
    std::fflush(stdout);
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
