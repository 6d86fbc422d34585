#include "main_desk.h"
#include "pages/bill/bill_page.h"
#include "platform/grid/data_grid.h"

#include <QtTest>

#include <QHeaderView>
#include <QScrollBar>
#include <QStackedWidget>

namespace {

// The smallest type a narrow title is drawn in, its margins and the room
// the sort marker takes beside it: a title that does not fit then is cut.
constexpr int smallestTitlePixels = 8, titleMargins = 6, markerRoom = 12;

// The small landlord with enough houses to scroll the bill page's list.
void manyHouses(TestDatabase &d)
{
    SmallLandlord::fill(d);
    for (int i = 0; i < 40; ++i)
        d.add().add(provision::House{QStringLiteral("F") + QString::number(600 + i), QStringLiteral("租户"),
                                     QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
}

} // namespace

class TstShownWhole : public QObject {
    Q_OBJECT
private slots:
    void listTitles_data()
    {
        QTest::addColumn<int>("page");
        const char *pages[] = {"单据打印", "房屋管理", "租户管理", "收银管理", "单据格式", "概况"};
        for (int page = 0; page < TMFormX12::pageCount; ++page)
            QTest::newRow(pages[page]) << page;
    }
    // Every title of a list on the pages stands whole, also beside the
    // marker of a sorted column.
    void listTitles()
    {
        QFETCH(int, page);
        MainDesk desk;
        desk.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
        desk.form->SetLVButton(page);
        const QList<DataGrid *> grids = desk.form->PageControl1->widget(page)->findChildren<DataGrid *>();
        for (DataGrid *grid : grids) {
            QHeaderView *titles = grid->horizontalHeader();
            QFont smallest = titles->font();
            smallest.setPixelSize(smallestTitlePixels);
            const QFontMetrics metrics(smallest);
            for (int c = 0; c < titles->count(); ++c) {
                const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                const int needed = metrics.horizontalAdvance(title) + titleMargins + markerRoom;
                QVERIFY2(needed <= grid->columnWidth(c),
                         qPrintable(grid->objectName() + QStringLiteral(" “") + title + QStringLiteral("” needs ")
                                    + QString::number(needed) + QStringLiteral(", has ") + QString::number(grid->columnWidth(c))));
            }
        }
    }

    // The bill page's house list shows the address, whether paid this
    // month and the date paid up to beside its scroll bar, not under it.
    void houseListBesideItsScrollBar()
    {
        MainDesk desk(everyRight, manyHouses);
        desk.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
        DataGrid *houses = desk.form->TabSheet1->DBGridEh5;
        QVERIFY(houses->verticalScrollBar()->isVisible());
        const int paidUpTo = 2;
        QCOMPARE(houses->model()->headerData(paidUpTo, Qt::Horizontal).toString(), QStringLiteral("租金交至"));
        QVERIFY2(houses->columnViewportPosition(paidUpTo) + houses->columnWidth(paidUpTo) <= houses->viewport()->width(),
                 qPrintable(QString::number(houses->columnViewportPosition(paidUpTo) + houses->columnWidth(paidUpTo))
                            + QStringLiteral(" > ") + QString::number(houses->viewport()->width())));
    }
};

QTEST_MAIN(TstShownWhole)
#include "tst_shown_whole.moc"
