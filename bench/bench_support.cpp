/*
 * Shared helpers for the bench programs: timing actions, printing the figures, reading memory use
 * and holding one connection of the benchmark's own. measure and compare both run their loops
 * inside rounds, which turns a thrown std::exception into empty timings carrying the reason, and
 * sorts the times on success. printTimings then prints either the figures or that reason through
 * reportFailure. require is how an action fails the run it is timed in.
 */
#include "bench_support.h"
#include "core/data_module.h"
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

class WorkFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

double timeOnce(const std::function<void()> &action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    // Nanoseconds are turned into milliseconds with a fraction.
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the rounds; a round that throws leaves no timings, only its reason.
Timings rounds(const std::function<void(Timings &)> &all)
{
    Timings t;
    try {
        all(t);
    } catch (const std::exception &error) {
        return {{}, QString::fromUtf8(error.what())};
    }
    // Sorting lets median, min and max be read by position, e.g. 21 runs give the median at
    // ms[10].
    std::sort(t.ms.begin(), t.ms.end());
    return t;
}

// Reads a line such as "VmRSS:  12345 kB" and returns 12345 / 1024 ≈ 12.06 MB. It returns 0 when
// the file cannot be opened or the key is absent.
double statusMb(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace

void require(bool holds, const QString &what)
{
    if (!holds)
        throw WorkFailed(what.toStdString());
}

Timings measure(int runs, const std::function<void()> &action, const std::function<void()> &before,
                const std::function<void()> &after)
{
    return rounds([&](Timings &t) {
        // i runs from 0 to runs inclusive, which is runs + 1 executions; only the first is
        // dropped.
        for (int i = 0; i <= runs; ++i) {
            if (before)
                before();
            const double ms = timeOnce(action);
            if (after)
                after();
            if (i > 0) // the first is the warm-up
                t.ms.push_back(ms);
        }
    });
}

Comparison compare(int runs, const std::function<void()> &ours, const std::function<void()> &baseline)
{
    // One untimed call of each side is the warm-up. If either throws, that failure is returned as
    // both results.
    Timings both = rounds([&](Timings &) {
        ours();
        baseline();
    });
    if (both.failed())
        return {both, both};
    Comparison c;
    std::vector<double> baselineMs;
    c.ours = rounds([&](Timings &t) {
        // The two sides take turns within each round, so a slowdown on the machine touches both
        // alike.
        for (int i = 0; i < runs; ++i) {
            t.ms.push_back(timeOnce(ours));
            baselineMs.push_back(timeOnce(baseline));
        }
    });
    // The baseline starts as a copy of ours, so a failure in either loop (caught as ours failing)
    // carries its reason into both; only on success are the baseline's own sorted times put in.
    c.baseline = c.ours;
    if (!c.ours.failed()) {
        std::sort(baselineMs.begin(), baselineMs.end());
        c.baseline.ms = baselineMs;
    }
    return c;
}

void printTimings(const QString &what, const Timings &ours, const Timings *baseline)
{
    if (ours.failed() || (baseline && baseline->failed())) {
        reportFailure(what, ours.failed() ? ours.failure : QStringLiteral("the baseline: ") + baseline->failure);
        return;
    }
    std::printf("%-46s median %9.3f ms [%9.3f – %9.3f]", qPrintable(what), ours.median(), ours.min(), ours.max());
    if (baseline)
        std::printf("   ref %9.3f ms [%9.3f – %9.3f]   ratio %5.2f", baseline->median(), baseline->min(),
                    baseline->max(), ours.median() / baseline->median());
    std::printf("\n");
    printFigure(what, ours.median(), baseline ? std::optional(baseline->median()) : std::nullopt);
}

void printTimings(const QString &what, const Comparison &comparison)
{
    printTimings(what, comparison.ours, &comparison.baseline);
}

double residentMb()
{
    return statusMb("VmRSS:");
}

double peakResidentMb()
{
    return statusMb("VmHWM:");
}

Connection &benchConnection()
{
    // A function-local static, so the connection is opened on the first call and shared by every
    // later one.
    static Connection db(QString::fromLatin1(TDM1::databaseFile), QByteArray(TDM1::databaseKey));
    return db;
}
