#pragma once
#include "test_database.h"

#include <QStringList>
#include <QtTest>

// The file's bills and its number of log rows: equal before and after a
// save that was refused, which stored nothing.
struct StoredBills {
    QString bills;
    int logs = 0;
    bool operator==(const StoredBills &) const = default;
};

inline char *toString(const StoredBills &stored)
{
    return QTest::toString(stored.bills + QStringLiteral(" / logs: ") + QString::number(stored.logs));
}

inline StoredBills storedBills(TestDatabase &database)
{
    return {database.value(QStringLiteral("SELECT group_concat(IDS||'|'||单号||'|'||住址||'|'||租金日期||'|'||至租金日期"
                                          "||'|'||电费本月读数||'|'||房租||'|'||合计金额) FROM 单据明细"))
                .toString(),
            database.count(QStringLiteral("LOGS"))};
}

// Another copy of the program runs its statements on the file, in order;
// gives what the file holds after them.
inline StoredBills anotherCopyRuns(TestDatabase &database, const QStringList &statements)
{
    for (const QString &statement : statements)
        database.db().execute(statement);
    return storedBills(database);
}

// What another copy of the program does to house D404 and its newest bill
// while a new bill of it is being prepared from them ("meanwhile", run on
// the file in order), and the words the refusal names the change by.
inline void staleNewBillCases()
{
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("named");
    const QString newest = QStringLiteral(" WHERE IDS=(SELECT IDS FROM 单据明细 WHERE 住址='D404' ORDER BY 单号 DESC LIMIT 1)");
    QTest::newRow("house renamed with its history")
        << QStringList{QStringLiteral("UPDATE 房屋资料 SET 地址='D405' WHERE 地址='D404'"),
                       QStringLiteral("UPDATE 单据明细 SET 住址='D405' WHERE 住址='D404'")}
        << QStringLiteral("已改名为“D405”");
    QTest::newRow("house deleted") << QStringList{QStringLiteral("DELETE FROM 房屋资料 WHERE 地址='D404'")}
                                   << QStringLiteral("已不在数据文件中");
    QTest::newRow("newest bill's reading raised")
        << QStringList{QStringLiteral("UPDATE 单据明细 SET 电费本月读数=电费本月读数+100") + newest}
        << QStringLiteral("的“电费本月读数”刚在另一处改过");
    QTest::newRow("newest bill's end moved later")
        << QStringList{QStringLiteral("UPDATE 单据明细 SET 至租金日期='2011-05-14'") + newest}
        << QStringLiteral("的“至租金日期”刚在另一处改过");
    QTest::newRow("a bill added")
        << QStringList{QStringLiteral("INSERT INTO 单据明细 (单号,住址,租金日期,至租金日期,电费本月读数) "
                                      "VALUES (50,'D404','2011-04-15','2011-05-14',1600)")}
        << QStringLiteral("有了变动");
    QTest::newRow("newest bill deleted") << QStringList{QStringLiteral("DELETE FROM 单据明细") + newest}
                                         << QStringLiteral("有了变动");
}
