#pragma once
#include "core/data_module.h"
#include "window/main_form.h"
#include "platform/db/sql_text.h"
#include "core/rights.h"
#include "test_database.h"

#include <QDir>
#include <QTimer>

#include <functional>
#include <memory>

constexpr int everyRight = rights::Login | rights::AddBill | rights::ModifyBill | rights::DeleteBill
                           | rights::ManageMasterData | rights::Reports;

// The main window on a real database at a fixed moment, logged in as 张三
// with the given rights (or ready to, for a test that prepares the folder
// first), its lists open and its panels locked.
struct MainDesk {
    FixedClock clock{SmallLandlord::now()};
    TestDatabase database;
    std::unique_ptr<TDM1> dm;
    std::unique_ptr<TMFormX12> form;

    explicit MainDesk(int userRights = everyRight,
                      const std::function<void(TestDatabase &)> &fill = SmallLandlord::fill, bool loggedIn = true)
    {
        fill(database);
        QDir::setCurrent(database.folder());
        dm = std::make_unique<TDM1>(database.path());
        form = std::make_unique<TMFormX12>(*dm);
        form->Timer2->stop();
        form->state().LoginName = QStringLiteral("张三");
        form->state().UserRights = userRights;
        if (loggedIn)
            logIn();
    }

    void logIn() { form->EnterSession(); }
    // Logs in with other rights than those the desk was made with.
    void logIn(int userRights)
    {
        state().UserRights = userRights;
        logIn();
    }

    AppState &state() { return form->state(); }
    QString stored(const QString &sql) { return database.value(sql).toString(); }
    int count(const QString &table) { return database.count(table); }
    int logs() { return database.count(QStringLiteral("LOGS")); }
    // The current tenants of a house as stored.
    QString currentTenants(const QString &address)
    {
        return stored(SqlText(u"SELECT 目前租户 FROM 房屋资料 WHERE 地址=") << sqlLiteral(address));
    }
};
