#pragma once
#include <functional>
#include <vector>

// Timings of repeated runs, in milliseconds.
struct Timings {
    std::vector<double> ms; // sorted
    double median() const { return ms[ms.size() / 2]; }
    double min() const { return ms.front(); }
    double max() const { return ms.back(); }
};

// Runs the action once to warm up (the first run also reads the pages
// from disk), then `runs` times; `before`, when given, runs untimed before
// each run.
Timings measure(int runs, const std::function<void()> &action, const std::function<void()> &before = {});

// Ours and the baseline, warmed up once each, then run in turns so that
// other work on the machine weighs on both alike.
struct Comparison {
    Timings ours;
    Timings baseline;
};
Comparison compare(int runs, const std::function<void()> &ours, const std::function<void()> &baseline);

// "name   median x ms [min – max]", with the C API's median and the ratio
// when a baseline is given.
void printTimings(const char *what, const Timings &ours, const Timings *baseline = nullptr);
void printTimings(const char *what, const Comparison &comparison);

// The process's resident memory (VmRSS), in MB.
double residentMb();

class Connection;
// A connection of the benchmark's own to Data.dx in the working folder,
// opened on first use, for set-up and for figures the program never reads:
// the program's connection is its data module's alone.
Connection &benchConnection();
