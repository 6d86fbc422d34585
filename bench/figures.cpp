/*
 * Prints the FIGURE and FAILED lines that run.sh splits at '|', and tags each figure with the
 * current scale. It also counts failures, so that benchStatus can give the process status.
 */
#include "figures.h"

#include "bench_support.h"
#include "platform/db/connection.h"

#include <cstdio>

namespace {

// Kept as a function-local static so it exists whenever setScale is first called. It starts at
// "-", which means no file was read.
QString &scale()
{
    static QString bills = QStringLiteral("-");
    return bills;
}

int failures = 0;

// One field of a line that run.sh splits at '|'.
QByteArray field(const QString &text)
{
    // A '|' inside the text would add a field, so it is turned into '/'.
    return text.trimmed().replace(QLatin1Char('|'), QLatin1Char('/')).toUtf8();
}

} // namespace

void setScale(qint64 bills)
{
    scale() = QString::number(bills);
}

void scaleFromFile()
{
    setScale(benchConnection().query(QStringLiteral("SELECT count(*) FROM 单据明细")).value(0, 0).toLongLong());
}

void printFigure(const QString &operation, double ours, std::optional<double> reference)
{
    const QByteArray ref = reference ? QByteArray::number(*reference, 'f', 3) : QByteArrayLiteral("-");
    std::printf("FIGURE|%s|%.3f|%s|%s\n", field(operation).constData(), ours, ref.constData(),
                field(scale()).constData());
    // Flushed at once so each line reaches run.sh even if the process then ends abruptly.
    std::fflush(stdout);
}

void reportFailure(const QString &operation, const QString &why)
{
    ++failures;
    std::printf("FAILED|%s|%s\n", field(operation).constData(), field(why).constData());
    std::fflush(stdout);
    std::fprintf(stderr, "FAILED: %s: %s\n", qPrintable(operation.trimmed()), qPrintable(why));
}

int benchStatus()
{
    return failures ? 1 : 0;
}
