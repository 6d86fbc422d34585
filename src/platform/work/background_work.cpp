#include "platform/work/background_work.h"

#include "platform/work/thread_reads.h"

#include <QThread>

#include <algorithm>

BackgroundWork::BackgroundWork(QObject *parent) : QObject(parent)
{
}

BackgroundWork::~BackgroundWork()
{
    // No notice from a dying object: only the wait.
    if (thread_)
        thread_->wait();
    delete thread_;
}

void BackgroundWork::start(std::function<void()> work)
{
    wait(); // the one before has ended by now
    delete thread_;
    running_ = true;
    threadId_ = 0;
    const int generation = ++generation_;
    thread_ = QThread::create([this, work = std::move(work)] {
        threadId_ = currentSystemThreadId();
        work();
        // What the work read stays with the process otherwise.
        returnFreedMemory();
    });
    // Queued to this object's thread: the owner hears of the end in its
    // own event loop, never on the worker's thread.
    connect(thread_, &QThread::finished, this, [this, generation] {
        if (generation != generation_ || !running_)
            return; // told already, by wait()
        running_ = false;
        emit finished();
    });
    thread_->start();
}

void BackgroundWork::wait()
{
    if (!thread_)
        return;
    thread_->wait();
    // The queued notice may not have come yet: the owner is told here.
    if (running_.exchange(false))
        emit finished();
}

qint64 BackgroundWork::bytesRead() const
{
    return bytesReadByThread(threadId_.load());
}

int BackgroundWork::percentRead(qint64 expectedBytes) const
{
    const qint64 read = bytesRead();
    if (read < 0 || expectedBytes <= 0)
        return -1;
    return int(std::min<qint64>(99, read * 100 / expectedBytes));
}
