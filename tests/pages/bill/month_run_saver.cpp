// Saves one month run of every let house whose rent falls due within a
// year, as 保存全部 does, for a test to kill at any moment:
//   tv_month_run_saver <file>
// Exits 0 once the run is stored.

#include "core/data_module.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    TDM1 dm(app.arguments().at(1));
    const Rows houses = dm.monthRunHouses(365);
    QList<TDM1::NewBill> bills;
    for (int i = 0; i < houses.count(); ++i) {
        const QString address = houses.field(i, QStringLiteral("地址")).asString();
        if (!address.startsWith(u'K'))
            continue;
        RowValues row;
        row.add(QStringLiteral("住址"), sqlLiteral(address));
        row.add(QStringLiteral("租金日期"), sqlLiteral(QStringLiteral("2011-05-01")));
        row.add(QStringLiteral("至租金日期"), sqlLiteral(QStringLiteral("2011-05-31")));
        row.add(QStringLiteral("房租"), sqlLiteral(QStringLiteral("500")));
        row.add(QStringLiteral("单号"), sqlLiteral(QString()));
        bills.append({address, row,
                      TDM1::newBillBasis(houses.field(i, QStringLiteral("房屋IDS")).asInteger(), address, houses, i)});
    }
    try {
        dm.saveNewBills(bills);
    } catch (const DbError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
