// Times the report engine on receipts of real bills from an existing
// Data.dx: 50 receipts of about 40 texts each, three to an A4 page.
//   QT_QPA_PLATFORM=offscreen bench_report [folder]
// Each figure is the median of repeated runs after one warm-up run. With a
// second argument, the receipts are also left there as receipts.pdf, and
// the preview showing them as preview.png.

#include "bench_support.h"
#include "core/data_module.h"
#include "platform/dataset/dataset.h"
#include "platform/db/connection.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using report::Band;
using report::ReportObject;

// Builds one text object for the receipt: the given name, box and text, a fixed 9-point font and a
// frame of width 0.2 on all four sides. A caller that wants something else, such as the heading,
// changes the returned object afterwards.
ReportObject cell(const QString &name, double x, double y, double w, double h, const QString &text,
                  const QString &format = QString(), Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    ReportObject o;
    o.name = name;
    o.geometry = QRectF(x, y, w, h);
    o.text = text;
    o.displayFormat = format;
    o.alignment = align;
    o.fontSize = 9;
    o.frame = {true, true, true, true, 0.2};
    return o;
}

// Turns a column name into the engine's field reference, e.g. field("住址") gives [DB1."住址"]. DB1
// must match the data link set on the band and the dataset registered with the engine in main.
QString field(const char *name)
{
    return QStringLiteral("[DB1.\"") + QString::fromUtf8(name) + QStringLiteral("\"]");
}

// A receipt of one bill, 90 mm high: heading, the meters in a table, the
// fees, the total and the people.
report::ReportTemplate receipt()
{
    // Objects are collected in drawing order and then copied into the band; n numbers their names,
    // so the first object added is Memo1, the second Memo2, and so on.
    std::vector<ReportObject> o;
    int n = 0;
    auto add = [&](double x, double y, double w, double h, const QString &text, const QString &format = QString(),
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        o.push_back(cell(QStringLiteral("Memo%1").arg(++n), x, y, w, h, text, format, align));
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The heading is added with the defaults and then changed through o.back(): a larger bold
    // font, and a 0.5 frame on the fourth side only.
    add(0, 0, 190, 10, QStringLiteral("房 租 收 据"), {}, Qt::AlignCenter);
    o.back().fontSize = 16;
    o.back().bold = true;
    o.back().frame = {false, false, false, true, 0.5};
    add(0, 12, 60, 6, QStringLiteral("单号：") + field("单号"), QStringLiteral("000000"));
    add(60, 12, 130, 6, QStringLiteral("住址：") + field("住址"));
    add(0, 18, 60, 6, QStringLiteral("租户：") + field("租户姓名"));
    add(60, 18, 130, 6, QStringLiteral("租期：") + field("租金日期") + QStringLiteral(" 至 ") + field("至租金日期"),
        QStringLiteral("yyyy-MM-dd"));
    const char *heads[] = {"项目", "上月读数", "本月读数", "实用", "单价", "金额"};
    // Six equal columns 31.66 wide, where column c starts at c × 31.66. The last one starts at
    // 158.3, so the rows below give it 31.7 to end exactly at 190.
    for (int c = 0; c < 6; ++c)
        add(c * 31.66, 26, 31.66, 6, QString::fromUtf8(heads[c]), {}, Qt::AlignCenter);
    struct Meter { const char *name, *last, *now, *used, *price, *amount; };
    const Meter meters[] = {
        {"水费", "水费上月读数", "水费本月读数", "水费实用", "水费单价", "水费金额"},
        {"电费", "电费上月读数", "电费本月读数", "电费实用", "电费单价", "电费金额"},
        {"燃气费", "燃气上月读数", "燃气本月读数", "燃气本月读数", "燃气单价", "燃气金额"},
    };
    // The three meter rows sit under the header row at y = 26, at y = 32, 38 and 44, each 6 high.
    for (int r = 0; r < 3; ++r) {
        const double y = 32 + r * 6;
        const Meter &m = meters[r];
        add(0, y, 31.66, 6, QString::fromUtf8(m.name), {}, Qt::AlignCenter);
        add(31.66, y, 31.66, 6, field(m.last), QStringLiteral("0.##"), right);
        add(63.32, y, 31.66, 6, field(m.now), QStringLiteral("0.##"), right);
        add(94.98, y, 31.66, 6, field(m.used), QStringLiteral("0.##"), right);
        add(126.64, y, 31.66, 6, field(m.price), QStringLiteral("0.00"), right);
        add(158.3, y, 31.7, 6, field(m.amount), QStringLiteral("#,##0.00"), right);
    }
    const char *fees[] = {"房租", "管理费", "卫生费", "网费", "电视费", "其他费用"};
    for (int f = 0; f < 6; ++f) {
        // The six fees are laid out as two rows of three pairs. For example, f = 4 gives x = 1 ×
        // 63.33 and y = 52 + 1 × 6 = 58. Each pair is a 25-wide label and a 38.33-wide value,
        // 63.33 in all.
        const double x = (f % 3) * 63.33, y = 52 + (f / 3) * 6;
        add(x, y, 25, 6, QString::fromUtf8(fees[f]), {}, Qt::AlignCenter);
        add(x + 25, y, 38.33, 6, field(fees[f]), QStringLiteral("#,##0.00"), right);
    }
    add(0, 66, 25, 7, QStringLiteral("合计"), {}, Qt::AlignCenter);
    add(25, 66, 45, 7, field("合计金额"), QStringLiteral("#,##0.00"), right);
    o.back().bold = true;
    add(70, 66, 120, 7, QStringLiteral("大写：") + field("合计大写"));
    add(0, 75, 63, 6, QStringLiteral("开票人：") + field("开票人"));
    add(63, 75, 63, 6, QStringLiteral("收款人：") + field("收款人"));
    add(126, 75, 64, 6, QStringLiteral("开票日期：") + field("添加日期"), QStringLiteral("yyyy-MM-dd"));
    // The remark is the only text set to wrap, so a long note stays inside its 190-wide box and
    // does not widen it.
    add(0, 81, 190, 6, QStringLiteral("备注：") + field("备注"));
    o.back().fit = report::TextFit::Wrap;

    // A zero-height line at y = 89 inside the 92-high band leaves a separating line near the foot
    // of every receipt.
    ReportObject cut;
    cut.kind = ReportObject::Kind::Line;
    cut.name = QStringLiteral("Cut");
    cut.geometry = QRectF(0, 89, 190, 0);
    cut.lineWidth = 0.1;
    o.push_back(cut);

    // A master-data band linked to DB1 is laid out once for each record of that dataset, so each
    // bill becomes one 92-high receipt.
    Band master;
    master.kind = Band::Kind::MasterData;
    master.name = QStringLiteral("MasterData1");
    master.height = 92;
    master.dataLink = QStringLiteral("DB1");
    master.objects = o;
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    page.bands = {master};
    report::ReportTemplate t;
    t.pages = {page};
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    // The preview and the painting need a full QApplication, not only a core one.
    QApplication app(argc, argv);
    // The first argument becomes the working folder, so the relative name Data.dx is opened there.
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    scaleFromFile();

    Connection db(QStringLiteral("Data.dx"), QByteArray(TDM1::databaseKey));
    QueryDataset bills(QStringLiteral("ADOZJ1"));
    bills.setConnection(&db);
    // LIMIT 50 gives the 50 receipts. The two AS columns compute the used amounts as this month's
    // reading minus last month's, and the template reads them by those names.
    bills.setCommandText(QStringLiteral(
        "SELECT IDS, SRNUM, 备注, 单号, 电费本月读数, 电费单价, 电费上月读数, 电视费, 房租, 管理费, 合计金额, 合计大写,"
        " 开票人, 其他费用, 身份证号, 收款人, 水费本月读数, 水费单价, 水费上月读数, 添加日期, 网费, 卫生费, 至租金日期,"
        " 住址, 租户姓名, 租金日期, (电费本月读数-电费上月读数) AS 电费实用, (水费本月读数-水费上月读数) AS 水费实用,"
        " 水费限制, 电费限制, 水费超出单价, 电费超出单价, 水费金额, 电费金额, 燃气上月读数, 燃气本月读数, 燃气单价,"
        " 燃气金额, 燃气限制, 燃气超出单价 FROM 单据明细 LIMIT 50"));
    bills.open();

    ReportEngine engine;
    engine.layout() = receipt();
    // The name registered here must be the DB1 used by field() and by the band's dataLink.
    engine.setDataLink(QStringLiteral("DB1"), &bills);
    // Only text objects are counted, so the cut line is left out; each bool that is true adds 1.
    size_t texts = 0;
    for (const ReportObject &object : engine.findBand(QStringLiteral("MasterData1"))->objects)
        texts += object.kind == ReportObject::Kind::Text;
    std::printf("%d receipts of %zu texts each\n", bills.recordCount(), texts);

    // 21 timed prepares after the warm-up. Each run lays out all the bills again.
    printTimings("prepare 50 receipts", measure(21, [&] { engine.prepare(); }));
    std::printf("%d pages\n", engine.pageCount());

    QTemporaryDir dir;
    // With a second argument the PDF is kept in that folder. Otherwise it goes into a temporary
    // folder that is removed when dir goes out of scope.
    const QString pdf = argc > 2 ? QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("receipts.pdf"))
                                 : dir.filePath(QStringLiteral("receipts.pdf"));
    printTimings("export them to PDF", measure(7, [&] {
               // A non-empty problem throws through require, so the measure is reported as failed
               // instead of timing a broken export.
               const QString problem = engine.exportPdf(pdf);
               require(problem.isEmpty(), problem);
           }));
    // The size is in bytes, divided by 1024 in whole numbers.
    std::printf("PDF of %lld KB\n", QFileInfo(pdf).size() / 1024);

    // One page as the preview draws it at real size on a 96 dpi screen.
    QImage image(int(210 * 96 / 25.4), int(297 * 96 / 25.4), QImage::Format_ARGB32_Premultiplied);
    // The scale is 96 / 25.4 ≈ 3.78 pixels per mm, matching the image size (210 mm gives 793 px).
    // The fill before each run makes every paint start from the same white image.
    printTimings("paint one page at 100% (preview)", measure(21, [&] {
               image.fill(Qt::white);
               QPainter painter(&image);
               report::paintPage(painter, engine.prepared().pages.front(), 96 / 25.4);
           }));

    // The preview is only shown and saved when an output folder was given. processEvents lets the
    // window show and lay itself out before grab() captures it.
    if (argc > 2) {
        ReportPreview preview;
        preview.resize(1000, 760);
        engine.setPreview(&preview);
        preview.show();
        QApplication::processEvents();
        preview.setCurrentPage(1);
        preview.grab().save(QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("preview.png")));
    }
    // The exit status comes from benchStatus rather than a fixed 0.
    return benchStatus();
}
