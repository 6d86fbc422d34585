// Times the report designer: opening on the shipped receipt, one object
// dragged among 500 (the repaint of a frame), and save and reload of a
// template of 500 objects. No statement runs here, so there is no C API
// figure beside these.
//   QT_QPA_PLATFORM=offscreen bench_designer
// Each figure is the median of repeated runs after one warm-up run.

#include "bench_support.h"
#include "platform/report/designer/design_items.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/design_view.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/report_engine.h"
#include "platform/dataset/dataset.h"
#include "platform/report/template_xml.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

report::ReportTemplate shippedReceipt()
{
    QFile file(QStringLiteral(ASSETS_DIR "/收据.fr3"));
    file.open(QIODevice::ReadOnly);
    QString problem;
    return *report::readTemplate(file.readAll(), &problem);
}

// 500 framed texts in a grid on five bands, as a busy sheet of receipts.
report::ReportTemplate fiveHundredObjects()
{
    report::ReportTemplate layout;
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    int n = 0;
    for (int b = 0; b < 5; ++b) {
        report::Band band;
        band.kind = report::Band::Kind::MasterData;
        band.name = QStringLiteral("MasterData%1").arg(b + 1);
        band.height = 55;
        band.dataLink = QStringLiteral("DB1");
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column) {
                report::ReportObject o;
                o.name = QStringLiteral("Memo%1").arg(++n);
                o.geometry = QRectF(column * 19, row * 5.5, 19, 5.5);
                o.text = QStringLiteral("[DB1.\"电费金额\"]");
                o.fontSize = 8;
                o.frame = {true, true, true, true, 0.2};
                band.objects.push_back(o);
            }
        page.bands.push_back(band);
    }
    layout.pages.push_back(page);
    return layout;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    constexpr int runs = 15;

    // A template names its data links; the engine must know them to load it.
    QueryDataset rows(QStringLiteral("DB1"));
    ReportEngine receipt;
    receipt.layout() = shippedReceipt();
    printTimings("designer opened on the receipt", measure(runs, [&] {
        ReportDesigner designer(receipt);
        designer.resize(1280, 900);
        designer.show();
        QCoreApplication::processEvents();
        designer.view().viewport()->grab(); // its first full paint
    }));

    ReportEngine busy;
    busy.setDataLink(QStringLiteral("DB1"), &rows);
    busy.layout() = fiveHundredObjects();
    ReportDesigner designer(busy);
    designer.resize(1280, 900);
    designer.show();
    QCoreApplication::processEvents();
    ObjectItem *moved = designer.scene().objectItem(QStringLiteral("Memo45"));
    designer.scene().selectNames({moved->name()});
    QCoreApplication::processEvents();
    int step = 0;
    // One frame of a drag: the object takes a new place and the view
    // repaints what changed.
    printTimings("one of 500 objects moved, repainted", measure(runs, [&] {
        moved->setPos(moved->pos() + QPointF((++step % 2) ? 3 : -3, 0));
        QCoreApplication::processEvents();
    }));
    printTimings("the whole canvas of 500 repainted", measure(runs, [&] {
        designer.view().viewport()->repaint();
    }));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("busy.fr3"));
    ReportEngine reloaded;
    reloaded.setDataLink(QStringLiteral("DB1"), &rows);
    QString problem;
    printTimings("500 objects saved and loaded again", measure(runs, [&] {
        busy.saveToFile(path);
        problem = reloaded.loadFromFile(path);
    }, {}, [&] { require(problem.isEmpty(), problem); }));
    size_t objects = 0;
    for (const report::Band &band : reloaded.layout().pages.front().bands)
        objects += band.objects.size();
    std::printf("objects reloaded: %zu %s\n", objects, qPrintable(problem));
    return benchStatus();
}
