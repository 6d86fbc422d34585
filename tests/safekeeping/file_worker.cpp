// Another program on the data file, for tests that need a second copy of
// Tenvora beside them, or one killed half-way:
//   tv_file_worker copies <file> <key> <folder> <seconds>
//       writes checked copies one after another, named a second apart
//       from that moment (seconds since 1970); prints "made <path>" or
//       "failed <why>" after each; runs until killed.
//   tv_file_worker saves <file> <key>
//       for each line on its input: "read" reads the log, "save" saves a
//       log row as the program saves; prints "read <rows>", "saved" or
//       "refused <why>".
//   tv_file_worker writes <file> <key>
//       saves without end (a few hundred a second), printing what became
//       of each save.
//   tv_file_worker restores <file> <key> <copy> <seconds>
//       puts the copy in place of the file again and again, as 恢复 does;
//       prints "restored <kept name>" or "failed <why>".
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "safekeeping/backup_copy.h"
#include "safekeeping/copy_restore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(u'\n', u' ').replace(u'\r', u' ')));
    std::fflush(stdout);
}

QString save(Connection &db)
{
    try {
        Transaction unit(db);
        db.execute(QStringLiteral("INSERT INTO LOGS (Log_date, Log_username, Log_table, Log_msg, Log_type) "
                                  "VALUES ('2011-04-15 10:00:00', '另一台', '房屋资料', 'x', '修改')"));
        unit.commit();
        return QStringLiteral("saved");
    } catch (const DbError &error) {
        return QStringLiteral("refused ") + error.message();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.value(1);
    const int needed = mode == QStringLiteral("copies") || mode == QStringLiteral("restores") ? 6 : 4;
    if (arguments.size() != needed) {
        std::fprintf(stderr, "usage: tv_file_worker copies|saves|writes|restores <file> <key> ...\n");
        return 2;
    }
    Connection db(arguments.at(2), arguments.at(3).toUtf8());
    if (mode == QStringLiteral("copies")) {
        QDateTime made = QDateTime::fromSecsSinceEpoch(arguments.at(5).toLongLong());
        for (;; made = made.addSecs(1)) {
            try {
                say(QStringLiteral("made ") + writeCheckedCopy(db, arguments.at(4), made, schema::fileShape()));
            } catch (const DbError &error) {
                say(QStringLiteral("failed ") + error.message());
            }
        }
    }
    if (mode == QStringLiteral("restores")) {
        db.close();
        QDateTime now = QDateTime::fromSecsSinceEpoch(arguments.at(5).toLongLong());
        for (;; now = now.addSecs(1)) {
            try {
                Replacement replacement(arguments.at(4), arguments.at(2), identityOf(arguments.at(2)),
                                        arguments.at(3).toUtf8(), schema::fileShape());
                say(QStringLiteral("restored ")
                    + replacement.putInPlace(now, QStringLiteral("恢复前"), [](Connection &file, const QString &) {
                          file.execute(QStringLiteral("INSERT INTO LOGS (Log_date, Log_username, Log_type) "
                                                      "VALUES ('2011-04-15 10:00:00', '恢复者', '恢复')"));
                      }));
            } catch (const DbError &error) {
                say(QStringLiteral("failed ") + error.message());
            }
        }
    }
    if (mode == QStringLiteral("writes"))
        for (;;) {
            say(save(db));
            // As fast as a busy office, not back to back: a writer that
            // never pauses starves every reader of the file.
            QThread::msleep(2);
        }
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "save") {
            say(save(db));
        } else if (line == "read") {
            try {
                say(QStringLiteral("read ") + db.query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toString());
            } catch (const DbError &error) {
                say(QStringLiteral("refused ") + error.message());
            }
        }
    }
    return 0;
}
