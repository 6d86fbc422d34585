/*
 * Reads the wall clock, prints PROBE and FAILED lines, and ends the process without cleanup. It
 * also fans every application event out to registered watchers through one shared filter, which is
 * installed on first use.
 */
#include "probe_output.h"

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

class EventWatch : public QObject {
public:
    std::vector<std::function<void(QObject *, QEvent *)>> watchers;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // By index, on a copy: a watcher may add another.
        for (size_t i = 0; i < watchers.size(); ++i) {
            const auto see = watchers[i];
            see(watched, event);
        }
        return false;
    }
};

} // namespace

qint64 realtimeNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // For example, 2 s and 500 ns give 2000000500.
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double msSinceLaunch()
{
    // An unset TENVORA_BENCH_T0 reads as 0, which gives the time since the epoch.
    return double(realtimeNs() - qEnvironmentVariable("TENVORA_BENCH_T0").toLongLong()) / 1e6;
}

void printProbe(const char *what, double value)
{
    std::printf("PROBE|%s|%.3f\n", what, value);
    std::fflush(stdout);
}

void endProbe()
{
    std::fflush(stdout);
    std::fflush(stderr);
    // _Exit skips destructors and exit handlers, so flushing first is what gets the printed lines
    // out.
    std::_Exit(0);
}

void failProbe(const QString &what)
{
    std::printf("FAILED|%s\n", qPrintable(what));
    std::fflush(stdout);
    std::fprintf(stderr, "FAILED: %s\n", qPrintable(what));
    std::fflush(stderr);
    std::_Exit(1);
}

void watchEvents(std::function<void(QObject *, QEvent *)> see)
{
    static EventWatch watch;
    // The filter is installed only with the first watcher, and the application object must already
    // exist by then.
    if (watch.watchers.empty())
        QCoreApplication::instance()->installEventFilter(&watch);
    watch.watchers.push_back(std::move(see));
}
