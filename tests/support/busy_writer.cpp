/*
 * Runs tv_file_worker in its "writes" mode as a child process, with its standard output sent to a
 * file in a temporary folder instead of a pipe. The constructor starts it, waitForASave rereads
 * that file until a whole "saved" line appears, and stop kills the process and returns everything
 * it printed. The destructor calls stop, so the child never outlives the object.
 */
#include "busy_writer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <QThread>

namespace {

QString outputOf(const QTemporaryDir &place)
{
    QFile output(place.filePath(QStringLiteral("said.txt")));
    // A file that cannot be opened, for example before the child has written anything, reads as
    // empty, so polling early never fails.
    return output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()) : QString();
}

} // namespace

QString fileWorkerPath()
{
    return qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tv_file_worker");
}

BusyWriter::BusyWriter(const QString &databasePath, const QByteArray &key)
{
    // Must come before start, because the redirection only applies to a process started
    // afterwards.
    process_.setStandardOutputFile(place_.filePath(QStringLiteral("said.txt")));
    process_.start(fileWorkerPath(), {QStringLiteral("writes"), databasePath, QString::fromUtf8(key)});
    started_ = process_.waitForStarted();
}

BusyWriter::~BusyWriter()
{
    stop();
}

QString BusyWriter::said() const
{
    return outputOf(place_);
}

bool BusyWriter::waitForASave() const
{
    const QDeadlineTimer patience(120000);
    for (;;) {
        const QString lines = said();
        // Only a whole line counts: "saved" must open the output or follow a newline, and its own
        // newline must be there, so a half-written line is not taken as a save.
        if (lines.startsWith(QStringLiteral("saved\n")) || lines.contains(QStringLiteral("\nsaved\n")))
            return true;
        if (patience.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

QString BusyWriter::stop()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
    return said();
}

QString BusyWriter::kindsOfLines() const
{
    QMap<QString, int> kinds;
    for (const QString &line : said().split(u'\n', Qt::SkipEmptyParts))
        ++kinds[line.left(40)];
    QStringList summary;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        summary << QString::number(it.value()) + QStringLiteral("× ") + it.key();
    return summary.join(u'\n');
}
