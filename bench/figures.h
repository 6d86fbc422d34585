#pragma once
#include <QString>

#include <optional>

// The lines bench/run.sh collects, one a figure that worked:
//   FIGURE|operation|ours|reference|scale
// ours and reference in milliseconds unless the operation names another
// unit; reference "-" where the operation has none; scale the bills in the
// file the benchmark read ("-" when it read none).

// The bills of the file read, for every figure after: given, or counted
// in Data.dx in the current folder.
void setScale(qint64 bills);
void scaleFromFile();
void printFigure(const QString &operation, double ours, std::optional<double> reference = std::nullopt);

// Work that failed: said on stdout and stderr, and no figure for it. The
// benchmark ends with benchStatus(), non-zero once anything failed.
void reportFailure(const QString &operation, const QString &why);
int benchStatus();
