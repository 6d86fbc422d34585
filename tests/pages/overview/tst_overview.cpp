#include "core/data_module.h"
#include "core/rights.h"
#include "pages/overview/chart_output.h"
#include "pages/overview/figure_strip.h"
#include "pages/overview/overview_charts.h"
#include "pages/overview/overview_page.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/ui/skin.h"
#include "lists/file_opener.h"
#include "main_desk.h"
#include "message_script.h"
#include "pdf_words.h"
#include "small_disk.h"

#include <QtTest>

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

using provision::Bill;
using provision::House;
using provision::Tenant;

QDate day(int y, int m, int d)
{
    return QDate(y, m, d);
}

// A bill of the house for the period, with its total.
Bill billFor(qint64 number, const QString &address, const QDate &start, const QDate &end, double total)
{
    Bill b = SmallLandlord::bill(number, address, start);
    b.periodEnd = end.startOfDay();
    b.total = total;
    b.rent = total - 100;
    return b;
}

// Around the small landlord's 2011-04-15: a house paid up to each of the
// boundary days, one long overdue, contracts ending in 60 and 61 days, an
// empty house with bills beside the one without. The small landlord's
// B202 has two tenants and is paid up to 2011-03-31; A101 to 2011-04-30;
// C303 stands empty and was never billed.
void boundaries(TestDatabase &d)
{
    SmallLandlord::fill(d);
    const struct {
        const char *address;
        const char *tenant;
        const char *phone;
        QDate leaseEnd;
    } houses[] = {{"H1昨日", "孙一", "13800000001", day(2012, 1, 1)},
                  {"H2今日", "周二", "13800000002", day(2012, 1, 1)},
                  {"H3三十天", "吴三", "", day(2012, 1, 1)},
                  {"H4三十一天", "郑四", "", day(2012, 1, 1)},
                  {"H5久欠", "冯五", "", day(2012, 1, 1)},
                  {"H6空房", nullptr, nullptr, day(2011, 2, 28)},
                  {"H7合同六十", "陈六", "", day(2011, 6, 14)},
                  {"H8合同六一", "褚七", "", day(2011, 6, 15)}};
    for (const auto &h : houses) {
        const QString tenant = h.tenant ? QString::fromUtf8(h.tenant) : QString();
        d.add().add(House{QString::fromUtf8(h.address), tenant, day(2011, 1, 1), h.leaseEnd, 0, {}});
        if (h.tenant)
            d.add().add(Tenant{tenant, {}, {}, QString::fromUtf8(h.phone), {}, {}, QString::fromUtf8(h.address), {}});
    }
    d.db().execute(QStringLiteral("UPDATE 租户资料 SET 电话='020-1111' WHERE 租户名称='赵六'"));
    qint64 number = 100;
    const struct {
        const char *address;
        QDate start, end;
        double total;
    } bills[] = {{"H1昨日", day(2011, 3, 15), day(2011, 4, 14), 1000.07},
                 {"H2今日", day(2011, 3, 16), day(2011, 4, 15), 900},
                 {"H3三十天", day(2011, 4, 16), day(2011, 5, 15), 700},
                 {"H4三十一天", day(2011, 4, 17), day(2011, 5, 16), 700},
                 // November missing: a gap in the house's bills and in the months.
                 {"H5久欠", day(2010, 10, 1), day(2010, 10, 31), 450},
                 {"H5久欠", day(2010, 12, 1), day(2010, 12, 31), 500},
                 {"H5久欠", day(2011, 1, 1), day(2011, 1, 31), 333.33},
                 {"H6空房", day(2011, 2, 1), day(2011, 2, 28), 600},
                 {"H7合同六十", day(2011, 5, 1), day(2011, 6, 30), 1200},
                 {"H8合同六一", day(2011, 5, 1), day(2011, 6, 30), 1200}};
    for (const auto &b : bills) {
        Bill bill = billFor(++number, QString::fromUtf8(b.address), b.start, b.end, b.total);
        if (bill.address == QStringLiteral("H5久欠")) {
            const double base = 100 * double(number - 104);
            bill.electricity = {base, base + 50 + double(number - 105) * 10, 0.5, 100, 0.8, 0};
            bill.water = {10, 12.5, 3, 10, 4, 0};
        }
        d.add().add(bill);
    }
}

struct Overview : MainDesk {
    OverviewPage *page;
    explicit Overview(int rightsGiven = everyRight) : MainDesk(rightsGiven, boundaries), page(form->TabSheet6) {}

    // "打印..." on the tab on show, the preview printing to a PDF file.
    void printToPdf(const QString &pdf)
    {
        GridPrinter::setPreviewRunner([&](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            paint(&printer);
        });
        page->PrintButton->click();
        GridPrinter::setPreviewRunner({});
    }

    // The list's rows as "address|field|field..." in its order.
    static QStringList rows(Dataset &list, const QStringList &fields)
    {
        QStringList shown;
        for (int row = 0; row < list.snapshot().rowCount(); ++row) {
            QStringList values;
            for (const QString &field : fields)
                values << list.fieldAt(row, list.fieldIndex(field)).asString();
            shown << values.join(u'|');
        }
        return shown;
    }
};

} // namespace

class TstOverview : public QObject {
    Q_OBJECT
private slots:
    void listsAtTheBoundaries();
    void figures();
    void owedBeyondCentsIsNamed_data();
    void owedBeyondCentsIsNamed();
    void monthlyTotalsShowGapsAsZero();
    void consumptionFollowsTheBills();
    void pageShowsFiguresAndOpensAHousesChart();
    void listsPrintAndExportThroughTheWindow();
    void chartsPrintAndSaveAsPictures();
    void useChartWaitsForAHouseWithBills_data();
    void useChartWaitsForAHouseWithBills();
    void chartOnPaperReadsAsPrinted();
    void withoutTheRightToReports();
    void centsText_data();
    void centsText();
};

void TstOverview::listsAtTheBoundaries()
{
    Overview o;
    o.dm->openOverview();
    // Paid up to yesterday is one day overdue, today is not; a house never
    // billed stands last, without dates or estimate. B202's two tenants
    // give one row, with both names and the one telephone known.
    QCOMPARE(Overview::rows(o.dm->overdueList(), {"地址", "租户", "电话", "租金交至", "欠租天数", "合计金额", "估计欠款"}),
             QStringList({QStringLiteral("H5久欠|冯五||2011-01-31|74|333.33|999.99"),
                          QStringLiteral("B202|赵六,钱七|020-1111|2011-03-31|15|800|800"),
                          QStringLiteral("H1昨日|孙一|13800000001|2011-04-14|1|1000.07|1000.07")}));
    // Paid up to today and up to 30 days on are due soon, 31 days on not;
    // a contract ending in 60 days is, in 61 not.
    QCOMPARE(Overview::rows(o.dm->dueSoonList(), {"地址", "到期事项", "到期日期", "剩余天数"}),
             QStringList({QStringLiteral("H2今日|交租|2011-04-15|0"), QStringLiteral("A101|交租|2011-04-30|15"),
                          QStringLiteral("H3三十天|交租|2011-05-15|30"),
                          QStringLiteral("H7合同六十|合同结束|2011-06-14|60")}));
    QCOMPARE(Overview::rows(o.dm->vacantList(), {"地址", "空置自", "空置天数"}),
             QStringList({QStringLiteral("H6空房|2011-02-28|46"), QStringLiteral("C303||")}));
}

void TstOverview::figures()
{
    Overview o;
    const TDM1::OverviewFigures f = o.dm->openOverview();
    QCOMPARE(f.houses, 11);
    QCOMPARE(f.let, 9);
    QCOMPARE(f.vacant, 2);
    QCOMPARE(f.overdue, 3);
    // 999.99 + 800 + 1000.07, to the cent.
    QCOMPARE(f.owedCents.value_or(-1), 280006);
    // By the month a period starts: April's A101, H3, H4; March's A101,
    // B202, H1, H2.
    QCOMPARE(f.thisMonthCents, 220000);
    QCOMPARE(f.lastMonthCents, 350007);
}

// Totals no bill keeps to the cent (a file of an older version), whose
// estimates pass what cents count: the figure says so instead of a
// wrapped-round number.
void TstOverview::owedBeyondCentsIsNamed_data()
{
    QTest::addColumn<QString>("totals"); // set on the overdue houses' bills
    QTest::addColumn<QString>("houses");
    QTest::newRow("an estimate past 2^63 cents") << QStringLiteral("5e16") << QStringLiteral("'H5久欠'");
    QTest::newRow("estimates adding up past 2^63 cents")
        << QStringLiteral("2e16") << QStringLiteral("'H5久欠','B202','H1昨日'");
}

void TstOverview::owedBeyondCentsIsNamed()
{
    QFETCH(QString, totals);
    QFETCH(QString, houses);
    Overview o;
    o.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 合计金额=") + totals + QStringLiteral(" WHERE 住址 IN (")
                            + houses + QStringLiteral(")"));
    QVERIFY(!o.dm->openOverview().owedCents);
    MessageScript none;
    o.form->SetLVButton(5);
    QCOMPARE(none.texts.join(u'|'), QString());
    QCOMPARE(o.page->Figures->FigureOwed->text(), QStringLiteral("数值过大"));
    QCOMPARE(o.page->Figures->FigureOverdue->text(), QStringLiteral("3"));
}

void TstOverview::monthlyTotalsShowGapsAsZero()
{
    Overview o;
    const QList<TDM1::MonthTotal> months = o.dm->monthlyTotals(day(2011, 4, 15), 24);
    QCOMPARE(months.size(), 24);
    QCOMPARE(months.constFirst().month, day(2009, 5, 1));
    QCOMPARE(months.constLast().month, day(2011, 4, 1));
    const QList<qint64> tail = {45000, 0, 50000, 193333, 220000, 350007, 220000};
    for (int i = 0; i < tail.size(); ++i)
        QCOMPARE(months[months.size() - tail.size() + i].cents, tail[i]);
    QCOMPARE(months[0].cents, 0);

    std::unique_ptr<QChart> chart(overviewChart::monthlyTotals(months));
    auto *bars = qobject_cast<QBarSeries *>(chart->series().value(0));
    QVERIFY(bars);
    const QBarSet *set = bars->barSets().value(0);
    QCOMPARE(set->count(), 24);
    QCOMPARE(set->at(18), 0.0);      // 2010-11, the gap
    QCOMPARE(set->at(17), 450.0);    // 2010-10
    QCOMPARE(set->at(22), 3500.07);  // 2011-03
}

void TstOverview::consumptionFollowsTheBills()
{
    Overview o;
    const QList<TDM1::BillUse> uses = o.dm->consumptionOf(QStringLiteral("H5久欠"));
    QCOMPARE(uses.size(), 3);
    std::unique_ptr<QChart> chart(overviewChart::consumption(QStringLiteral("H5久欠"), uses));
    QCOMPARE(chart->series().size(), 3);
    auto *electricity = qobject_cast<QLineSeries *>(chart->series().at(0));
    auto *water = qobject_cast<QLineSeries *>(chart->series().at(1));
    QVERIFY(electricity && water);
    // One point per bill at its period's start: November, without a bill,
    // has no point, so the line steps over it.
    const QList<QDate> starts = {day(2010, 10, 1), day(2010, 12, 1), day(2011, 1, 1)};
    const QList<double> used = {50, 60, 70};
    QCOMPARE(electricity->count(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(electricity->at(i).x())).date(), starts[i]);
        QCOMPARE(electricity->at(i).y(), used[i]);
        QCOMPARE(water->at(i).y(), 2.5);
    }
    // A house without bills gives empty lines, not an error.
    std::unique_ptr<QChart> none(overviewChart::consumption(QStringLiteral("C303"), o.dm->consumptionOf(QStringLiteral("C303"))));
    QCOMPARE(qobject_cast<QLineSeries *>(none->series().at(0))->count(), 0);
}

void TstOverview::pageShowsFiguresAndOpensAHousesChart()
{
    Overview o;
    o.form->SetLVButton(5);
    QCOMPARE(o.form->PageControl1->currentWidget(), o.page);
    QCOMPARE(o.page->Figures->FigureOverdue->text(), QStringLiteral("3"));
    QCOMPARE(o.page->Figures->FigureOwed->text(), QStringLiteral("2800.06"));
    QCOMPARE(o.page->Figures->FigureThisMonth->text(), QStringLiteral("2200.00"));
    QCOMPARE(o.page->Figures->FigureLastMonth->text(), QStringLiteral("上月 3500.07（-37.1%）"));
    QCOMPARE(o.page->MonthChart->chart()->series().size(), 1);

    // A double-click on the long overdue house opens its consumption.
    QVERIFY(o.dm->overdueList().locate(QStringLiteral("地址"), QStringLiteral("H5久欠")));
    emit o.page->OverdueGrid->rowActivated();
    QCOMPARE(o.page->Tabs->currentIndex(), int(OverviewPage::UseTab));
    QCOMPARE(o.page->ChartHouse->currentText(), QStringLiteral("H5久欠"));
    QCOMPARE(qobject_cast<QLineSeries *>(o.page->UseChart->chart()->series().at(0))->count(), 3);
    // Export is for lists, a picture for charts.
    QVERIFY(!o.page->ExportButton->isEnabled());
    QVERIFY(o.page->PictureButton->isEnabled());
    o.page->Tabs->setCurrentIndex(OverviewPage::VacantTab);
    QVERIFY(o.page->ExportButton->isEnabled());
    QVERIFY(!o.page->PictureButton->isEnabled());
}

void TstOverview::listsPrintAndExportThroughTheWindow()
{
    Overview o;
    o.form->SetLVButton(5);
    QStringList printed;
    GridPrinter::setPreviewRunner([&](QPrinter &, const std::function<void(QPrinter *)> &) { printed << QStringLiteral("x"); });
    const int before = o.logs();
    o.page->Tabs->setCurrentIndex(OverviewPage::OverdueTab);
    o.page->PrintButton->click();
    GridPrinter::setPreviewRunner({});
    QCOMPARE(printed.size(), 1);
    QCOMPARE(o.logs(), before + 1);
    QCOMPARE(o.stored(QStringLiteral("SELECT Log_table || '/' || Log_type FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("欠租清单/预览/打印"));

    const QString file = o.database.folder() + QStringLiteral("/欠租.xls");
    QStringList asked;
    setSaveFileChooser([&](QWidget *, const QString &name) {
        asked << name;
        return file;
    });
    setFileOpener([](const QString &) {});
    o.page->Tabs->setCurrentIndex(OverviewPage::DueSoonTab);
    {
        MessageScript quiet;
        o.page->ExportButton->click();
    }
    setSaveFileChooser({});
    setFileOpener({});
    QCOMPARE(asked, QStringList{QStringLiteral("即将到期清单")});
    QVERIFY(QFileInfo(file).size() > 0);
    QCOMPARE(o.stored(QStringLiteral("SELECT Log_table || '/' || Log_type FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("即将到期清单/导出xls"));
}

void TstOverview::chartsPrintAndSaveAsPictures()
{
    Overview o;
    o.form->SetLVButton(5);
    o.page->resize(976, 485);
    o.page->Tabs->setCurrentIndex(OverviewPage::MonthTab);
    const QString pdf = o.database.folder() + QStringLiteral("/chart.pdf");
    o.printToPdf(pdf);
    QVERIFY(QFileInfo(pdf).size() > 1000);
    QCOMPARE(o.stored(QStringLiteral("SELECT Log_table || '/' || Log_type FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("每月开单合计/预览/打印"));

    const QString png = o.database.folder() + QStringLiteral("/chart.png");
    QString suggested;
    chartOutput::setPictureFileChooser([&](QWidget *, const QString &name) {
        suggested = name;
        return png;
    });
    o.page->showUseOf(QStringLiteral("H5久欠"));
    o.page->Tabs->setCurrentIndex(OverviewPage::UseTab);
    o.page->PictureButton->click();
    QCOMPARE(suggested, QStringLiteral("H5久欠 用量.png"));
    QVERIFY(!QImage(png).isNull());
    QCOMPARE(o.stored(QStringLiteral("SELECT Log_table || '/' || Log_type FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("H5久欠 用量/导出图片"));

    // A file that cannot be written is named, with the reason; given up,
    // nothing happens and nothing is logged.
    const QString nowhere = o.database.folder() + QStringLiteral("/没有这个文件夹/chart.png");
    chartOutput::setPictureFileChooser([&](QWidget *, const QString &) { return nowhere; });
    {
        MessageScript messages;
        o.page->PictureButton->click();
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY(messages.texts.constFirst().contains(nowhere));
        QVERIFY2(messages.texts.constFirst().contains(QStringLiteral("文件或文件夹不存在")),
                 qPrintable(messages.texts.constFirst()));
    }
    const int before = o.logs();
    chartOutput::setPictureFileChooser([](QWidget *, const QString &) { return QString(); });
    o.page->PictureButton->click();
    QCOMPARE(o.logs(), before);

    // A full disk is told as such, and leaves no picture cut short.
    SmallDisk disk(SmallDisk::Kind::Full);
    if (!disk.isMounted()) {
        chartOutput::setPictureFileChooser({});
        QSKIP(SmallDisk::notAllowed);
    }
    const QString onFullDisk = disk.filePath(QStringLiteral("chart.png"));
    chartOutput::setPictureFileChooser([&](QWidget *, const QString &) { return onFullDisk; });
    {
        MessageScript messages;
        o.page->PictureButton->click();
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.constFirst().contains(onFullDisk)
                     && messages.texts.constFirst().contains(QStringLiteral("磁盘已满")),
                 qPrintable(messages.texts.constFirst()));
    }
    chartOutput::setPictureFileChooser({});
    QVERIFY(!QFileInfo::exists(onFullDisk));
}

void TstOverview::useChartWaitsForAHouseWithBills_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<QString>("hint"); // empty: the chart is on show
    QTest::newRow("no house chosen") << "" << "请在上面的“房屋”中选择一所房屋";
    QTest::newRow("a house never billed") << "C303" << "“C303”还没有单据，没有用量可显示。";
    QTest::newRow("a house with bills") << "H5久欠" << "";
}

// Without a house, or with one never billed, the tab says what to do
// instead of an empty chart of 1970, and there is nothing to print or
// save until a house with bills is chosen.
void TstOverview::useChartWaitsForAHouseWithBills()
{
    QFETCH(QString, house);
    QFETCH(QString, hint);
    Overview o;
    o.form->SetLVButton(5);
    o.page->Tabs->setCurrentIndex(OverviewPage::UseTab);
    QVERIFY(o.page->UseHint->isVisibleTo(o.page));
    QVERIFY(!o.page->PrintButton->isEnabled());
    QVERIFY(!o.page->PictureButton->isEnabled());
    o.page->showUseOf(house);
    QCOMPARE(o.page->UseHint->isVisibleTo(o.page), !hint.isEmpty());
    QCOMPARE(o.page->UseChart->isVisibleTo(o.page), hint.isEmpty());
    QVERIFY2(o.page->UseHint->text().contains(hint), qPrintable(o.page->UseHint->text()));
    QCOMPARE(o.page->PrintButton->isEnabled(), hint.isEmpty());
    QCOMPARE(o.page->PictureButton->isEnabled(), hint.isEmpty());
    // The other tabs print as ever.
    o.page->Tabs->setCurrentIndex(OverviewPage::MonthTab);
    QVERIFY(o.page->PrintButton->isEnabled());
    o.page->Tabs->setCurrentIndex(OverviewPage::OverdueTab);
    QVERIFY(o.page->PrintButton->isEnabled());
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) {
        o.page->Tabs->setCurrentIndex(OverviewPage::UseTab);
        o.page->resize(976, 485);
        o.page->grab().save(qEnvironmentVariable("SCREENSHOT_DIR") + QStringLiteral("/use-chart-") + QString(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
    }
}

// The chart on paper is in the font of every print: its words read back
// from the PDF as printed, not as look-alike radicals (用 as ⽤, 月 as ⽉).
void TstOverview::chartOnPaperReadsAsPrinted()
{
    if (!hasPdfToText())
        QSKIP("needs pdftotext (poppler-utils)");
    Overview o;
    // Printed from the page on show, as the landlord does.
    o.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(o.form.get()));
    o.form->SetLVButton(5);
    o.page->showUseOf(QStringLiteral("H5久欠"));
    o.page->Tabs->setCurrentIndex(OverviewPage::UseTab);
    const QString pdf = o.database.folder() + QStringLiteral("/use.pdf");
    o.printToPdf(pdf);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        QFile::copy(pdf, qEnvironmentVariable("SCREENSHOT_DIR") + QStringLiteral("/use-chart.pdf"));
    QString text;
    for (const PdfWord &word : pdfWords(pdf))
        text += word.text;
    for (const QString &printed : {QStringLiteral("H5久欠用量"), QStringLiteral("用量"), QStringLiteral("12月"),
                                   QStringLiteral("电（度）"), QStringLiteral("水（吨）")})
        QVERIFY2(text.contains(printed), qPrintable(printed + QStringLiteral(" not in ") + text));
    for (const QChar c : text)
        QVERIFY2(c.unicode() < 0x2F00 || c.unicode() > 0x2FDF, qPrintable(text));
    // The screen keeps its own font.
    QCOMPARE(o.page->UseChart->chart()->titleFont().family(), skin::font(14, true).family());
}

void TstOverview::withoutTheRightToReports()
{
    Overview o(rights::Login | rights::AddBill);
    // Not offered in the strip: the slot of page 5 is empty.
    QVERIFY(!o.form->PageVisible[5]);
    o.form->FormMouseDown(Qt::LeftButton, QPoint(700, 60));
    QCOMPARE(o.form->CurPage, 0);
    // And the page itself reads nothing for him.
    MessageScript messages;
    o.page->refresh();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("您没有【查询报表】的权限！")});
    QVERIFY(!o.dm->overdueList().isOpen());
    QVERIFY(o.page->Figures->FigureOwed->text().isEmpty());
}

void TstOverview::centsText_data()
{
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("0.00");
    QTest::newRow("cents only") << qint64(5) << QStringLiteral("0.05");
    QTest::newRow("yuan and cents") << qint64(280006) << QStringLiteral("2800.06");
    QTest::newRow("negative below a yuan") << qint64(-7) << QStringLiteral("-0.07");
    QTest::newRow("negative") << qint64(-123456) << QStringLiteral("-1234.56");
}

void TstOverview::centsText()
{
    QFETCH(qint64, cents);
    QFETCH(QString, text);
    QCOMPARE(::centsText(cents), text);
}

QTEST_MAIN(TstOverview)
#include "tst_overview.moc"
