// Writes checked copies of a data file, one after another, as the program
// does, for tests that kill it half-way:
//   tv_backup_runner <file> <key> <folder> <first copy's moment, in seconds since 1970>
// The copies are named a second apart from that moment. Prints "made
// <path>" after each copy; runs until killed.

#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_copy.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: tv_backup_runner <file> <key> <folder> <seconds>\n");
        return 2;
    }
    Connection db(arguments.at(1), arguments.at(2).toUtf8());
    QDateTime made = QDateTime::fromSecsSinceEpoch(arguments.at(4).toLongLong());
    for (;;) {
        try {
            std::printf("made %s\n", qPrintable(writeCheckedCopy(db, arguments.at(3), made)));
        } catch (const DbError &error) {
            std::printf("failed %s\n", qPrintable(error.message()));
        }
        std::fflush(stdout);
        made = made.addSecs(1);
    }
}
