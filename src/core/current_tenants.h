#pragma once
#include <QString>

class TDM1;

// Rewrites the current-tenant text (目前租户) of a house from the tenant
// register: the names of every tenant who rents it, joined by ",". With a
// tenant key above 0 and an old house other than the new one, the old
// house (the one the tenant left) is rewritten first. An empty new house
// rewrites nothing more. No log row is written; a refusal of the engine
// throws DbError to the caller.
void UpdateFWZL_ZHName(TDM1 &dm, int tenantKey, const QString &oldHouse, const QString &newHouse);

// Its two statements: who rents a house, and the house's text rewritten
// with their names.
QString tenantsOfHouseQuery(const QString &house);
QString currentTenantsStatement(const QString &house, const QString &names);
