/*
 * Rewrites the current-tenant text (目前租户) of a house from the tenant register. It opens the
 * module's ADODS10 list on the tenants whose 已租房号 equals the address, joins their 租户名称 values with
 * commas, and writes the result into the 房屋资料 row through ADOCmd1. No log row is written.
 */
#include "core/current_tenants.h"

#include "core/data_module.h"
#include "platform/db/sql_text.h"

#include <QStringList>

QString tenantsOfHouseQuery(const QString &house)
{
    return SqlText(u"SELECT IDS,租户名称 FROM 租户资料 WHERE (已租房号=") << sqlLiteral(house) << u")";
}

QString currentTenantsStatement(const QString &house, const QString &names)
{
    return SqlText(u"UPDATE 房屋资料 SET 目前租户=") << sqlLiteral(names) << u" WHERE (地址=" << sqlLiteral(house)
                                                     << u")";
}

void UpdateFWZL_ZHName(TDM1 &dm, int tenantKey, const QString &oldHouse, const QString &newHouse)
{
    // The nested call passes -1 and an empty old house, so it rewrites only the house that was
    // left and cannot call itself again.
    if (tenantKey > 0 && !oldHouse.isEmpty() && oldHouse != newHouse)
        UpdateFWZL_ZHName(dm, -1, QString(), oldHouse);
    if (newHouse.isEmpty())
        return;

    Dataset &tenants = dm.ADODS10;
    tenants.close();
    tenants.setCommandText(tenantsOfHouseQuery(newHouse));
    tenants.open();
    QStringList names;
    const int name = tenants.fieldIndex(QStringLiteral("租户名称"));
    for (int row = 0; row < tenants.recordCount(); ++row)
        names << tenants.fieldAt(row, name).asString();
    tenants.close();

    dm.ADOCmd1.setCommandText(currentTenantsStatement(newHouse, names.join(u',')));
    dm.ADOCmd1.execute();
}
