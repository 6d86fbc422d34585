/*
 * Prints and previews a DataGrid. frameFor splits each device page into a page header block, the
 * table's room and a page footer block. layoutFor builds a GridPrintLayout for that room and keeps
 * it while the room and resolution stay the same. paint walks the chosen page range, drawing the
 * header lines, one layout page shifted below them and the footer lines. print and preview drop
 * the kept layout first so rows are read afresh, and throw a GridPrintError for a non-empty
 * problem string from paint. A user stop sets cancelled_ and a shared flag that closes the running
 * preview.
 */
#include "platform/grid/grid_printer.h"

#include "platform/grid/data_grid.h"
#include "platform/grid/grid_print_layout.h"
#include "platform/ui/print_stop.h"
#include "platform/ui/work_progress_window.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Between the page header and the table, and the table and the footer, in mm.
constexpr double blockGap = 2.0;

GridPrinter::PreviewRunner &previewRunner()
{
    // Shared by every GridPrinter: once set through setPreviewRunner, it takes the place of the
    // preview dialog.
    static GridPrinter::PreviewRunner runner;
    return runner;
}

// Set by a print stopped with "取消": the preview it ran in closes too.
bool &previewToClose()
{
    static bool close = false;
    return close;
}

int lineCount(const GridPrinter::Blocks &blocks)
{
    // A block's height is its longest list, so room is kept for the tallest of its left, centre
    // and right lines.
    return int(std::max({blocks.left.size(), blocks.centre.size(), blocks.right.size()}));
}

} // namespace

// Where the parts of a page lie on a device, in its pixels from the
// printable area's top left.
struct GridPrinter::Frame {
    QSizeF printable;
    QFont font;
    double lineHeight = 0;
    double tableTop = 0;
    QSizeF table;
    double footerTop = 0;
};

GridPrinter::GridPrinter(QObject *parent) : QObject(parent) {}

GridPrinter::~GridPrinter() = default;

void GridPrinter::setGrid(DataGrid *grid)
{
    grid_ = grid;
    layout_.reset();
}

DataGrid *GridPrinter::grid() const
{
    return grid_;
}

void GridPrinter::setPreviewRunner(PreviewRunner runner)
{
    previewRunner() = std::move(runner);
}

void GridPrinter::runPreview(QPrinter &printer, const std::function<void(QPrinter *)> &paint, QWidget *parent)
{
    if (previewRunner()) {
        previewRunner()(printer, paint);
        return;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Large enough to read a page at once; its own size is a thumbnail.
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableSize() * 0.8);
    // Cleared before exec so a stop left over from an earlier print cannot close this dialog at
    // once.
    previewToClose() = false;
    // std::exchange reads and clears the flag in one step; the reject is queued so the dialog is
    // not closed from inside its own paint request.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &paint](QPrinter *target) {
        paint(target);
        if (std::exchange(previewToClose(), false))
            QTimer::singleShot(0, &dialog, &QDialog::reject);
    });
    dialog.exec();
}

QString GridPrinter::withPageNumbers(QString line, int page, int pages)
{
    // Every occurrence is replaced; e.g. "&[Page]/&[Pages]" on page 3 of 12 reads "3/12".
    line.replace(QLatin1String("&[Pages]"), QString::number(pages));
    return line.replace(QLatin1String("&[Page]"), QString::number(page));
}

GridPrinter::Frame GridPrinter::frameFor(QPagedPaintDevice &device)
{
    Frame frame;
    const int resolution = device.logicalDpiX();
    frame.printable = device.pageLayout().paintRectPixels(resolution).size();
    const double pixelsPerMm = resolution / 25.4;
    frame.font = QFont(headerFont, &device);
    frame.lineHeight = QFontMetricsF(frame.font, &device).lineSpacing();
    const int headerLines = lineCount(pageHeader), footerLines = lineCount(pageFooter);
    // E.g. at 600 dpi (about 23.6 px per mm) with two header lines of 100 px each, tableTop = 200
    // + 2 × 23.6 ≈ 247.
    frame.tableTop = headerLines > 0 ? headerLines * frame.lineHeight + blockGap * pixelsPerMm : 0;
    const double footer = footerLines > 0 ? footerLines * frame.lineHeight + blockGap * pixelsPerMm : 0;
    frame.footerTop = frame.printable.height() - footerLines * frame.lineHeight;
    // At least 1 pixel high, so the layout never gets a zero or negative room even when the blocks
    // fill the page.
    frame.table = QSizeF(frame.printable.width(), std::max(1.0, frame.printable.height() - frame.tableTop - footer));
    return frame;
}

GridPrintLayout &GridPrinter::layoutFor(QPagedPaintDevice &device, const Frame &frame)
{
    const int resolution = device.logicalDpiX();
    // A new layout is built only when the table's room or the resolution differ, so repeated
    // paints with the same set-up reuse it.
    if (!layout_ || layoutPage_ != frame.table || layoutResolution_ != resolution) {
        layout_ = std::make_unique<GridPrintLayout>(*grid_, device, frame.table,
                                                    GridPrintLayout::Options{fitToPageWidth, optimalColumnWidths});
        layoutPage_ = frame.table;
        layoutResolution_ = resolution;
    }
    return *layout_;
}

int GridPrinter::pageCount(QPagedPaintDevice &device)
{
    if (!grid_)
        return 0;
    layout_.reset(); // the rows may have changed since
    return layoutFor(device, frameFor(device)).pageCount();
}

void GridPrinter::setUp(QPrinter &printer) const
{
    // The margins are those of the page as turned.
    printer.setPageOrientation(orientation);
    printer.setPageMargins(marginsMm, QPageLayout::Millimeter);
}

bool GridPrinter::print(QPrinter &printer)
{
    setUp(printer);
    layout_.reset();
    const QString problem = paint(printer);
    previewToClose() = false;
    if (!problem.isEmpty())
        throw GridPrintError(problem.toStdString());
    return !cancelled_;
}

bool GridPrinter::preview(QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    setUp(printer);
    layout_.reset();
    QString problem;
    // Each paint request keeps the last failure; the error is thrown only after the dialog has
    // closed, never from inside its slot.
    const std::function<void(QPrinter *)> paintPages = [this, &problem](QPrinter *target) {
        if (!target)
            return;
        const QString failed = paint(*target);
        if (!failed.isEmpty())
            problem = failed;
    };
    cancelled_ = false;
    runPreview(printer, paintPages, parent);
    // The layout holds a reference to this function's local printer, so it must not outlive it.
    layout_.reset();
    previewToClose() = false;
    if (!problem.isEmpty())
        throw GridPrintError(problem.toStdString());
    return !cancelled_;
}

QString GridPrinter::paint(QPrinter &printer)
{
    cancelled_ = false;
    if (!grid_)
        return QStringLiteral("没有要打印的表格");
    std::unique_ptr<WorkProgressWindow> progress;
    // Only grids with at least progressFromRows rows get a progress window; with none, every
    // progress check below is skipped.
    if (grid_->model()->rowCount() >= progressFromRows) {
        progress = std::make_unique<WorkProgressWindow>(QStringLiteral("打印"),
                                                        QStringLiteral("正在取消……已排好的页不会送出。"), grid_->window());
        progress->start(QStringLiteral("正在排版 ") + QString::number(grid_->model()->rowCount())
                        + QStringLiteral(" 行，请稍候……"));
    }
    const Frame frame = frameFor(printer);
    const GridPrintLayout &layout = layoutFor(printer, frame);
    const int pages = layout.pageCount();
    // The print range, when the user chose one.
    const int first = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    // A stop during layout returns before the painter begins, so nothing is sent; the empty string
    // marks a stop, not a failure.
    if (progress && progress->cancelled()) {
        stopped();
        return QString();
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("无法开始打印");
    const bool droppable = printStop::canDropPaintedPages(printer);
    if (progress && !droppable)
        progress->cannotStop(printStop::whyNotStoppable());
    for (int page = first; page <= last; ++page) {
        // tell returns false once the user stops; the pages already painted are then dropped
        // before returning.
        if (progress
            && !progress->tell(page - first, last - first + 1,
                               QStringLiteral("正在输出第 ") + QString::number(page - first + 1)
                                   + QStringLiteral(" 页，共 ") + QString::number(last - first + 1)
                                   + QStringLiteral(" 页"))) {
            stopped();
            printStop::dropPaintedPages(printer, painter);
            return QString();
        }
        if (page > first && !printer.newPage())
            return QStringLiteral("无法开始第%1页").arg(page);
        painter.setPen(Qt::black);
        // Page numbers count across the whole layout, not the chosen range, so a range of 3 to 5
        // still prints 3, 4 and 5 out of the total.
        paintBlocks(painter, pageHeader, frame.font, 0, frame.printable.width(), frame.lineHeight, page, pages);
        painter.save();
        // The layout paints with its top left at the origin, so this shift puts it below the
        // header block; restore gives the footer the page's own coordinates.
        painter.translate(0, frame.tableTop);
        layout.paintPage(painter, page - 1);
        painter.restore();
        paintBlocks(painter, pageFooter, frame.font, frame.footerTop, frame.printable.width(), frame.lineHeight, page,
                    pages);
    }
    if (!painter.end())
        return QStringLiteral("打印没有完成");
    return QString();
}

void GridPrinter::stopped()
{
    cancelled_ = true;
    previewToClose() = true;
}

void GridPrinter::paintBlocks(QPainter &painter, const Blocks &blocks, const QFont &font, double top, double width,
                              double lineHeight, int page, int pages) const
{
    painter.setFont(font);
    const auto paintBlock = [&](const QStringList &lines, Qt::Alignment alignment) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString line = withPageNumbers(lines[i], page, pages);
            // An empty line still keeps its slot, so the lines after it stay on their own rows.
            if (!line.isEmpty())
                painter.drawText(QRectF(0, top + double(i) * lineHeight, width, lineHeight),
                                 int(alignment | Qt::AlignVCenter), line);
        }
    };
    paintBlock(blocks.left, Qt::AlignLeft);
    paintBlock(blocks.centre, Qt::AlignHCenter);
    paintBlock(blocks.right, Qt::AlignRight);
}
