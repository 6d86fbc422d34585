#pragma once
#include <QString>

#include <functional>

class QEvent;
class QObject;

// What a probe of a start or a close measures from outside, for run.sh.

// The realtime clock in nanoseconds, as `date +%s%N` reads it.
qint64 realtimeNs();
// Milliseconds since the moment run.sh took just before it launched this
// process, passed in TENVORA_BENCH_T0.
double msSinceLaunch();

// A line "PROBE|what|value" for run.sh.
void printProbe(const char *what, double value);
// Ends the process at once after what it printed: nothing of the program
// runs on, and whatever it would do next is not measured.
[[noreturn]] void endProbe();
// A line "FAILED|what" and an end with a non-zero status.
[[noreturn]] void failProbe(const QString &what);

// Every event of the application object is seen by `see` before its
// receiver gets it; `see` never takes one away.
void watchEvents(std::function<void(QObject *receiver, QEvent *event)> see);
