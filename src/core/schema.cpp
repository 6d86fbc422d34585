#include "core/schema.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QPair>
#include <QStringList>

#include <vector>

namespace schema {
namespace {

enum class Kind { Text, Real, Integer, Date };

struct Column {
    const char *name;
    Kind kind;
    const char *extra = "";
};

struct Table {
    const char *name;
    std::vector<Column> columns;
    bool keyed = true;
};

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = {
        {"房屋资料",
         {{"地址", Kind::Text}, {"目前租户", Kind::Text}, {"起租日期", Kind::Date},
          {"结束日期", Kind::Date}, {"押金", Kind::Integer}, {"备注", Kind::Text}}},
        {"租户资料",
         {{"租户名称", Kind::Text}, {"身份证号", Kind::Text}, {"籍贯", Kind::Text},
          {"电话", Kind::Text}, {"QQEmail", Kind::Text}, {"工作单位", Kind::Text},
          {"已租房号", Kind::Text}, {"备注", Kind::Text}}},
        {"单据明细",
         {{"单号", Kind::Integer}, {"住址", Kind::Text}, {"租户姓名", Kind::Text},
          {"身份证号", Kind::Text}, {"租金日期", Kind::Date}, {"至租金日期", Kind::Date},
          {"添加日期", Kind::Date},
          {"水费上月读数", Kind::Real}, {"水费本月读数", Kind::Real},
          {"电费上月读数", Kind::Real}, {"电费本月读数", Kind::Real},
          {"燃气上月读数", Kind::Real}, {"燃气本月读数", Kind::Real},
          {"水费单价", Kind::Real}, {"电费单价", Kind::Real}, {"燃气单价", Kind::Real},
          {"水费限制", Kind::Integer}, {"电费限制", Kind::Integer}, {"燃气限制", Kind::Integer},
          {"水费超出单价", Kind::Real}, {"电费超出单价", Kind::Real}, {"燃气超出单价", Kind::Real},
          {"水费金额", Kind::Real}, {"电费金额", Kind::Real}, {"燃气金额", Kind::Real},
          {"房租", Kind::Real}, {"卫生费", Kind::Real}, {"电视费", Kind::Real},
          {"管理费", Kind::Real}, {"网费", Kind::Real}, {"其他费用", Kind::Real},
          {"合计金额", Kind::Real}, {"合计大写", Kind::Text}, {"SRNUM", Kind::Integer},
          {"开票人", Kind::Text}, {"收款人", Kind::Text}, {"备注", Kind::Text},
          {"Prn_Count", Kind::Integer}}},
        {"收款人",
         {{"收款人", Kind::Text, " NOT NULL UNIQUE"}, {"PASS", Kind::Text},
          {"QXII", Kind::Integer}, {"备注", Kind::Text}}},
        {"LOGS",
         {{"Log_date", Kind::Date}, {"Log_username", Kind::Text}, {"Log_table", Kind::Text},
          {"Log_msg", Kind::Text}, {"Log_type", Kind::Text}, {"Log_linkID", Kind::Text}},
         false},
        // One row: the largest bill number ever printed, which is never
        // issued again.
        {"已打印单号", {{"最大单号", Kind::Integer}}},
    };
    return all;
}

const char *declaredType(Kind kind)
{
    switch (kind) {
    case Kind::Text: return "TEXT COLLATE NOCASE";
    case Kind::Real: return "REAL";
    case Kind::Integer: return "INTEGER";
    case Kind::Date: return "DATETIME";
    }
    return "";
}

QString createTable(const Table &table, bool ifMissing = false)
{
    QStringList lines;
    if (table.keyed)
        lines << QStringLiteral("  IDS INTEGER PRIMARY KEY AUTOINCREMENT");
    for (const Column &c : table.columns)
        lines << QStringLiteral("  ") + QString::fromUtf8(c.name) + QLatin1Char(' ')
                     + QString::fromUtf8(declaredType(c.kind)) + QString::fromUtf8(c.extra);
    return QStringLiteral("CREATE TABLE ") + (ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString())
           + QString::fromUtf8(table.name) + QStringLiteral(" (\n")
           + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n);\n");
}

// One refusal: the statement is aborted with a message that names the field.
QString refuse(const QString &field, const char *problem, const QString &when)
{
    return QStringLiteral("  SELECT RAISE(ABORT, '“") + field + QStringLiteral("”") + QString::fromUtf8(problem)
           + QStringLiteral("') WHERE ") + when + QLatin1Char(';');
}

// The refusals of one column kind, each with the condition of a bad value v.
QList<QPair<const char *, QString>> badValues(Kind kind, const QString &v)
{
    switch (kind) {
    case Kind::Real:
        // 9e999 reads as infinity, which a number that overflowed became.
        return {{"必须是数字", QStringLiteral("typeof(") + v + QStringLiteral(") NOT IN ('integer','real','null')")},
                {"的数值太大", QStringLiteral("abs(") + v + QStringLiteral(") >= 9e999")}};
    case Kind::Integer:
        return {{"必须是整数", QStringLiteral("typeof(") + v + QStringLiteral(") NOT IN ('integer','null')")}};
    case Kind::Date:
        // A date is text in one of the two stored forms and names a real
        // moment: re-normalising it gives the same text back. Text the date
        // functions cannot read gives NULL there, which counts as a
        // refusal, not as a pass.
        return {{"必须是日期", v + QStringLiteral(" IS NOT NULL AND NOT IFNULL(typeof(") + v
                                    + QStringLiteral(")='text' AND length(") + v
                                    + QStringLiteral(") IN (10,19) AND datetime(") + v
                                    + QStringLiteral(",'+0 days') = CASE length(") + v + QStringLiteral(") WHEN 10 THEN ")
                                    + v + QStringLiteral(" || ' 00:00:00' ELSE ") + v + QStringLiteral(" END, 0)")}};
    case Kind::Text:
        break;
    }
    return {};
}

// Statements write numbers and dates as quoted text. Numbers are checked
// after the write, once the column's affinity has turned the text into a
// number (this engine checks CHECK constraints before that conversion).
// Dates are checked before it, which a date's affinity leaves unchanged,
// so the refusal comes ahead of the CHECKs that files of the first version
// still carry.
struct Moment {
    const char *timing;
    const char *name;
    bool dates;
};
const Moment moments[] = {{"BEFORE", "_日期检查_", true}, {"AFTER", "_值检查_", false}};

QString triggerName(const Table &table, const Moment &moment, const char *event)
{
    return QString::fromUtf8(table.name) + QString::fromUtf8(moment.name) + QString::fromLatin1(event);
}

// An update is checked only in the fields it changes, so a row stored
// before a check existed can still be edited in its other fields.
QString checkTriggers(const Table &table)
{
    QString result;
    for (const Moment &moment : moments) {
        for (const char *event : {"INSERT", "UPDATE"}) {
            const bool update = QByteArray(event) == "UPDATE";
            QStringList checks;
            for (const Column &c : table.columns) {
                if ((c.kind == Kind::Date) != moment.dates)
                    continue;
                const QString field = QString::fromUtf8(c.name);
                for (const auto &[problem, bad] : badValues(c.kind, QStringLiteral("NEW.") + field))
                    checks << refuse(field, problem,
                                     update ? QStringLiteral("NEW.") + field + QStringLiteral(" IS NOT OLD.") + field
                                                  + QStringLiteral(" AND (") + bad + QLatin1Char(')')
                                            : bad);
            }
            if (checks.isEmpty())
                continue;
            result += QStringLiteral("CREATE TRIGGER ") + triggerName(table, moment, event) + QLatin1Char(' ')
                      + QString::fromLatin1(moment.timing) + QLatin1Char(' ') + QString::fromLatin1(event)
                      + QStringLiteral(" ON ") + QString::fromUtf8(table.name) + QStringLiteral("\nBEGIN\n")
                      + checks.join(QLatin1Char('\n')) + QStringLiteral("\nEND;\n");
        }
    }
    return result;
}

const char *indexes =
    "CREATE INDEX 单据明细_住址_单号 ON 单据明细 (住址, 单号);\n"
    // Covers the paid state and paid-until columns of the house lists.
    "CREATE INDEX 单据明细_住址_至租金日期 ON 单据明细 (住址, 至租金日期, 租金日期);\n"
    "CREATE INDEX 单据明细_单号 ON 单据明细 (单号);\n"
    "CREATE INDEX 单据明细_添加日期 ON 单据明细 (添加日期);\n"
    "CREATE INDEX 单据明细_租金日期 ON 单据明细 (租金日期);\n"
    "CREATE INDEX 租户资料_已租房号 ON 租户资料 (已租房号);\n"
    "CREATE INDEX 房屋资料_地址 ON 房屋资料 (地址);\n"
    // The change log is read newest first over a range of days.
    "CREATE INDEX LOGS_Log_date ON LOGS (Log_date);\n";

QString versionMark()
{
    return QStringLiteral("PRAGMA user_version = ") + QString::number(userVersion) + QStringLiteral(";\n");
}

} // namespace

QString ddl()
{
    QString script;
    for (const Table &table : tables())
        script += createTable(table) + checkTriggers(table);
    script += QString::fromUtf8(indexes);
    script += versionMark();
    return script;
}

void create(Connection &connection)
{
    Transaction transaction(connection);
    connection.execute(ddl());
    transaction.commit();
}

FileShape fileShape()
{
    return {{QStringLiteral("房屋资料"), QStringLiteral("租户资料"), QStringLiteral("单据明细"), QStringLiteral("收款人"),
             QStringLiteral("LOGS")},
            1,
            userVersion};
}

bool upgrade(Connection &connection)
{
    const int version = connection.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt();
    if (version < 1 || version >= userVersion)
        return false;
    // A later version adds tables; the rows of the others stay as they are.
    QString script;
    for (const Table &table : tables())
        script += createTable(table, true);
    // The first files checked numbers only (their date CHECKs let text that
    // is no date through); the checks are triggers, so they can be replaced
    // without touching a table or a row.
    for (const Table &table : tables())
        for (const char *event : {"INSERT", "UPDATE"})
            for (const QString &name : {QString::fromUtf8(table.name) + QStringLiteral("_数值检查_") + QString::fromLatin1(event),
                                        triggerName(table, moments[0], event), triggerName(table, moments[1], event)})
                script += QStringLiteral("DROP TRIGGER IF EXISTS ") + name + QStringLiteral(";\n");
    for (const Table &table : tables())
        script += checkTriggers(table);
    // Indexes a later version added.
    script += QString::fromUtf8(indexes).replace(QStringLiteral("CREATE INDEX "), QStringLiteral("CREATE INDEX IF NOT EXISTS "));
    script += versionMark();
    Transaction transaction(connection);
    connection.execute(script);
    transaction.commit();
    return true;
}

} // namespace schema
