#pragma once

#include <QString>

class QPagedPaintDevice;
class QPainter;

// A print stopped midway. A PDF file can be deleted and a preview closed,
// but a job for a printer behind the system's spooler (CUPS) is sent when
// its painter ends, whatever QPrinter::abort() answers: there the pages
// painted would reach paper unnoticed. So a print to such a printer is
// not stopped once its pages are painted, and the caller says so.
namespace printStop {

// Whether a print to this device can still be thrown away whole once
// pages are painted on it.
bool canDropPaintedPages(QPagedPaintDevice &device);

// Ends a stopped print so that nothing of it is kept where that can be
// helped: the painter is ended (never abort(): on a preview it frees the
// pages the preview still shows), a PDF file the printer wrote is deleted.
void dropPaintedPages(QPagedPaintDevice &device, QPainter &painter);

// Why "取消" is off once such a printer takes the pages.
inline QString whyNotStoppable()
{
    return QStringLiteral("打印机已开始接收，不能中途取消");
}

} // namespace printStop
