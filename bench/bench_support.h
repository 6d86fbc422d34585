#pragma once
#include "figures.h"

#include <QString>

#include <functional>
#include <vector>

// Timings of repeated runs, in milliseconds; none, and the reason, when
// a run failed.
struct Timings {
    std::vector<double> ms; // sorted
    QString failure;
    bool failed() const { return !failure.isEmpty(); }
    double median() const { return ms[ms.size() / 2]; }
    double min() const { return ms.front(); }
    double max() const { return ms.back(); }
};

// Throws, failing the run it is called in, unless the work did what it
// should.
void require(bool holds, const QString &what);

// Runs the action once to warm up (the first run also reads the pages
// from disk), then `runs` times; `before` and `after`, when given, run
// untimed around each run (`after` is where a run's result is checked).
// A run that throws ends the measure as failed.
Timings measure(int runs, const std::function<void()> &action, const std::function<void()> &before = {},
                const std::function<void()> &after = {});

// Ours and the baseline, warmed up once each, then run in turns so that
// other work on the machine weighs on both alike.
struct Comparison {
    Timings ours;
    Timings baseline;
};
Comparison compare(int runs, const std::function<void()> &ours, const std::function<void()> &baseline);

// "name   median x ms [min – max]", with the baseline's median and the
// ratio when one is given, and the figure for run.sh; a failure instead
// when either failed.
void printTimings(const QString &what, const Timings &ours, const Timings *baseline = nullptr);
void printTimings(const QString &what, const Comparison &comparison);

// The process's resident memory (VmRSS) and its peak (VmHWM), in MB.
double residentMb();
double peakResidentMb();

class Connection;
// A connection of the benchmark's own to Data.dx in the working folder,
// opened on first use, for set-up and for figures the program never reads:
// the program's connection is its data module's alone.
Connection &benchConnection();
