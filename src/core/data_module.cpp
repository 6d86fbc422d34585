/*
 * Holds the data module: one connection, one command, the named lists the pages show, and the
 * query texts behind those lists. Reads that need a single result go through read(). Writes of a
 * record go through runLogged, which runs the statement and its LOGS row in one transaction.
 * After-scroll handlers turn list moves into signals and keep the current keys in the shared
 * AppState. Opening the connection runs the schema upgrade unless holdUpgrades has held it, in
 * which case releaseUpgrades runs it later; backups, restores, damage checks and print counting
 * work on the same file through the safekeeping routines.
 */
#include "core/data_module.h"

#include "core/print_count.h"
#include "core/receipt_layouts.h"
#include "core/reopen_locate.h"
#include "core/row_statements.h"
#include "core/schema.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "platform/text/gbk.h"
#include "platform/db/access_problem.h"
#include "safekeeping/backup_copy.h"
#include "safekeeping/copy_restore.h"
#include "safekeeping/backup_rotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// Points a query of the module at the connection, with its fixed text
// where it has one.
void prepare(QueryDataset &dataset, Connection &connection, const QString &text = {})
{
    // The dataset only takes the text here. Lists prepared without one (CDS1, ADOZJ1, the report
    // and log lists) get their text each time they are opened.
    dataset.setConnection(&connection);
    dataset.setCommandText(text);
}

} // namespace

TDM1::TDM1(const QString &databasePath, QObject *parent)
    : QObject(parent),
      ADOConnection1(databasePath, QByteArray(databaseKey)),
      ADOCmd1(ADOConnection1),
      CDS1(QStringLiteral("CDS1"), this),
      ADODS2_M(QStringLiteral("ADODS2_M"), this),
      ADOZH_M(QStringLiteral("ADOZH_M"), this),
      ADOF_M(QStringLiteral("ADOF_M"), this),
      ADOSKR(QStringLiteral("ADOSKR"), this),
      ADOZJ1(QStringLiteral("ADOZJ1"), this),
      CDSReport(QStringLiteral("CDSReport"), this),
      CDSLog(QStringLiteral("CDSLog"), this),
      ADOF(QStringLiteral("ADOF"), this),
      ADOZH(QStringLiteral("ADOZH"), this),
      ADODS2(QStringLiteral("ADODS2"), this)
{
    setObjectName(QStringLiteral("DM1"));
    prepare(CDS1, ADOConnection1);
    prepare(ADODS2_M, ADOConnection1, houseListQuery(false));
    prepare(ADOZH_M, ADOConnection1, tenantListQuery());
    prepare(ADOF_M, ADOConnection1, houseListQuery(true));
    prepare(ADOSKR, ADOConnection1, QStringLiteral("select * from 收款人"));
    prepare(ADOZJ1, ADOConnection1);
    prepare(CDSReport, ADOConnection1);
    prepare(CDSLog, ADOConnection1);
    // ADOF, ADOZH and ADODS2 get no command text; each takes one of the _M queries as its
    // provider. ADOF follows the house list with the deposit, ADODS2 the one without it.
    ADOF.setProvider(&ADOF_M);
    ADOZH.setProvider(&ADOZH_M);
    ADODS2.setProvider(&ADODS2_M);

    // Both bill lists, a house's bills in CDS1 and the receipts in ADOZJ1, emit the same signal on
    // every move, so a listener hears a move in either.
    CDS1.setAfterScroll([this](Dataset &) { emit billChosen(); });
    ADOZJ1.setAfterScroll([this](Dataset &) { emit billChosen(); });
    // A move in the house list announces the new house and reopens its bills (houseListMoved).
    ADODS2.setAfterScroll([this](Dataset &d) { houseListMoved(d); });
    // Each register keeps the key of its current record where the pages
    // look for it.
    const struct {
        Dataset *list;
        qint64 AppState::*key;
    } registers[] = {{&ADOF, &AppState::HouseKey}, {&ADOZH, &AppState::TenantKey}, {&ADOSKR, &AppState::PayeeKey}};
    for (const auto &r : registers)
        r.list->setAfterScroll([this, key = r.key](Dataset &d) { keepKey(d, key); });

    // A file made by an earlier version gets this version's checks. Where
    // that cannot be written (a read-only folder), the file is still read
    // as it is, and the first write says why it cannot be saved.
    ADOConnection1.setAfterOpen([this](Connection &connection) {
        // While upgrades are held, opening leaves the file as it is; releaseUpgrades runs the
        // upgrade afterwards.
        if (!upgradesHeld_)
            upgradeQuietly(connection);
    });
}

void TDM1::upgradeQuietly(Connection &connection)
{
    // Any DbError is dropped, so a file that cannot be upgraded stays readable in its older shape.
    try {
        schema::upgrade(connection);
    } catch (const DbError &) {
    }
}

void TDM1::openBeside()
{
    ADOConnection1.openBeside();
}

void TDM1::holdUpgrades()
{
    upgradesHeld_ = true;
}

void TDM1::releaseUpgrades()
{
    // exchange clears the flag and reports whether it was set, so a release without a hold, or a
    // second release, does nothing.
    if (!upgradesHeld_.exchange(false))
        return;
    // A closed connection needs nothing here: the flag is already cleared, so its next open runs
    // the upgrade in the after-open handler.
    if (ADOConnection1.isOpen())
        upgradeQuietly(ADOConnection1);
}

// The paid state compares julian days as the dialect requires; the text
// comparison before it only narrows the search to the periods that can
// still reach today (a stored end date begins with its day), so the index
// on (住址, 至租金日期) answers it without reading every bill.
QString TDM1::houseListQuery(bool withDeposit)
{
    // For each house, 已交 is '是' when some bill of the house has a period, from 租金日期 to one day
    // after 至租金日期, that contains now; otherwise it is NULL. 租金交至 is the latest period end of the
    // house's bills, or NULL for a house without bills. ADOF_M asks for 押金 as well, ADODS2_M does
    // not.
    SqlText sql(u"select IDS, 备注, 地址, 结束日期, 目前租户, 起租日期");
    if (withDeposit)
        sql << u", 押金";
    return sql << u",\n(SELECT '是' FROM 单据明细 WHERE (住址= 房屋资料.地址) AND "
              u"(至租金日期 >= date(NOW(),'-1 day')) AND "
              u"(julianday(NOW())>=julianday(租金日期)) AND "
              u"(julianday(NOW())<=julianday(至租金日期)+1) LIMIT 1) AS 已交,\n"
              u"(SELECT MAX(至租金日期) FROM 单据明细 WHERE  (住址= 房屋资料.地址) ) AS 租金交至 "
              u"from 房屋资料 order by 地址";
}

namespace {
// Every field of a bill a receipt or the bill page reads.
SqlText billFields()
{
    // The three 实用 columns are the current reading minus the previous one; a NULL reading makes
    // its column NULL.
    return SqlText(u"SELECT IDS, SRNUM, 备注, 单号, 电费本月读数, 电费单价, 电费上月读数, 电视费, 房租, 管理费, "
                   u"合计金额, 合计大写, 开票人, 其他费用, 身份证号, 收款人, 水费本月读数, 水费单价, 水费上月读数, "
                   u"添加日期, 网费, 卫生费, 至租金日期, 住址, 租户姓名, 租金日期, "
                   u"(电费本月读数-电费上月读数) AS 电费实用, (水费本月读数-水费上月读数) AS 水费实用,"
                   u"水费限制,电费限制,水费超出单价,电费超出单价,水费金额,电费金额,燃气上月读数,燃气本月读数,"
                   u"燃气单价,燃气金额,燃气限制,燃气超出单价,(燃气本月读数-燃气上月读数) AS 燃气实用 from 单据明细 ");
}
} // namespace

QString TDM1::billsOfHouseQuery(const QString &address)
{
    // Newest number first. Of two bills sharing a number, the one with the higher IDS, stored
    // later, comes first.
    return billFields() << u"WHERE (住址=" << sqlLiteral(address) << u") ORDER BY 单号 DESC, IDS DESC";
}

QString TDM1::receiptQuery(const SqlText &condition)
{
    // The condition is appended as given after the table name; an empty condition reads every
    // bill.
    return billFields() << condition;
}

QString TDM1::newestBillNumberQuery(const QString &address)
{
    return SqlText(u"SELECT MAX(单号) AS DH FROM 单据明细 WHERE (住址=") << sqlLiteral(address) << u")";
}

QString TDM1::carriedOverQuery(const QString &address, qint64 number)
{
    // IDS comes back as 单据IDS, followed by the fields billBasis lists as carried over.
    SqlText sql(u"SELECT IDS AS 单据IDS");
    for (const QString &name : billBasis::carriedOverFields())
        sql << u"," << SqlText().name(name);
    // Of two bills sharing the number, the one stored last, as everywhere.
    return sql << u" FROM 单据明细 WHERE (住址=" << sqlLiteral(address) << u") AND (单号=" << number
               << u") ORDER BY IDS DESC";
}

QString TDM1::previousConsumptionQuery(qint64 billKey, const QString &address)
{
    SqlText sql(u"SELECT IFNULL(电费本月读数,0)-IFNULL(电费上月读数,0) AS 电费实用,"
                u"IFNULL(水费本月读数,0)-IFNULL(水费上月读数,0) AS 水费实用,"
                u"IFNULL(燃气本月读数,0)-IFNULL(燃气上月读数,0) AS 燃气实用 FROM 单据明细 WHERE ");
    // For a stored bill, this finds the bill of the same address with the highest number below its
    // own. For a new one (key 0 or less), it finds the newest bill of the address. IFNULL counts a
    // missing reading as 0, so readings 150 and NULL give a consumption of 150.
    if (billKey > 0)
        sql << u"住址=(SELECT 住址 FROM 单据明细 WHERE IDS=" << billKey << u") AND 单号<(SELECT 单号 FROM 单据明细 WHERE IDS="
            << billKey << u")";
    else
        sql << u"住址=" << sqlLiteral(address);
    sql << u" ORDER BY 单号 DESC, IDS DESC LIMIT 1";
    return sql;
}

QString TDM1::payeeRightsQuery()
{
    // Each set bit of QXII appends its bracketed label to 权限, in bit order; QXII 3 (bits 1 and 2)
    // gives the first two labels. The last test, written the other way round, still adds its label
    // only when bit 131072 is set.
    return QStringLiteral(
        "select *,IIF((QXII & 1) <> 0 , ' [登录]' , '' ) ||IIF((QXII & 2) <> 0 , ' [添加租金单据]' , '' ) "
        "||IIF((QXII & 4) <> 0 , ' [修改租金单据]' , '' ) ||IIF((QXII & 8) <> 0 , ' [删除租金单据]' , '' ) "
        "||IIF((QXII & 16) <> 0 , ' [管理基础资料]' , '' ) ||IIF((QXII & 32) <> 0 , ' [查询报表]' , '' ) "
        "||IIF((QXII & 65536) <> 0 , ' [记住密码]' , '' ) ||IIF(((QXII & 131072) = 0) , '', ' [自动登录]' ) "
        "AS 权限 from 收款人");
}

QString TDM1::CreateDH()
{
    return QString::number(nextBillNumber());
}

qint64 TDM1::nextBillNumber()
{
    bool ok = false;
    // MAX of 单号 is read as text, so an empty file (NULL) or a number that does not parse counts as
    // 0. The highest printed number is compared as well, so a number already printed is never
    // drawn again: stored 41 and printed 45 give 46.
    qint64 highest = read(QStringLiteral("SELECT MAX(单号) AS DH FROM 单据明细 ")).field(QStringLiteral("DH")).asString().toLongLong(&ok);
    if (!ok)
        highest = 0;
    return std::max(highest, highestPrintedNumber()) + 1;
}

bool TDM1::keepsPrintedNumber()
{
    // True when the query's count N is above 0.
    return read(printCount::keepsPrintedNumberQuery()).field(QStringLiteral("N")).asInteger() > 0;
}

qint64 TDM1::highestPrintedNumber()
{
    // Without that place, printed numbers count as 0 and only the stored numbers decide.
    if (!keepsPrintedNumber())
        return 0;
    return read(printCount::printedNumberQuery()).field(QStringLiteral("N")).asInteger();
}

QString TDM1::tenantListQuery()
{
    return QStringLiteral("select * from 租户资料 ORDER BY 已租房号");
}

QString TDM1::logStatement(const LogEntry &log, const QString &user)
{
    // Apostrophes are removed, then the message is cut to at most logMessageBytes in its GBK
    // encoding. The moment written is the engine's Now(), not the program's clock.
    QString message = log.message;
    message.remove(QLatin1Char('\''));
    message = gbk::leftBytes(message, logMessageBytes);
    return SqlText(u"INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type,Log_linkID) VALUES (Now(),")
           << sqlLiteral(user) << u"," << sqlLiteral(log.table) << u"," << sqlLiteral(message) << u","
           << sqlLiteral(log.operation) << u"," << sqlLiteral(log.linkId) << u")";
}

void TDM1::AddLog(const QString &table, const QString &linkId, const QString &message,
                  const QString &operation)
{
    try {
        ADOCmd1.setCommandText(logStatement({table, linkId, message, operation}, userName()));
        ADOCmd1.execute();
    } catch (const DbError &) {
        // A list printed or exported stays printed or exported; a lost log
        // row must not fail it.
    }
}

int TDM1::runLogged(const QString &statement, const LogEntry &log, qint64 *insertedKey)
{
    // The statement and its log row belong to one unit. If either throws, commit is never reached.
    Transaction unit(ADOConnection1);
    ADOCmd1.setCommandText(statement);
    const int changed = ADOCmd1.execute();
    // Read before the log INSERT runs, since that INSERT would make its own row the last inserted.
    if (insertedKey)
        *insertedKey = ADOConnection1.lastInsertId();
    ADOCmd1.setCommandText(logStatement(log, userName()));
    ADOCmd1.execute();
    unit.commit();
    return changed;
}

void TDM1::inOneTransaction(const std::function<void()> &work)
{
    Transaction unit(ADOConnection1);
    work();
    unit.commit();
}

Rows TDM1::read(const QString &sql)
{
    return Rows(ADOConnection1.query(sql));
}

// --- lists ----------------------------------------------------------------

void TDM1::openLists()
{
    // ADOSKR is reopened on the rights query, which replaces the plain payee list it was prepared
    // with and adds the 权限 text.
    ADODS2.open();
    ADOZH.open();
    ADOF.open();
    ADOSKR.close();
    ADOSKR.setCommandText(payeeRightsQuery());
    ADOSKR.open();
}

void TDM1::reopenHouseLists()
{
    // Both house lists are read again and kept on the record with the same IDS.
    ReopenLocate(QStringLiteral("IDS"), ADODS2, ReopenOnCurrent);
    ReopenLocate(QStringLiteral("IDS"), ADOF, ReopenOnCurrent);
}

void TDM1::openReceipts(const SqlText &condition)
{
    ADOZJ1.close();
    ADOZJ1.setCommandText(receiptQuery(condition));
    ADOZJ1.open();
}

void TDM1::openReport(const ReportConditions &conditions)
{
    CDSReport.close();
    CDSReport.setCommandText(reportQuery::statement(conditions));
    CDSReport.open();
}

void TDM1::openChangeLog(const ChangeLogFilter &filter, int limit)
{
    CDSLog.close();
    CDSLog.setCommandText(changeLogQuery::statement(filter, limit));
    CDSLog.open();
}

void TDM1::houseListMoved(Dataset &dataset)
{
    // The house is announced even when the read of its bills fails. The failure goes out as
    // readFailed instead of leaving the scroll handler as an exception.
    const QString address = dataset.field(QStringLiteral("地址")).asString();
    emit houseChosen(address, dataset.field(QStringLiteral("目前租户")).asString());
    try {
        openBillsOf(address);
    } catch (const DbError &error) {
        emit readFailed(error.message());
    }
}

void TDM1::openBillsOf(const QString &address)
{
    CDS1.close();
    CDS1.setCommandText(billsOfHouseQuery(address));
    try {
        CDS1.open();
    } catch (const DbError &) {
        // On failure CDS1 is closed again before the error goes on, so the bill list is left
        // closed.
        CDS1.close();
        throw;
    }
}

void TDM1::keepKey(Dataset &dataset, qint64 AppState::*key)
{
    // Nothing is kept without a shared state, on an empty list or on a row not yet stored, so a
    // record being added leaves the previous key in place.
    if (state_ && !dataset.isEmpty() && dataset.onStoredRecord())
        state_->*key = dataset.field(QStringLiteral("IDS")).asInteger();
}

// --- reads ----------------------------------------------------------------

Rows TDM1::newestBillOf(const QString &address)
{
    // Two reads: first the highest number the address has, then the carried-over fields of the
    // bills with that number, newest IDS first.
    const qint64 newest = read(newestBillNumberQuery(address)).field(QStringLiteral("DH")).asInteger();
    return read(carriedOverQuery(address, newest));
}

Rows TDM1::previousConsumption(qint64 billKey, const QString &address)
{
    return read(previousConsumptionQuery(billKey, address));
}

QString TDM1::rentedHouseOf(qint64 tenantKey)
{
    return read(SqlText(u"SELECT 已租房号 FROM 租户资料 WHERE IDS=") << tenantKey)
        .field(QStringLiteral("已租房号"))
        .asString();
}

QString TDM1::addressOfHouse(qint64 houseKey)
{
    return read(SqlText(u"SELECT 地址 FROM 房屋资料 WHERE IDS=") << houseKey).field(QStringLiteral("地址")).asString();
}

TDM1::AddressUse TDM1::usesOfAddress(const QString &address)
{
    // Both counts come back in one row: B is the bills naming the address, T the tenants renting
    // it.
    const Rows counts = read(SqlText(u"SELECT (SELECT count(*) FROM 单据明细 WHERE 住址=") << sqlLiteral(address)
                             << u") AS B, (SELECT count(*) FROM 租户资料 WHERE 已租房号=" << sqlLiteral(address)
                             << u") AS T");
    return {counts.field(QStringLiteral("B")).asInteger(), counts.field(QStringLiteral("T")).asInteger()};
}

Rows TDM1::loginAccounts()
{
    return read(QStringLiteral("SELECT * From 收款人"));
}

Rows TDM1::account(const QString &name, const QString &password)
{
    // Both name and PASS must match; no row means no such account.
    return read(SqlText(u"SELECT * From 收款人 WHERE (收款人=") << sqlLiteral(name) << u") AND (PASS="
                                                              << sqlLiteral(password) << u")");
}

Rows TDM1::printList(const SqlText &condition)
{
    return read(printCount::listQuery(condition));
}

// --- writes ---------------------------------------------------------------

qint64 TDM1::insertRecord(const QString &table, const RowValues &row)
{
    // A new record's log row keeps the statement and an empty link, because its key is known only
    // after the run.
    const QString sql = rowStatement::insert(table, row);
    qint64 key = 0;
    runLogged(sql, {table, QString(), sql, QStringLiteral("插入")}, &key);
    return key;
}

void TDM1::updateRecord(const QString &table, qint64 key, const RowValues &row)
{
    const QString sql = rowStatement::update(table, row, key);
    // Any count other than 1 (the record was deleted meanwhile) throws before this unit commits.
    Transaction unit(ADOConnection1);
    if (runLogged(sql, {table, QString::number(key), sql, QStringLiteral("修改")}) != 1)
        throw DbError(QStringLiteral("这条资料已不在数据文件中（可能已被删除），没有保存。"));
    unit.commit();
}

void TDM1::deleteRecord(const QString &table, qint64 key)
{
    const QString sql = rowStatement::remove(table, key);
    runLogged(sql, {table, QString::number(key), sql, QStringLiteral("删除")});
}

void TDM1::moveHouseHistory(qint64 houseKey, const QString &from, const QString &to)
{
    // Nothing moves when the address is unchanged, when the old one is empty, or when no bill or
    // tenant uses it.
    if (from == to || from.isEmpty())
        return;
    Transaction unit(ADOConnection1);
    const AddressUse use = usesOfAddress(from);
    if (!use.any())
        return;
    // If another house already has the old or the new address, moving would mix histories, so the
    // whole move is refused.
    const Rows sharing = read(SqlText(u"SELECT 地址 FROM 房屋资料 WHERE IDS<>") << houseKey << u" AND (地址="
                              << sqlLiteral(from) << u" OR 地址=" << sqlLiteral(to) << u") LIMIT 1");
    if (!sharing.isEmpty())
        throw DbError(QStringLiteral("另一套房屋也用地址“") + sharing.field(QStringLiteral("地址")).asString()
                      + QStringLiteral("”，\r单据和租户过去会与它的混在一起。\r请换一个地址，或答“否”只改房屋。"));
    const struct {
        QString table, field;
        qint64 rows;
    } moves[] = {{QStringLiteral("单据明细"), QStringLiteral("住址"), use.bills},
                 {QStringLiteral("租户资料"), QStringLiteral("已租房号"), use.tenants}};
    // Each table is rewritten and logged under the house's key; a table with no rows using the old
    // address is skipped.
    for (const auto &m : moves) {
        if (m.rows == 0)
            continue;
        const QString sql = SqlText(u"UPDATE ").name(m.table) << u" SET " << SqlText().name(m.field) << u"="
                            << sqlLiteral(to) << u" WHERE (" << SqlText().name(m.field) << u"=" << sqlLiteral(from)
                            << u")";
        runLogged(sql, {m.table, QString::number(houseKey), sql, QStringLiteral("修改")});
    }
    unit.commit();
}

void TDM1::requireAnAccount()
{
    if (read(QStringLiteral("SELECT count(*) AS N FROM 收款人")).field(QStringLiteral("N")).asInteger() < 1)
        throw DbError(QStringLiteral("提示：\r系统至少要保留一个帐号！"));
}

void TDM1::requirePeriodInOrder(const DatePeriod &period, qint64 key)
{
    const Rows stored = read(SqlText(u"SELECT ").name(period.startField) << u" AS S," << SqlText().name(period.endField)
                             << u" AS E FROM " << SqlText().name(period.table) << u" WHERE IDS=" << key);
    // The period is read as stored in the record of that key. A missing or unparsable date skips
    // the check; only an end before its start throws PeriodOutOfOrder, naming both dates.
    const QDate start = stored.field(QStringLiteral("S")).asDateTime().date();
    const QDate end = stored.field(QStringLiteral("E")).asDateTime().date();
    if (start.isValid() && end.isValid() && end < start)
        throw PeriodOutOfOrder(QStringLiteral("“") + period.endCaption + QStringLiteral("”（") + dateText::date(end)
                               + QStringLiteral("）\r早于“") + period.startCaption + QStringLiteral("”（")
                               + dateText::date(start) + QStringLiteral("），\r没有保存，请改正日期。"));
}

qint64 TDM1::saveBill(qint64 key, const RowValues &panelRow, qint64 *number)
{
    const QString billTable = QStringLiteral("单据明细");
    // A key of 0 or less adds a bill. The number is drawn inside the transaction, so reading the
    // highest number and inserting the bill that uses it commit together.
    const bool adding = key <= 0;
    Transaction unit(ADOConnection1);
    RowValues row = panelRow;
    if (adding) {
        const qint64 drawn = nextBillNumber();
        // The drawn number replaces any 单号 the panel gave and is handed back through `number` when
        // asked for.
        row.set(QStringLiteral("单号"), sqlLiteral(QString::number(drawn)));
        if (number)
            *number = drawn;
    }
    const QString sql = adding ? rowStatement::insertBill(row) : rowStatement::updateBill(row, key);
    // A new bill's log keeps its values, a change its statement.
    const LogEntry log{billTable, QString::number(key), adding ? row.valueList().str() : sql,
                       adding ? QStringLiteral("添加") : QStringLiteral("修改")};
    // A change keeps its key; an insert gets the new one from runLogged. Either run must change
    // exactly one row, otherwise it throws before commit.
    qint64 saved = key;
    // Another program may have deleted the bill meanwhile.
    if (runLogged(sql, log, adding ? &saved : nullptr) != 1)
        throw DbError(QStringLiteral("这张单据已不在数据文件中（可能已被删除），没有保存。"));
    unit.commit();
    return saved;
}

QString TDM1::tenantsOfHouseQuery(const QString &house)
{
    return SqlText(u"SELECT IDS,租户名称 FROM 租户资料 WHERE (已租房号=") << sqlLiteral(house) << u")";
}

QString TDM1::currentTenantsStatement(const QString &house, const QString &names)
{
    return SqlText(u"UPDATE 房屋资料 SET 目前租户=") << sqlLiteral(names) << u" WHERE (地址=" << sqlLiteral(house)
                                                     << u")";
}

// Works as the free UpdateFWZL_ZHName does, but reads through read(). The nested call, with -1 and
// no old house, rewrites only the house that was left.
void TDM1::UpdateFWZL_ZHName(qint64 tenantKey, const QString &oldHouse, const QString &newHouse)
{
    if (tenantKey > 0 && !oldHouse.isEmpty() && oldHouse != newHouse)
        UpdateFWZL_ZHName(-1, QString(), oldHouse);
    if (newHouse.isEmpty())
        return;

    const Rows tenants = read(tenantsOfHouseQuery(newHouse));
    QStringList names;
    for (int row = 0; row < tenants.count(); ++row)
        names << tenants.field(row, QStringLiteral("租户名称")).asString();
    ADOCmd1.setCommandText(currentTenantsStatement(newHouse, names.join(u',')));
    ADOCmd1.execute();
}

void TDM1::rememberLogin(qint64 accountKey, int rights)
{
    // QXII takes the whole rights value given, replacing every bit it held.
    ADOCmd1.setCommandText(SqlText(u"UPDATE 收款人 SET QXII=") << rights << u" WHERE (IDS=" << accountKey << u")");
    ADOCmd1.execute();
}

void TDM1::countPrinted(const printCount::PrintRun &run)
{
    // The run is queued first, so if counting fails it stays queued, with its numbers, for the
    // next call.
    uncounted_.append(run);
    countUncountedPrints();
}

void TDM1::countUncountedPrints()
{
    if (uncounted_.isEmpty())
        return;
    // Every queued run is counted in one transaction, and the queue is cleared only after commit,
    // so a failure leaves all runs queued.
    Transaction unit(ADOConnection1);
    // A file opened while another program held it could not be brought up
    // to date then; the largest number printed needs its place now.
    bool keepsNumbers = keepsPrintedNumber();
    if (!keepsNumbers) {
        // If the upgrade throws, nothing is counted and the runs stay queued.
        schema::upgrade(ADOConnection1);
        keepsNumbers = keepsPrintedNumber();
    }
    for (const printCount::PrintRun &run : std::as_const(uncounted_)) {
        ADOCmd1.setCommandText(printCount::raiseStatement(run.checkedBills, run.bill));
        ADOCmd1.execute();
        if (keepsNumbers && !run.numbers.isEmpty()) {
            // Only the largest number of each run is written.
            ADOCmd1.setCommandText(printCount::keepPrintedNumberStatement(*std::max_element(run.numbers.begin(), run.numbers.end())));
            ADOCmd1.execute();
        }
    }
    unit.commit();
    uncounted_.clear();
}

QList<qint64> TDM1::uncountedNumbers() const
{
    QList<qint64> numbers;
    // The numbers printed but not yet counted in the file, across every queued run.
    for (const printCount::PrintRun &run : uncounted_)
        numbers += run.numbers;
    return numbers;
}

QString TDM1::backupFolder() const
{
    // The folder 备份 beside the data file.
    return QFileInfo(ADOConnection1.path()).absoluteDir().filePath(QStringLiteral("备份"));
}

QList<QDateTime> TDM1::backups() const
{
    return copiesIn(backupFolder()).keys();
}

namespace {

// The file as a check or a copy reads it: once, page by page, beside the
// user's connection and its cache.
Connection readOnce(const Connection &file)
{
    return Connection(file.path(), file.key(), Connection::OpenMode::ExistingOnly, Connection::CacheUse::OnePass);
}

} // namespace

QString TDM1::backUp(const QString &spared) const
{
    const QDateTime now = AppClock::now();
    Connection source = readOnce(ADOConnection1);
    const Companions layouts = receiptLayouts();
    // The copy is written and checked against the file shape, with the receipt layouts beside it.
    // The folder is then thinned, sparing the new copy and `spared`.
    const QString copy = writeCheckedCopy(source, backupFolder(), now, schema::fileShape(), layouts);
    thinOutCopies(backupFolder(), now, {copy, spared}, layouts.names);
    return copy;
}

QString TDM1::backUpTo(const QString &folder)
{
    Connection source = readOnce(ADOConnection1);
    // A copy to a chosen folder is logged, and that folder is not thinned.
    const QString copy = writeCheckedCopy(source, folder, AppClock::now(), schema::fileShape(), receiptLayouts());
    AddLog(QStringLiteral("数据文件"), QString(), QStringLiteral("备份到") + quotedPath(copy), QStringLiteral("备份"));
    return copy;
}

QString TDM1::damage() const
{
    Connection file = readOnce(ADOConnection1);
    return damageOf(file, schema::fileShape());
}

bool TDM1::madeByNewerProgram()
{
    try {
        // A file whose shape cannot be read counts as not newer.
        return schema::fileShape().newerThanKnown(ADOConnection1);
    } catch (const DbError &) {
        return false;
    }
}

QString TDM1::newestSoundBackup() const
{
    return newestSoundCopy(backupFolder(), ADOConnection1.key(), schema::fileShape());
}

namespace {

// What a restore did with the receipt layouts, in words for its message.
QString layoutsTold(const Replacement &replacement)
{
    QStringList told;
    if (const QStringList read = replacement.companionsRead(); !read.isEmpty()) {
        // Beside the data file, whose whole path the message names: the
        // names alone keep it short enough to read whole.
        QStringList kept;
        for (const QString &path : replacement.companionsKeptAs())
            kept << QStringLiteral("“") + QFileInfo(path).fileName() + QStringLiteral("”");
        // There are three outcomes. The layouts were read and restored, either with nothing
        // displaced or with the former ones kept under new names. The backup held none. Or each
        // layout that could not be restored is named with its problem.
        told << (kept.isEmpty() ? QStringLiteral("收据格式（") + read.join(QStringLiteral("、"))
                                      + QStringLiteral("）也已用备份中的恢复。")
                                : QStringLiteral("收据格式也已用备份中的恢复，原来的格式改名保留为")
                                      + kept.join(QStringLiteral("、")) + QStringLiteral("。"));
    }
    else if (replacement.companionProblems().isEmpty())
        told << QStringLiteral("这个备份里没有收据格式，收据格式没有改变。");
    for (const QString &problem : replacement.companionProblems())
        told << QStringLiteral("备份中的收据格式") + problem + QStringLiteral("，没有恢复它，仍用现在的格式。");
    return told.join(QLatin1Char('\r'));
}

} // namespace

TDM1::Restored TDM1::restoreFrom(const QString &copy, const QString &why, KeepCurrent keep, const FileIdentity &replacing)
{
    // A copy behind the work reads the file being replaced; the window
    // waits for it first and says so, this only makes sure.
    copiesBehind_.waitForEnd();
    // Read before anything else touches the folder of copies: the copy of
    // the file as it is now thins that folder out.
    Replacement replacement(copy, ADOConnection1.path(), replacing, ADOConnection1.key(), schema::fileShape(),
                            receiptLayouts());
    replacement.reached = restoreSteps_;
    // The current file is copied first, and the backup being restored is spared from the thinning
    // that copy does.
    if (keep == KeepCurrent::CopyFirst)
        backUp(copy);
    // What the lists hold is the replaced file's: they are read anew, from
    // the restored one, when next opened.
    for (QueryDataset *list : {&ADODS2, &ADOZH, &ADOF, &ADODS2_M, &ADOZH_M, &ADOF_M, &CDS1, &ADOSKR, &ADOZJ1,
                               &CDSReport, &CDSLog, &CDSOverdue, &CDSDueSoon, &CDSVacant})
        list->close();
    // The connection closes only after every list, so no list reads the file while it is replaced.
    ADOConnection1.close();
    const QStringList layouts = replacement.companionsRead();
    // Before any login only the check of the file at start restores.
    const QString by = userName().isEmpty() ? QStringLiteral("启动检查") : userName();
    // putInPlace calls this with a file and the path the replaced file was kept under; the log row
    // is written into that file.
    const auto record = [&](Connection &file, const QString &aside) {
        file.execute(logStatement({QStringLiteral("数据文件"), QString(),
                                   // Before the paths, which may fill the log's room.
                                   QStringLiteral("用备份") + quotedPath(copy) + QStringLiteral("恢复")
                                       + (layouts.isEmpty() ? QString() : QStringLiteral("（连同收据格式）"))
                                       + QStringLiteral("；原文件改名保留为") + quotedPath(aside),
                                   QStringLiteral("恢复")},
                                  by));
    };
    Restored restored;
    restored.aside = replacement.putInPlace(AppClock::now(), why, record);
    restored.layouts = layoutsTold(replacement);
    return restored;
}

Leftover TDM1::restoreLeftover() const
{
    return replacementLeftover(ADOConnection1.path(), ADOConnection1.key(), schema::fileShape());
}

void TDM1::takeBack(const Leftover &leftover)
{
    // The connection closes before the leftover is put back over its path.
    ADOConnection1.close();
    takeBackLeftover(leftover, ADOConnection1.path());
}

void TDM1::clearCutShortRestores() const
{
    clearAbandonedParts(ADOConnection1.path(), receiptLayouts().names);
}

TDM1::CopySummary TDM1::summaryOfCopy(const QString &path)
{
    Connection copy(path, QByteArray(databaseKey));
    // A copy whose shape shows a problem throws FileDamaged before anything is counted.
    if (const QString problem = schema::fileShape().problemOf(copy); !problem.isEmpty())
        throw FileDamaged(problem);
    const Snapshot counts = copy.query(QStringLiteral(
        "SELECT (SELECT count(*) FROM 房屋资料), (SELECT count(*) FROM 租户资料), (SELECT count(*) FROM 单据明细), "
        "(SELECT MAX(添加日期) FROM 单据明细)"));
    // The latest 添加日期 keeps only its first 10 characters, the date part of the stored text.
    return {counts.value(0, 0).toLongLong(), counts.value(0, 1).toLongLong(), counts.value(0, 2).toLongLong(),
            counts.value(0, 3).toString().left(10)};
}

QString TDM1::damageOfCopy(const QString &path)
{
    Connection copy(path, QByteArray(databaseKey));
    return damageOf(copy, schema::fileShape());
}

qint64 TDM1::lastLogRow()
{
    // Gives 0 for an empty log.
    return read(QStringLiteral("SELECT IFNULL(MAX(rowid),0) AS N FROM LOGS")).field(QStringLiteral("N")).asInteger();
}
