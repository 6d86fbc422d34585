/*
 * Puts prepared pages onto a paged paint device: paintPages sets each page's paper, begins a new
 * device page between pages and hands each page to paintPage, and writePdf runs it on a PDF writer
 * over a save file. Progress is reported once per painted page, counted over all copies. A stop
 * gives no message, and writePdf then cancels the save file so the file at the path stays as it
 * was.
 */
#include "platform/report/page_output.h"

#include "platform/files/file_problem.h"
#include "platform/ui/print_stop.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace report {

namespace {

// Paper of the page's size, landscape when it is wider than high, so that
// printers that only know portrait sizes still find theirs.
QPageLayout paperFor(const QSizeF &mm)
{
    // A page 297 x 210 mm is landscape: its size is turned to 210 x 297 for the paper, and the
    // landscape orientation turns it back.
    const bool landscape = mm.width() > mm.height();
    // ExactMatch keeps the size as given instead of snapping it to the nearest standard paper.
    const QPageSize size(landscape ? mm.transposed() : mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

} // namespace

QString paintPages(QPagedPaintDevice &device, const PreparedReport &report, const PageProgress &progress,
                   bool *stopped, int copies)
{
    // An empty report is no error: the message is empty and the device is never begun.
    if (report.pages.empty())
        return QString();
    // A page's layout is taken up by the next page begun.
    device.setPageLayout(paperFor(report.pages.front().size));
    QPainter painter;
    if (!painter.begin(&device))
        return QStringLiteral("无法开始输出");
    // Pages are measured in millimetres; at 1200 dpi this gives about 47.2 device pixels per
    // millimetre.
    const double pixelsPerMm = device.logicalDpiX() / 25.4;
    const bool droppable = printStop::canDropPaintedPages(device);
    const size_t pages = report.pages.size();
    // Copies below 1 still print once. With 3 pages and 2 copies, total is 6, and index 4 paints
    // page 2 of the second copy.
    const size_t total = pages * size_t(std::max(1, copies));
    for (size_t i = 0; i < total; ++i) {
        const PreparedPage &page = report.pages[i % pages];
        if (i > 0) {
            device.setPageLayout(paperFor(page.size));
            // The page number in the message counts within its copy (i % pages + 1).
            if (!device.newPage())
                return QStringLiteral("无法开始第%1页").arg(i % pages + 1);
        }
        paintPage(painter, page, pixelsPerMm);
        // A print to the system's spooler goes out whole once begun, and
        // is told as printed: its receipts are counted.
        if (progress && !progress(int(i + 1), int(total)) && droppable) {
            if (stopped)
                *stopped = true;
            printStop::dropPaintedPages(device, painter);
            return QString();
        }
    }
    if (!painter.end())
        return QStringLiteral("输出没有完成");
    return QString();
}

QString writePdf(const PreparedReport &report, const QString &path, const QString &title, const PageProgress &progress,
                 bool *stopped)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    if (report.pages.empty())
        return QStringLiteral("无法写入PDF文件“%1”：报表没有页面").arg(shownPath);
    QSaveFile file(path);
    if (const QString cause = fileProblem::open(file, QIODevice::WriteOnly); !cause.isEmpty())
        return QStringLiteral("无法写入PDF文件“%1”：%2").arg(shownPath, cause);
    QString problem;
    bool stop = false;
    {
        // The writer lives only in this block, so it is gone before the save file is cancelled or
        // committed.
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Tenvora"));
        problem = paintPages(pdf, report, progress, &stop);
    }
    // A stop discards the temporary file: the old file at the path stays, and no message is given.
    if (stop) {
        file.cancelWriting();
        if (stopped)
            *stopped = true;
        return QString();
    }
    // The written file replaces the target only when painting gave no problem.
    if (problem.isEmpty())
        problem = fileProblem::commit(file);
    if (!problem.isEmpty())
        return QStringLiteral("无法写入PDF文件“%1”：%2").arg(shownPath, problem);
    return QString();
}

} // namespace report
