#pragma once
#include "platform/work/background_work.h"

#include <QObject>
#include <QString>

#include <functional>

// The copies the program makes of its file by itself, written on a thread
// of their own while the user works on: one at a time, a copy asked for
// while one is written following it. `copy` writes one and gives its path,
// or throws DbError with the reason; it runs on that thread.
class CopiesBehind : public QObject {
    Q_OBJECT
public:
    explicit CopiesBehind(std::function<QString()> copy, QObject *parent = nullptr);

    // A copy now, or right after the one under way.
    void start();
    // True while a copy is written or waits for its turn.
    bool underWay() const { return work_.running() || another_; }
    // Blocks, without the event loop, until every copy asked for is done.
    void waitForEnd();
    // How far the copy under way of a file of that size has come, 0 to
    // 99; -1 where the system does not say.
    int percent(qint64 fileBytes) const;

signals:
    // One copy ended: its path, or why there is none.
    void finished(const QString &copy, const QString &problem);
    // No copy is under way any more.
    void allDone();

private:
    void oneEnded();

    std::function<QString()> copy_;
    bool another_ = false;
    QString made_, problem_; // the last copy's, written by its thread
    // Last: it waits for the thread before what the thread uses goes.
    BackgroundWork work_;
};
