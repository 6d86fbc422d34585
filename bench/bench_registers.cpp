// Times the saves of the house and tenant pages on a copy of a large
// Data.dx, in the real main window (offscreen), beside the engine's C API
// running the same statements:
//   bench_registers [folder]
// The saves write to a copy in a temporary folder, which first gets
// tenants up to 5,000, spread over the houses.

#include "bench_support.h"
#include "binding/bound_panel.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "core/reopen_locate.h"
#include "platform/db/connection.h"
#include "pages/registers/house_page.h"
#include "window/main_form.h"
#include "pages/registers/tenant_page.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "core/rights.h"
#include "window_bench.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdio>

namespace {

constexpr int tenantsWanted = 5000;
constexpr int runs = 30;
const QString keyField = QStringLiteral("IDS");

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

QVariant stored(const QString &sql)
{
    return benchConnection().query(sql).value(0, 0);
}

// Tenants up to `wanted`, numbered on from those there and dealt out over
// the houses in the order of their keys; every house's current-tenant text
// is then rewritten from the register. One transaction.
void addTenants(int wanted)
{
    const int have = stored(QStringLiteral("SELECT count(*) FROM 租户资料")).toInt();
    if (have >= wanted)
        return;
    Transaction unit(benchConnection());
    benchConnection().execute(
        SqlText(u"CREATE TEMP TABLE house_order (k INTEGER PRIMARY KEY, 地址 TEXT);\n"
                u"INSERT INTO house_order (地址) SELECT 地址 FROM 房屋资料 ORDER BY IDS;\n"
                u"WITH RECURSIVE n(i) AS (SELECT ")
        << have + 1 << u" UNION ALL SELECT i + 1 FROM n WHERE i < " << wanted
        << u") INSERT INTO 租户资料 (租户名称, 身份证号, 已租房号) "
           u"SELECT printf('租户%04d', i), printf('44010019900101%04d', i % 10000), "
           u"(SELECT 地址 FROM house_order WHERE k = (i - 1) % (SELECT count(*) FROM house_order) + 1) FROM n;\n"
           u"DROP TABLE house_order;\n"
           u"UPDATE 房屋资料 SET 目前租户 = (SELECT IFNULL(group_concat(租户名称, ','), '') FROM 租户资料 "
           u"WHERE 已租房号 = 房屋资料.地址)");
    unit.commit();
}

// The log row our layer writes beside a statement of a register page.
QByteArray logRow(const QString &user, const QString &table, const QString &linkId, const QString &statement,
                  const QString &operation)
{
    return utf8(TDM1::logStatement({table, linkId, statement, operation}, user));
}

// The current-tenant statements of a house: who rents it, and its text
// rewritten from their names.
QByteArray tenantsOfHouse(const QString &address)
{
    return utf8(TDM1::tenantsOfHouseQuery(address));
}

QByteArray setCurrentTenants(const QString &address, const QString &names)
{
    return utf8(TDM1::currentTenantsStatement(address, names));
}

// The current-tenant text of a house agrees with the tenant register.
bool currentTenantsAgree(const QString &address)
{
    const QString house = SqlText(u"SELECT 目前租户 FROM 房屋资料 WHERE 地址=") << sqlLiteral(address);
    const QString tenants = SqlText(u"SELECT IFNULL(group_concat(租户名称, ','), '') FROM 租户资料 WHERE 已租房号=")
                            << sqlLiteral(address);
    return stored(house).toString() == stored(tenants).toString();
}

} // namespace

int main(int argc, char **argv)
{
    WindowBench bench(argc, argv,
                      rights::Login | rights::AddBill | rights::ModifyBill | rights::DeleteBill
                          | rights::ManageMasterData | rights::Reports,
                      [](TDM1 &) { addTenants(tenantsWanted); });
    if (!bench.copied)
        return 1;
    QApplication &app = bench.app;
    TDM1 &dm = bench.dm;
    TMFormX12 &form = bench.form;
    CApiReader &capi = *bench.capi;
    const QString &user = form.state().LoginName;
    form.show();
    std::printf("%d houses, %d tenants\n", dm.houseRegister().recordCount(), dm.tenantRegister().recordCount());

    // What every save reopens besides its own list: both house lists, and
    // the bills of the bill page's house, which follow its house list.
    const QByteArray houseList = utf8(TDM1::houseListQuery(true));
    const QByteArray billHouseList = utf8(TDM1::houseListQuery(false));
    const QByteArray billsOfHouse = utf8(TDM1::billsOfHouseQuery(dm.houseList().field(QStringLiteral("地址")).asString()));
    const QByteArray tenantList = utf8(TDM1::tenantListQuery());
    const auto readHouseLists = [&] {
        capi.readAll(houseList);
        capi.readAll(billHouseList);
        capi.readAll(billsOfHouse);
    };

    // A house modified: its remark changed, then saved (UPDATE and log row,
    // both house lists reopened, the tenant page's house choices refilled).
    HousePage &houses = *form.TabSheet3;
    form.SetLVButton(1);
    dm.houseRegister().moveTo(dm.houseRegister().recordCount() / 2);
    const qint64 houseKey = dm.houseRegister().field(keyField).asInteger();
    int remarks = 0;
    const auto modifyHouse = [&] {
        app.processEvents();
        houses.DBGridEh2DblClick();
        houses.Edit23->setText(QStringLiteral("备注%1").arg(++remarks));
    };
    const Timings houseSaves = measure(runs, [&] { houses.BitBtn3Click(); }, modifyHouse, [&] {
        require(stored(SqlText(u"SELECT 备注 FROM 房屋资料 WHERE IDS=") << houseKey).toString()
                    == QStringLiteral("备注%1").arg(remarks),
                QStringLiteral("the house's remark was not saved"));
        require(dm.houseRegister().field(keyField).asInteger() == houseKey,
                QStringLiteral("the house list is not on the saved house"));
    });

    modifyHouse();
    houses.Panel10->tag = houseKey;
    const QByteArray houseUpdate = utf8(updateStatement(*houses.Panel10));
    const QByteArray houseUpdateLog = logRow(user, houses.Panel10->helpKeyword, QString::number(houseKey),
                                             QString::fromUtf8(houseUpdate), QStringLiteral("修改"));
    houses.BitBtn14Click();
    const Timings houseBaseline = measure(runs, [&] {
        capi.readAll("BEGIN IMMEDIATE");
        capi.readAll(houseUpdate);
        capi.readAll(houseUpdateLog);
        capi.readAll("COMMIT");
        readHouseLists();
    });
    printTimings("save a modified house (write, log, lists)", houseSaves, &houseBaseline);

    // A house added: address and deposit typed, then saved; the list lands
    // on the new house.
    const int housesBefore = stored(QStringLiteral("SELECT count(*) FROM 房屋资料")).toInt();
    int added = 0;
    const auto addHouse = [&](const QString &prefix) {
        houses.BitBtn1Click();
        houses.Edit22->setText(prefix + QString::number(++added));
        houses.Edit46->setText(QStringLiteral("1500"));
    };
    const Timings houseAdds = measure(runs, [&] { houses.BitBtn3Click(); }, [&] {
        app.processEvents();
        addHouse(QStringLiteral("新房"));
    }, [&] {
        require(stored(QStringLiteral("SELECT count(*) FROM 房屋资料")).toInt() == housesBefore + added,
                QStringLiteral("the added house was not saved"));
        require(dm.houseRegister().field(QStringLiteral("地址")).asString() == QStringLiteral("新房%1").arg(added),
                QStringLiteral("the house list is not on the house just added"));
    });

    // The baseline's own houses, one INSERT each.
    std::vector<QByteArray> inserts, insertLogs;
    added = 0;
    for (int i = 0; i <= runs; ++i) {
        addHouse(QStringLiteral("基准房"));
        inserts.push_back(utf8(insertStatement(*houses.Panel10)));
        insertLogs.push_back(logRow(user, houses.Panel10->helpKeyword, QString(), QString::fromUtf8(inserts.back()),
                                    QStringLiteral("插入")));
        houses.BitBtn14Click();
    }
    size_t insert = 0;
    const Timings addBaseline = measure(runs, [&] {
        capi.readAll("BEGIN IMMEDIATE");
        capi.readAll(inserts[insert]);
        capi.readAll(insertLogs[insert++]);
        capi.readAll("COMMIT");
        readHouseLists();
    });
    printTimings("save an added house (insert, log, lists)", houseAdds, &addBaseline);

    // A tenant moved between two houses and back, in turns: the newest
    // tenant, between his house and that of the newest tenant who rents
    // another. Each move goes to the house he does not rent now, as the
    // file says.
    TenantPage &tenants = *form.TabSheet2;
    form.SetLVButton(2);
    const qint64 tenantKey = stored(QStringLiteral("SELECT max(IDS) FROM 租户资料")).toLongLong();
    const QString tenantHouse = SqlText(u"SELECT 已租房号 FROM 租户资料 WHERE IDS=") << tenantKey;
    const QString houseA = stored(tenantHouse).toString();
    const QString houseB = stored(SqlText(u"SELECT 已租房号 FROM 租户资料 WHERE 已租房号<>") << sqlLiteral(houseA)
                                          << u" ORDER BY IDS DESC LIMIT 1").toString();
    const QString tenantTable = tenants.Panel8->helpKeyword;
    std::printf("tenant %lld moves between %s and %s\n", tenantKey, qPrintable(houseA), qPrintable(houseB));
    const auto otherHouse = [&] { return stored(tenantHouse).toString() == houseA ? houseB : houseA; };
    QString target;
    // The page loads the tenant as the file has him now: the C API's
    // moves below leave our list behind.
    const auto modifyTenant = [&] {
        target = otherHouse();
        ReopenLocate(keyField, dm.tenantRegister(), ReopenOnCurrent);
        dm.tenantRegister().locate(keyField, tenantKey);
        tenants.DBGridEh3DblClick();
        tenants.ComboBox3->setEditText(target);
    };
    // Every move, ours or the C API's, lands and leaves both houses'
    // current tenants as the register has them.
    const auto requireMoved = [&](const QString &to) {
        require(stored(tenantHouse).toString() == to, QStringLiteral("the tenant's house was not saved"));
        require(currentTenantsAgree(houseA) && currentTenantsAgree(houseB),
                QStringLiteral("the current tenants of the two houses disagree with the register"));
    };
    const Timings tenantSaves = measure(runs, [&] { tenants.BitBtn6Click(); }, [&] {
        app.processEvents();
        modifyTenant();
    }, [&] {
        requireMoved(target);
        require(dm.tenantRegister().field(keyField).asInteger() == tenantKey,
                QStringLiteral("the tenant list is not on the saved tenant"));
    });

    // The two UPDATEs of the tenant, one to each house, and their log rows.
    QByteArray moveTo[2], moveLog[2];
    modifyTenant();
    tenants.Panel8->tag = tenantKey;
    for (int i = 0; i < 2; ++i) {
        tenants.ComboBox3->setEditText(i == 0 ? houseA : houseB);
        moveTo[i] = utf8(updateStatement(*tenants.Panel8));
        moveLog[i] = logRow(user, tenantTable, QString::number(tenantKey), QString::fromUtf8(moveTo[i]),
                            QStringLiteral("修改"));
    }
    tenants.BitBtn21Click();
    // Where he is and where he goes, read before each move of the C API.
    QString from;
    const auto chooseMove = [&] {
        from = stored(tenantHouse).toString();
        target = otherHouse();
    };
    const auto moveThroughCApi = [&] {
        const int to = target == houseA ? 0 : 1;
        capi.readAll("BEGIN IMMEDIATE");
        capi.readAll(moveTo[to]);
        capi.readAll(moveLog[to]);
        for (const QString &house : {from, target})
            capi.readAll(setCurrentTenants(house, capi.texts(tenantsOfHouse(house), 1).join(QLatin1Char(','))));
        capi.readAll("COMMIT");
    };
    const Timings tenantBaseline = measure(runs, [&] {
        moveThroughCApi();
        capi.readAll(tenantList);
        readHouseLists();
    }, chooseMove, [&] { requireMoved(target); });
    printTimings("save a tenant moved to another house", tenantSaves, &tenantBaseline);

    // Where a save's time goes: the tenant's move written as the page
    // writes it, without the lists; each list a save reopens, beside the
    // C API reading the same statement; the lists of choices it refills.
    std::printf("parts of the saves:\n");
    modifyTenant();
    tenants.Panel8->tag = tenantKey;
    const Timings moves = measure(runs, [&] {
        dm.inOneTransaction([&] {
            UpdateFromPanel(*tenants.Panel8, dm);
            dm.UpdateFWZL_ZHName(tenantKey, from, target);
        });
    }, [&] {
        chooseMove();
        tenants.ComboBox3->setEditText(target);
    }, [&] { requireMoved(target); });
    tenants.BitBtn21Click();
    const Timings movesBaseline = measure(runs, moveThroughCApi, chooseMove, [&] { requireMoved(target); });
    printTimings("  write a move: tenant, log, current tenants", moves, &movesBaseline);
    printTimings("  reopen house list (ADOF)", compare(runs, [&] {
                     ReopenLocate(keyField, dm.houseRegister(), ReopenOnCurrent);
                 }, [&] { capi.readAll(houseList); }));
    printTimings("  reopen bill page's house list and bills", compare(runs, [&] {
                     ReopenLocate(keyField, dm.houseList(), ReopenOnCurrent);
                 }, [&] {
                     capi.readAll(billHouseList);
                     capi.readAll(billsOfHouse);
                 }));
    printTimings("  reopen tenant list (ADOZH)", compare(runs, [&] {
                     ReopenLocate(keyField, dm.tenantRegister(), ReopenOnCurrent);
                 }, [&] { capi.readAll(tenantList); }));
    printTimings("  refill house choices of the tenant page", measure(runs, [&] {
                     tenants.fillHouseChoices(dm.houseRegister());
                 }));
    printTimings("  refill tenant choices of the house page", measure(runs, [&] { houses.fillTenantChoices(); }));
    return benchStatus();
}
