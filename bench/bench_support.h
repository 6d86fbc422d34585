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
// from disk), then `runs` times.
Timings measure(int runs, const std::function<void()> &action);

// "name   median x ms [min–max]", with the C API's median and the ratio when
// a baseline is given.
void report(const char *what, const Timings &ours, const Timings *baseline = nullptr);

// The process's resident memory (VmRSS), in MB.
double residentMb();
