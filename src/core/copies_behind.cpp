#include "core/copies_behind.h"

#include "platform/db/db_error.h"

CopiesBehind::CopiesBehind(std::function<QString()> copy, QObject *parent)
    : QObject(parent), copy_(std::move(copy))
{
    connect(&work_, &BackgroundWork::finished, this, &CopiesBehind::oneEnded);
}

void CopiesBehind::start()
{
    if (work_.running()) {
        another_ = true;
        return;
    }
    made_.clear();
    problem_.clear();
    work_.start([this] {
        try {
            made_ = copy_();
        } catch (const DbError &error) {
            problem_ = error.message();
        } catch (const std::exception &error) {
            problem_ = QString::fromLocal8Bit(error.what());
        }
    });
}

void CopiesBehind::waitForEnd()
{
    while (underWay())
        work_.wait(); // its end starts the next one
}

void CopiesBehind::oneEnded()
{
    emit finished(made_, problem_);
    if (another_) {
        another_ = false;
        start();
        return;
    }
    emit allDone();
}

int CopiesBehind::percent(qint64 fileBytes) const
{
    // The file is read once to copy it and the copy once to check it.
    return work_.percentRead(2 * fileBytes);
}
