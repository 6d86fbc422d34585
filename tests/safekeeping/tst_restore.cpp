// A damaged file is found, and a whole copy put in its place without
// losing the damaged file or letting its journal spoil the copy.
#include "damage_file.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_copy.h"
#include "safekeeping/copy_restore.h"
#include "test_database.h"

#include <QDir>
#include <QtTest>

class TstRestore : public QObject {
    Q_OBJECT

private slots:
    void damageIsFound_data();
    void damageIsFound();
    void newestSoundCopyIsOffered();
    void copyTakesTheFilesPlace();
    void aCopyThatCannotBeReadChangesNothing();
};

namespace {

const QDateTime morning(QDate(2026, 12, 13), QTime(8, 0));

} // namespace

void TstRestore::damageIsFound_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("where");
    QTest::newRow("whole") << false << 0;
    QTest::newRow("header overwritten") << true << int(Damage::Header);
    QTest::newRow("a page overwritten") << true << int(Damage::MiddlePage);
}

void TstRestore::damageIsFound()
{
    QFETCH(bool, damaged);
    QFETCH(int, where);
    TestDatabase database;
    SmallLandlord::fill(database);
    database.db().close();
    if (damaged)
        QVERIFY(damageFile(database.path(), Damage(where)));
    Connection db(database.path(), database.db().key());
    const QString found = damageOf(db);
    QCOMPARE(found.isEmpty(), !damaged);
    if (damaged)
        QVERIFY2(found.contains(QStringLiteral("已损坏")) && found.contains(QStringLiteral("Data.dx")), qPrintable(found));
}

// Copies go bad too: the newest one that still reads whole is offered.
void TstRestore::newestSoundCopyIsOffered()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir folder;
    QStringList copies;
    for (int hour = 0; hour < 3; ++hour)
        copies << writeCheckedCopy(database.db(), folder.path(), morning.addSecs(3600 * hour));
    QVERIFY(damageFile(copies[2], Damage::MiddlePage));
    QCOMPARE(newestSoundCopy(folder.path(), database.db().key()), copies[1]);
    QVERIFY(damageFile(copies[1], Damage::Header));
    QVERIFY(damageFile(copies[0], Damage::Header));
    QCOMPARE(newestSoundCopy(folder.path(), database.db().key()), QString());
    QCOMPARE(newestSoundCopy(folder.filePath(QStringLiteral("none")), database.db().key()), QString());
}

void TstRestore::copyTakesTheFilesPlace()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir folder;
    const QString copy = writeCheckedCopy(database.db(), folder.path(), morning);
    database.db().execute(QStringLiteral("DELETE FROM 房屋资料"));
    database.db().close();
    QVERIFY(damageFile(database.path(), Damage::MiddlePage));
    const QByteArray damagedBytes = fileBytes(database.path());
    // A journal left by a write the damage interrupted.
    const QString journal = database.path() + QStringLiteral("-journal");
    QFile(journal).open(QIODevice::WriteOnly);
    QVERIFY(QFile(journal).exists());

    const QString aside = putCopyInPlace(copy, database.path(), morning.addSecs(7200), QStringLiteral("损坏"));

    QCOMPARE(QFileInfo(aside).fileName(), QStringLiteral("Data.dx.损坏-20261213-100000"));
    QCOMPARE(fileBytes(aside), damagedBytes);
    QVERIFY(QFile::exists(aside + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(fileBytes(database.path()), fileBytes(copy));
    QVERIFY(!QFile::exists(database.path() + QStringLiteral(".part")));
    Connection restored(database.path(), database.db().key());
    QCOMPARE(damageOf(restored), QString());
    QVERIFY(restored.query(QStringLiteral("SELECT count(*) FROM 房屋资料")).value(0, 0).toInt() > 0);
}

void TstRestore::aCopyThatCannotBeReadChangesNothing()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    database.db().close();
    const QByteArray before = fileBytes(database.path());
    QString message;
    try {
        putCopyInPlace(database.folder() + QStringLiteral("/备份/gone.dx"), database.path(), morning, QStringLiteral("损坏"));
    } catch (const DbError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("不能复制备份")), qPrintable(message));
    QCOMPARE(fileBytes(database.path()), before);
    QCOMPARE(QDir(database.folder()).entryList(QDir::Files), QStringList{QStringLiteral("Data.dx")});
}

QTEST_GUILESS_MAIN(TstRestore)
#include "tst_restore.moc"
