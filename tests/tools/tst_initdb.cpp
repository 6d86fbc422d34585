/*
 * Runs the built tenvora-initdb tool in temporary folders and checks the Data.dx it leaves there.
 * A plain run must hold only the first account, a second run must change nothing, bad options must
 * write nothing, and the demo data must agree with the program's own billing rules. Each test
 * starts the tool through initdb(), then opens the file directly with the database key or through
 * the data module.
 */
#include "billing/bill_calc.h"
#include "billing/bill_money.h"
#include "billing/rental_period.h"
#include "core/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/date_text.h"
#include "platform/db/sql_quote.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int exitCode;
    QString errors;
};

// The tool is taken from the folder that TENVORA_BIN_DIR names and runs in the test folder,
// because it writes Data.dx into its working folder. A run that takes more than a minute or
// crashes reports exit code -1.
Run initdb(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tenvora-initdb"), arguments);
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("did not finish")};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// SHA-1 of the whole file's bytes, used only to see whether the file changed; an unreadable file
// gives an empty array.
QByteArray fingerprint(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Looks the column up by name, so the order of the query's columns does not matter.
double number(const Snapshot &s, const QList<QVariant> &row, const char *field)
{
    return row.at(s.columnIndex(QString::fromUtf8(field))).toDouble();
}

} // namespace

class TestInitdb : public QObject {
    Q_OBJECT
private slots:
    void newFileHasOneAccountAndIsNeverOverwritten()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data.dx"));
        // With no arguments the tool makes the tables and one account, which must log in with the
        // listed name and password and hold the combined rights mask.
        QCOMPARE(initdb(dir.path(), {}).exitCode, 0);
        {
            Connection db(file, TDM1::databaseKey);
            const Snapshot login = db.query(QStringLiteral(
                "SELECT QXII FROM 收款人 WHERE (收款人=%1) AND (PASS=%2)").arg(sqlQuote("管理员"), sqlQuote("1234")));
            QCOMPARE(login.rowCount(), 1);
            QCOMPARE(login.value(0, 0).toInt(), 1 | 2 | 4 | 8 | 16 | 32);
            QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM 房屋资料")).value(0, 0).toInt(), 0);
        }
        const QByteArray before = fingerprint(file);
        // A second run, even one that asks for demo data, must exit with 1 and leave the file byte
        // for byte as it was.
        const Run again = initdb(dir.path(), {QStringLiteral("--demo")});
        QCOMPARE(again.exitCode, 1);
        QVERIFY2(again.errors.contains(QStringLiteral("already exists")), qPrintable(again.errors));
        QCOMPARE(fingerprint(file), before);
    }

    void badArgumentsCreateNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        // Each row trips one check the tool makes before it writes anything: a count that is not a
        // whole number, fewer than one house, or --demo together with a scale option.
        QTest::newRow("not a number") << QStringList({"--houses", "many", "--bills-per-house", "3"});
        QTest::newRow("no houses") << QStringList({"--houses", "0", "--bills-per-house", "3"});
        QTest::newRow("demo and scale") << QStringList({"--demo", "--houses", "3"});
    }
    void badArgumentsCreateNothing()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        QCOMPARE(initdb(dir.path(), arguments).exitCode, 1);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data.dx"))));
    }

    // The demo file must be one the program could have written: every bill
    // adds up, every house names its tenants, and the lists show both paid
    // and overdue houses.
    void demoDataIsConsistent()
    {
        QTemporaryDir dir;
        QCOMPARE(initdb(dir.path(), {QStringLiteral("--demo")}).exitCode, 0);
        Connection db(dir.filePath(QStringLiteral("Data.dx")), TDM1::databaseKey);

        const Snapshot houses = db.query(QStringLiteral("SELECT 地址, 目前租户 FROM 房屋资料"));
        // Each house's tenant column must equal the names of its tenants joined by commas.
        QCOMPARE(houses.rowCount(), 12);
        for (int house = 0; house < houses.rowCount(); ++house) {
            const Snapshot names = db.query(QStringLiteral("SELECT 租户名称 FROM 租户资料 WHERE 已租房号=%1")
                                                .arg(sqlQuote(houses.value(house, 0).toString())));
            QStringList joined;
            for (int row = 0; row < names.rowCount(); ++row)
                joined << names.value(row, 0).toString();
            QCOMPARE(houses.value(house, 1).toString(), joined.join(QLatin1Char(',')));
        }
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM 收款人")).value(0, 0).toInt(), 3);

        const Snapshot bills = db.query(QStringLiteral("SELECT * FROM 单据明细 ORDER BY 单号"));
        // The test expects at least twelve bills for each of the twelve houses.
        QVERIFY(bills.rowCount() >= 12 * 12);
        qint64 expectedNumber = 0;
        int printed = 0;
        for (int row = 0; row < bills.rowCount(); ++row) {
            const QList<QVariant> bill = bills.row(row);
            // Taken in number order, bill numbers must run 1, 2, 3 and so on with no gap.
            QCOMPARE(bill.at(bills.columnIndex("单号")).toLongLong(), ++expectedNumber);
            const struct { const char *prefix; } meters[] = {{"水费"}, {"电费"}, {"燃气"}};
            for (const auto &m : meters) {
                const QString p = QString::fromUtf8(m.prefix);
                const auto field = [&](const QString &suffix) { return bill.at(bills.columnIndex(p + suffix)).toDouble(); };
                // Each meter's stored amount must match a fresh utilityCharge of its own readings,
                // price, limit and over-limit price.
                const UtilityCharge charge = utilityCharge(field("上月读数"), field("本月读数"), field("单价"),
                                                           field("限制"), field("超出单价"));
                QCOMPARE(field("金额"), charge.amount);
            }
            const BillParts parts{number(bills, bill, "水费金额"), number(bills, bill, "电费金额"),
                                  number(bills, bill, "房租"), number(bills, bill, "卫生费"),
                                  number(bills, bill, "电视费"), number(bills, bill, "管理费"),
                                  number(bills, bill, "网费"), number(bills, bill, "其他费用"),
                                  number(bills, bill, "燃气金额")};
            const double total = number(bills, bill, "合计金额");
            // The total must equal billTotal of the nine parts with the stored SRNUM, and the
            // words must be MoneyToDX of that total.
            QCOMPARE(total, billTotal(parts, bill.at(bills.columnIndex("SRNUM")).toInt()));
            QCOMPARE(bill.at(bills.columnIndex("合计大写")).toString(), MoneyToDX(total));
            printed += bill.at(bills.columnIndex("Prn_Count")).isNull() ? 0 : 1;
        }
        // The demo data leaves each house's last two bills unprinted, so some bills carry a print
        // count and some do not.
        QVERIFY(printed > 0 && printed < bills.rowCount());

        // Each house's periods follow one another as "添加" proposes them,
        // and bills are issued on a day, as the program writes them.
        const Snapshot periods = db.query(QStringLiteral(
            "SELECT 住址, 租金日期, 至租金日期, 添加日期 FROM 单据明细 ORDER BY 住址, 租金日期"));
        for (int row = 1; row < periods.rowCount(); ++row) {
            // A length of ten characters means the issue date holds only a day, with no time.
            QCOMPARE(periods.value(row, 3).toString().size(), qsizetype(10));
            if (periods.value(row, 0) != periods.value(row - 1, 0))
                continue;
            // Within one address, each period must be the one nextRentalPeriod proposes after the
            // previous period's end.
            const RentalPeriod next = nextRentalPeriod(dateText::parse(periods.value(row - 1, 2).toString()), {});
            QCOMPARE(dateText::parse(periods.value(row, 1).toString()).date(), next.start);
            QCOMPARE(dateText::parse(periods.value(row, 2).toString()).date(), next.end);
        }

        TDM1 dm(dir.filePath(QStringLiteral("Data.dx")));
        dm.houseRegister().open();
        int paid = 0;
        // Counted through the data module's house register, the 已交 field must be set for some
        // houses and null for others.
        for (int row = 0; row < dm.houseRegister().recordCount(); ++row)
            paid += dm.houseRegister().fieldAt(row, dm.houseRegister().fieldIndex(QStringLiteral("已交"))).isNull() ? 0 : 1;
        QVERIFY2(paid > 0 && paid < 12, qPrintable(QString::number(paid)));
    }
};

QTEST_MAIN(TestInitdb)
#include "tst_initdb.moc"
