#pragma once
#include <QObject>

#include <atomic>
#include <functional>

class QThread;

// Work that runs on a thread of its own beside the user's: a check or a
// copy of a large file that would otherwise hold the window still.
// finished() is emitted on the thread that owns this object, from its
// event loop, once the work has ended. The work must not throw; it reports
// its result through what it captures.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject *parent = nullptr);
    // Waits for work under way: it may use what its owner is about to free.
    ~BackgroundWork() override;

    // Starts the work; the work before it must have ended.
    void start(std::function<void()> work);
    // True from start() until the work has ended.
    bool running() const { return running_.load(); }
    // Blocks until the work has ended, without the event loop.
    void wait();
    // How many bytes the work's thread has read from files so far, for a
    // progress bar; -1 where the system does not say.
    qint64 bytesRead() const;
    // How far work that reads `expectedBytes` in all has come, 0 to 99
    // until it ends; -1 where the system does not say.
    int percentRead(qint64 expectedBytes) const;

signals:
    void finished();

private:
    QThread *thread_ = nullptr;
    std::atomic<bool> running_{false};
    std::atomic<long> threadId_{0};
    int generation_ = 0; // which start() a notice of the end belongs to
};
