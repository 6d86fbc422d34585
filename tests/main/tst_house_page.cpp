#include "main/house_page.h"
#include "binding/bound_panel.h"
#include "main/bill_page.h"
#include "main/tenant_page.h"
#include "message_script.h"
#include "platform/grid/data_grid.h"
#include "register_desk.h"

#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

class TstHousePage : public QObject {
    Q_OBJECT
private slots:
    void silverWhileEditing();
};

void TstHousePage::silverWhileEditing()
{
    RegisterDesk desk;
    HousePage *page = desk.form->TabSheet3;
    desk.form->show();
    desk.form->SetLVButton(1);
    QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
    page->BitBtn1->click();
    DataGrid *list = page->DBGridEh2;
    const QImage image = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(2, 7));
    qDebug() << image.pixelColor(cell.center()) << list->isEnabled() << list->backgroundColor();
    list->setEnabled(true);
    qDebug() << list->viewport()->grab().toImage().pixelColor(cell.center()) << list->viewport()->palette().color(QPalette::Disabled, QPalette::Base)<< list->viewport()->autoFillBackground();
    list->setEnabled(false);
    qDebug() << list->viewport()->palette().color(QPalette::Disabled, QPalette::Base) << list->palette().color(QPalette::Disabled, QPalette::Base) << list->viewport()->palette().color(QPalette::Active, QPalette::Base);
}

QTEST_MAIN(TstHousePage)
#include "tst_house_page.moc"
