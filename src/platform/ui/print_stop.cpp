/*
 * Tells whether the pages painted for a stopped print can still be thrown away, and ends such a
 * print by ending its painter and deleting the PDF file it wrote.
 */
#include "platform/ui/print_stop.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

namespace printStop {

bool canDropPaintedPages(QPagedPaintDevice &device)
{
    auto *printer = dynamic_cast<QPrinter *>(&device);
    // Any device that is no QPrinter, and PDF output, count as droppable.
    if (!printer || printer->outputFormat() == QPrinter::PdfFormat)
        return true;
    // A preview paints into pictures it keeps.
    return printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Picture;
}

void dropPaintedPages(QPagedPaintDevice &device, QPainter &painter)
{
    painter.end();
    auto *printer = dynamic_cast<QPrinter *>(&device);
    if (printer && printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        QFile::remove(printer->outputFileName());
}

} // namespace printStop
