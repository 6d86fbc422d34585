// Holds the write lock of a database file as another program in the middle
// of writing it would:
//   tv_lock_holder <file> <key> <milliseconds, or -1 to hold until killed>
// Prints "locked" once it holds the lock.

#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tv_lock_holder <file> <key> <milliseconds>\n");
        return 2;
    }
    Connection db(arguments.at(1), arguments.at(2).toUtf8());
    db.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    std::printf("locked\n");
    std::fflush(stdout);
    const int hold = arguments.at(3).toInt();
    if (hold < 0) {
        for (;;)
            QThread::sleep(60);
    }
    QThread::msleep(hold);
    db.execute(QStringLiteral("COMMIT"));
    return 0;
}
