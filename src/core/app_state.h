#pragma once
#include <QString>
#include <QtGlobal>

// What the pages share: the logged-in user and the key of the record each
// page acts on (-1 while a new record is being added, 0 when idle). The main
// window owns it; the data module keeps the keys current and writes the
// user's name into the log.
struct AppState {
    QString LoginName;
    int UserRights = 0;
    qint64 BillIDS = 0;
    qint64 HouseKey = 0;
    qint64 TenantKey = 0;
    qint64 PayeeKey = 0;
};
