#pragma once
#include "platform/work/background_work.h"

#include <QObject>
#include <QString>

#include <functional>

class TDM1;

// The check of the data file at start (TDM1::damage()), on a thread of its
// own beside the login, so that the login is there at once. It starts when
// made; finished() tells its end in the event loop.
class FileCheck : public QObject {
    Q_OBJECT
public:
    explicit FileCheck(const TDM1 &dm, QObject *parent = nullptr);
    // Any check of a file of that size: `check` runs on the thread and
    // gives what it found wrong, or throws DbError when it cannot check.
    FileCheck(std::function<QString()> check, qint64 fileBytes, QObject *parent = nullptr);

    bool done() const { return !work_.running(); }
    // Blocks until the check has ended.
    void wait() { work_.wait(); }
    // What the check found wrong, in words; empty when the file is sound,
    // or when it could not be checked at all (not there, held by another
    // program): that is told where the file is first used.
    QString damage() const { return damage_; }
    // How far the check has read the file, 0 to 99 until it is done.
    int percent() const;

signals:
    void finished();

private:
    qint64 fileBytes_ = 0;
    QString damage_; // written by the check's thread, read once it ended
    // Last: it waits for the thread before what the thread writes goes.
    BackgroundWork work_;
};
