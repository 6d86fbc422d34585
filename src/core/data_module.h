#pragma once
#include "core/app_state.h"
#include "core/bill_basis.h"
#include "core/change_log_query.h"
#include "core/copies_behind.h"
#include "core/database_file.h"
#include "core/print_count.h"
#include "core/report_query.h"
#include "core/row_statements.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/rows.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "safekeeping/copy_restore.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>


// A record's period: its table, and its first and last day by field and by
// the caption the user knows them by.
struct DatePeriod {
    QString table;
    QString startField, startCaption;
    QString endField, endCaption;
};

// A save refused because the period it would leave ends before it starts;
// the message names both dates.
class PeriodOutOfOrder : public DbError {
public:
    using DbError::DbError;
};

// A month run refused because of one of its bills; nothing was stored. The
// message ends with what to do: put the figure right, unless `remedy`
// says otherwise.
class MonthRunRefused : public DbError {
public:
    MonthRunRefused(const QString &address, const QString &reason, const QString &remedy = QString());
    const QString &address() const { return address_; }
    const QString &reason() const { return reason_; }

private:
    QString address_, reason_;
};

// The data module: the one connection, the lists the pages show and every
// statement the program runs, as operations named for what a page wants.
// Pages never choose a statement: they bind grids to the lists offered
// here (which they may move through, sort and reopen) and call the
// operations. This is the one place a server engine would stand in for
// the file.
class TDM1 : public QObject {
    Q_OBJECT
public:
    static constexpr const char *databaseFile = dataFile::name;
    static constexpr const char *databaseKey = dataFile::key;
    static constexpr int logMessageBytes = 250;

    explicit TDM1(const QString &databasePath = QString::fromLatin1(databaseFile),
                  QObject *parent = nullptr);

    // The main window hands over the shared state once it exists.
    void setState(AppState *state) { state_ = state; }

    // At start: opens the file on a thread of its own while the windows
    // are made, so that the login reads its accounts at once.
    void openBeside();
    // A file is brought up to this program's version when opened, which
    // writes to it; until the check at start has found it sound, nothing
    // is written: the upgrade waits, and runs when released.
    void holdUpgrades();
    void releaseUpgrades();

    // --- the lists the pages show ------------------------------------------
    // The bill page's houses, with whether this period is paid and how far
    // rent is paid (ADODS2).
    Dataset &houseList() { return ADODS2; }
    // The bills of the house current in houseList, newest first (CDS1).
    Dataset &billList() { return CDS1; }
    // The register's houses, with their deposits (ADOF).
    Dataset &houseRegister() { return ADOF; }
    Dataset &tenantRegister() { return ADOZH; }
    // The payees, with their rights in words (ADOSKR).
    Dataset &payeeRegister() { return ADOSKR; }
    // The bills a receipt prints (ADOZJ1), as openReceipts read them.
    Dataset &receipts() { return ADOZJ1; }
    // The report window's bills, as openReport read them.
    Dataset &reportList() { return CDSReport; }
    // The change log's rows, as openChangeLog read them.
    Dataset &changeLog() { return CDSLog; }

    // After a login: the house lists, the tenants and the payees open.
    void openLists();
    // Both house lists (the bill page's and the register's) reopened on
    // the house each stood on, after a write that changes what they show.
    void reopenHouseLists();
    // The bill list on the bills of a house; closed, with the reason
    // thrown as DbError, when they cannot be read.
    void openBillsOf(const QString &address);
    // The receipts of the bills under a condition (see printCount).
    void openReceipts(const SqlText &condition);
    // The report's bills under the window's conditions; closed, with the
    // reason thrown as DbError, when they cannot be read.
    void openReport(const ReportConditions &conditions);
    // The rows of the change log under the filter, newest first, at most
    // `limit` of them; closed, with the reason thrown as DbError, when they
    // cannot be read.
    void openChangeLog(const ChangeLogFilter &filter, int limit);
    void closeChangeLog()
    {
        CDSLog.close();
        CDSLog.clearLocalIndex();
    }
    // The report window is gone: its bills and the order it chose go too.
    void closeReport()
    {
        CDSReport.close();
        CDSReport.clearLocalIndex();
    }

    // --- reads -----------------------------------------------------------
    // Next bill number, in decimal: one above the largest stored number
    // and above the largest number ever printed.
    QString CreateDH();
    // What a new bill of the house carries over from its newest bill
    // (billBasis::carriedOverFields: readings, prices, limits, the period,
    // the rounding, rent, fees, remark, payee and issuer), and that bill's
    // key (单据IDS). No bill reads every field as NULL.
    Rows newestBillOf(const QString &address);
    // What the bill before this one used of each utility (电费实用,
    // 水费实用, 燃气实用), as the file has it now: for a bill being added
    // (key 0 or below) the newest bill of the address; for a stored bill
    // the newest one of its house with a lower number. No row for none.
    Rows previousConsumption(qint64 billKey, const QString &address);
    // The house a tenant rents as the file has it now; empty for none.
    QString rentedHouseOf(qint64 tenantKey);
    // A house's address as the file has it now; empty when it is gone.
    QString addressOfHouse(qint64 houseKey);
    // What names a house by its address text, as the file has it now.
    struct AddressUse {
        qint64 bills = 0;   // 单据明细.住址
        qint64 tenants = 0; // 租户资料.已租房号
        bool any() const { return bills > 0 || tenants > 0; }
    };
    AddressUse usesOfAddress(const QString &address);
    // Every account, for the login's lists: 收款人, QXII, PASS.
    Rows loginAccounts();
    // The account of this name and password; none when they do not match.
    Rows account(const QString &name, const QString &password);
    // The bills a batch print offers under a condition, oldest first, with
    // their print counts.
    Rows printList(const SqlText &condition);

    // --- writes ----------------------------------------------------------
    // Each runs with its log row in one transaction: both land or neither.
    // A refusal of the engine throws DbError and changes nothing.

    // A register record from an edit panel: its new key.
    qint64 insertRecord(const QString &table, const RowValues &row);
    // Refused, too, when the record is no longer there (deleted meanwhile
    // by another copy of the program), rather than report a save that
    // changed nothing.
    void updateRecord(const QString &table, qint64 key, const RowValues &row);
    void deleteRecord(const QString &table, qint64 key);
    // Inside a delete's transaction: refuses it (throws DbError) when no
    // account is left in the file, as another copy of the program may
    // have deleted the others meanwhile; nobody could log in again.
    void requireAnAccount();
    // Inside a save's transaction: refuses it (throws PeriodOutOfOrder) when
    // the record, as the file has it now, ends before it starts. The date
    // the save did not change is the file's, which another copy of the
    // program may have changed meanwhile. Equal dates, and a missing one,
    // pass.
    void requirePeriodInOrder(const DatePeriod &period, qint64 key);
    // A bill added (key 0 or below; gives the new key) or modified (gives
    // its key; refused when it is no longer there). A new bill's number is
    // drawn anew inside the save, as another copy of the program may have
    // used the one shown meanwhile; `number` gets the one it was stored
    // under.
    qint64 saveBill(qint64 key, const RowValues &row, qint64 *number = nullptr);
    // Rewrites the current-tenant text (目前租户) of a house from the
    // tenant register: the names of every tenant who rents it, joined by
    // ",". With a tenant key above 0 and an old house other than the new
    // one, the old house (the one the tenant left) is rewritten first. An
    // empty new house rewrites nothing more. No log row is written.
    void UpdateFWZL_ZHName(qint64 tenantKey, const QString &oldHouse, const QString &newHouse);
    // A renamed house takes its bills and tenants along: 单据明细.住址 and
    // 租户资料.已租房号 go from `from` to `to`, counted in the file inside
    // the transaction (the caller's too, where there is one), one log row
    // for each table that changed. Refused with DbError, nothing changed,
    // when there is something to move and another house has either
    // address: its bills and tenants would mix with these.
    void moveHouseHistory(qint64 houseKey, const QString &from, const QString &to);
    // An account's login options remembered: its QXII as given. No log row.
    void rememberLogin(qint64 accountKey, int rights);
    // A print that reached paper: its bills count one print more and its
    // numbers are never issued again. When the file cannot take that now
    // (another program holds it), the print is kept here and DbError says
    // why; every later count writes the kept prints first.
    void countPrinted(const printCount::PrintRun &run);
    // Writes the prints kept; DbError, keeping them, when it still cannot.
    void countUncountedPrints();
    // The numbers on the receipts of the prints kept, in print order.
    QList<qint64> uncountedNumbers() const;
    // Appends one row to LOGS; never fails the caller.
    void AddLog(const QString &table, const QString &linkId, const QString &message,
                const QString &operation);
    // Runs several operations as one: when `work` throws, everything it
    // wrote is undone and the exception goes on.
    void inOneTransaction(const std::function<void()> &work);

    // --- copies of the file ------------------------------------------------
    // The data file, as the program was given it.
    const QString &filePath() const { return ADOConnection1.path(); }
    // The folder the program keeps its copies in: 备份 beside the file.
    QString backupFolder() const;
    // When each copy there was made, read from the names.
    QList<QDateTime> backups() const;
    // Writes a checked copy of the file now into the folder, then deletes
    // the copies the rotation no longer keeps, never `spared`; gives the
    // copy's path. Throws DbError with the reason; the file itself is never
    // touched. Reads the file on a connection of its own, whose pages go
    // when it ends: safe on any thread.
    QString backUp(const QString &spared = {}) const;
    // The program's own copies (backUp()), written beside the user's work.
    CopiesBehind &copiesBehind() { return copiesBehind_; }
    // A checked copy of the file now into a folder the user chose (a USB
    // stick), logged; gives its path. Throws DbError with the reason.
    QString backUpTo(const QString &folder);
    // What the engine's quick check finds wrong with the file, or what
    // keeps it from being a data file of the program, in words; empty when
    // it finds nothing. On a connection of its own, as backUp(): safe on
    // any thread.
    QString damage() const;
    // True when a newer program made the file: it is not damaged, and no
    // copy is put in its place.
    bool madeByNewerProgram();
    // The newest copy in the folder of copies that is sound; empty when
    // there is none.
    QString newestSoundBackup() const;
    // Puts the copy in place of the file and goes on with it; the file it
    // replaces is kept, renamed aside as "Data.dx.<why>-…", under the name
    // given back. With CopyFirst the file as it is now is first copied into
    // the folder of copies. Every other program is held out of the file
    // until the copy in its place is checked; the log of the restored file
    // records it, under the user's name or, before any login, "启动检查".
    // The copy's receipt layouts go in with it; those in use stay where
    // the copy has none or a damaged one. `replacing` is the file as it
    // was when the user decided (fileIdentity()); another file under its
    // name by then is not replaced. Throws DbError, with the file as it
    // was, when it cannot be done.
    enum class KeepCurrent { CopyFirst, AsideOnly };
    struct Restored {
        QString aside;   // where the replaced file is kept
        QString layouts; // what became of the receipt layouts, in words
    };
    Restored restoreFrom(const QString &copy, const QString &why, KeepCurrent keep, const FileIdentity &replacing);
    // Which file has the data file's name now.
    FileIdentity fileIdentity() const { return identityOf(ADOConnection1.path()); }
    // Told of each step of a restore as it is reached.
    void setRestoreSteps(std::function<void(Replacement::Step)> steps) { restoreSteps_ = std::move(steps); }
    // With the file missing: what a restore cut short left beside it.
    Leftover restoreLeftover() const;
    // Gives that leftover the file's name. Throws DbError with the reason.
    void takeBack(const Leftover &leftover);
    // Removes what restores cut short left beside the file.
    void clearCutShortRestores() const;
    // What a copy holds, read from the copy itself.
    struct CopySummary {
        qint64 houses = 0, tenants = 0, bills = 0;
        QString newestBill; // the newest bill's date added; empty for none
    };
    // Throws FileDamaged when the copy cannot be read whole, DbError when
    // it cannot be opened.
    static CopySummary summaryOfCopy(const QString &path);
    // What the engine's quick check finds wrong with a copy, in words;
    // empty when it finds nothing.
    static QString damageOfCopy(const QString &path);
    // The newest log row's number: every write leaves one, so a larger
    // number later says the file was changed meanwhile.
    qint64 lastLogRow();

    // --- the landlord's overview ---------------------------------------------
    // Three lists as of the clock's day, each a house once, whatever the
    // number of its tenants. A house is let when the tenant register names
    // a tenant of it or its 目前租户 is filled in; it is paid up to the
    // newest period end of its bills.
    // 欠租: let houses paid up to before today, or never billed (their
    // dates and estimate empty), the longest overdue first. The estimate
    // is the newest bill's total for each period started since the paid-up
    // date, periods following on as "添加" sets them.
    Dataset &overdueList() { return CDSOverdue; }
    // 即将到期: let houses paid up to a day from today to 30 days on, and
    // contracts of let houses ending from today to 60 days on; a house can
    // stand twice, once for each.
    Dataset &dueSoonList() { return CDSDueSoon; }
    // 空置: houses nobody rents, empty since their last bill's period end.
    Dataset &vacantList() { return CDSVacant; }
    // Money in whole cents, summed as such, so that no figure is a cent off.
    struct OverviewFigures {
        qint64 houses = 0, let = 0, vacant = 0, overdue = 0;
        // The overdue list's estimates; none when their sum is beyond what
        // cents can count (totals no bill keeps to the cent).
        std::optional<qint64> owedCents = 0;
        qint64 thisMonthCents = 0;   // bills whose period starts this month
        qint64 lastMonthCents = 0;
    };
    // The three lists (re)opened and the figures above them. A list that
    // cannot be read throws DbError, with the lists closed.
    OverviewFigures openOverview();
    struct MonthTotal {
        QDate month; // its first day
        qint64 cents = 0;
    };
    // The billed total of each month, by the month a bill's period starts,
    // oldest first, ending with `lastMonth`; a month without bills is 0.
    QList<MonthTotal> monthlyTotals(const QDate &lastMonth, int months);
    // What one bill of a house used of each utility, by its period.
    struct BillUse {
        qint64 number = 0;
        QDate start, end;
        double electricity = 0, water = 0, gas = 0;
    };
    // The bills of a house in the order of their periods.
    QList<BillUse> consumptionOf(const QString &address);
    static QString overdueQuery();
    static QString dueSoonQuery();
    static QString vacantQuery();
    static QString houseCountQuery();
    static QString monthlyTotalsQuery(const QDate &from, const QDate &until);
    static QString consumptionQuery(const QString &address);

private:
    QueryDataset CDSOverdue{QStringLiteral("CDSOverdue"), this};
    QueryDataset CDSDueSoon{QStringLiteral("CDSDueSoon"), this};
    QueryDataset CDSVacant{QStringLiteral("CDSVacant"), this};

public:
    // --- the month run ---
    // The let houses (with a current tenant) whose rent is paid up to no
    // later than `days` days from today, or never paid, by address: the
    // house's key (房屋IDS), 地址 and 目前租户, how far rent is paid
    // (租金交至), the fields of its newest bill a new one carries over (NULL
    // without one), that bill's key (单据IDS) and what it used (电费实用,
    // 水费实用, 燃气实用). One statement for all houses.
    Rows monthRunHouses(int days);
    static QString monthRunQuery(int days);
    // A new bill of a month run: the house it is for and its fields as the
    // bill page writes them.
    struct NewBill {
        QString address;
        RowValues row;
        // The house and its newest bill as the run read them; the run is
        // refused when they changed meanwhile.
        NewBillBasis basis;
    };
    struct StoredBill {
        qint64 key = 0;
        qint64 number = 0;
    };
    // Stores every bill as the bill page stores a new one (its basis
    // checked, numbers drawn in order, each with its log row, its period
    // checked), all in one transaction: all land, or none when one is
    // refused, and the refusal (MonthRunRefused) names the house and the
    // reason.
    QList<StoredBill> saveNewBills(const QList<NewBill> &bills);

    // --- what a bill was prepared from ----------------------------------------
    // A new bill's basis: the house, and its newest bill as row `row` of
    // `newest`, a result with that bill's key (单据IDS) and the fields a
    // new bill carries over (no such row: a house never billed).
    static NewBillBasis newBillBasis(qint64 houseKey, const QString &address, const Rows &newest, int row = 0);
    // Inside the save of new bills: refuses them (throws StaleBasis, naming
    // the house and what changed, for the first in order) when a house is
    // gone or has another address, or its newest bill is another one or
    // holds other values in what the new bill carried over. The houses are
    // looked up by key, housesPerBasisRead to a statement.
    void requireNewBillBases(const QList<NewBillBasis> &bases);
    static constexpr int housesPerBasisRead = 500;
    // Inside a change's save: refuses it (throws StaleBasis) when it writes
    // a figure and the bill's figures, from which its amounts and total are
    // computed, changed since they were read. A change that writes no
    // figure, and a bill no longer there, pass.
    void requireFiguresAsRead(const BillAsRead &bill, const RowValues &written);

    // --- statement texts, for tests and benchmarks ----------------------------
    static QString houseListQuery(bool withDeposit);
    static QString billsOfHouseQuery(const QString &address);
    // The bills a receipt prints, under a condition (" WHERE ..."), with
    // every field the receipt template reads.
    static QString receiptQuery(const SqlText &condition);
    static QString payeeRightsQuery();
    static QString tenantListQuery();
    static QString newestBillNumberQuery(const QString &address);
    static QString carriedOverQuery(const QString &address, qint64 number);
    static QString previousConsumptionQuery(qint64 billKey, const QString &address);
    static QString newBillBasisQuery(const QList<qint64> &houseKeys);
    static QString tenantsOfHouseQuery(const QString &house);
    static QString currentTenantsStatement(const QString &house, const QString &names);
    // The log row of a write, as a user writes it.
    struct LogEntry {
        QString table;
        QString linkId;
        QString message;
        QString operation;
    };
    static QString logStatement(const LogEntry &log, const QString &user);

signals:
    // The bill page's house list moved to another house (or reopened).
    // Sent before the bill list reopens on that house's bills.
    void houseChosen(const QString &address, const QString &tenant);
    // The bill list (or the receipts) moved to another bill, or reopened.
    void billChosen();
    // The bills of the chosen house could not be read: why, in words.
    void readFailed(const QString &message);

private:
    // Runs a write and appends its log row as one unit; gives the number of
    // rows the write changed and the key of the row it inserted where asked.
    int runLogged(const QString &statement, const LogEntry &log, qint64 *insertedKey = nullptr);
    // One statement run alone, its result read whole.
    Rows read(const QString &sql);
    void houseListMoved(Dataset &dataset);
    // Inside a save: one above the largest stored and the largest printed.
    qint64 nextBillNumber();
    // The largest number ever printed; 0 in a file that does not keep it
    // (one of an earlier version that could not be brought up to date).
    qint64 highestPrintedNumber();
    bool keepsPrintedNumber();
    void keepKey(Dataset &dataset, qint64 AppState::*key);
    // The logged-in user, whom the log names.
    QString userName() const { return state_ ? state_->LoginName : QString(); }

    static void upgradeQuietly(Connection &connection);

    AppState *state_ = nullptr;
    std::atomic<bool> upgradesHeld_{false};
    QList<printCount::PrintRun> uncounted_;
    std::function<void(Replacement::Step)> restoreSteps_;

    Connection ADOConnection1;
    CopiesBehind copiesBehind_{[this] { return backUp(); }};
    Command ADOCmd1;
    QueryDataset CDS1;
    QueryDataset ADODS2_M;
    QueryDataset ADOZH_M;
    QueryDataset ADOF_M;
    QueryDataset ADOSKR;
    QueryDataset ADOZJ1;
    QueryDataset CDSReport;
    QueryDataset CDSLog;
    // In-memory copies of the three lists above, for the grids.
    QueryDataset ADOF;
    QueryDataset ADOZH;
    QueryDataset ADODS2;
};
