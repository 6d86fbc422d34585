// Saves new houses through the house panel, one after another, until it is
// killed, as a busy user would:   tv_write_burst <folder> <remark>
// Each house gets the remark, so the caller can tell the runs apart.

#include "binding/bound_panel.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QThread>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3)
        return 2;
    QDir::setCurrent(arguments.at(1));
    TDM1 dm;
    BoundPanel panel(QStringLiteral("房屋资料"));
    QLineEdit address, remark;
    panel.bind(&address, QStringLiteral("地址"), 3);
    panel.bind(&remark, QStringLiteral("备注"), 3);
    remark.setText(arguments.at(2));
    for (int n = 0;; ++n) {
        address.setText(QStringLiteral("连续保存") + QString::number(n));
        InsertFromPanel(panel, dm);
        // Room for the test to read between saves, as between a user's.
        QThread::msleep(2);
    }
}
