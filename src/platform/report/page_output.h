#pragma once
#include "platform/report/prepared_report.h"

#include <QString>

class QPagedPaintDevice;

namespace report {

// Paints every page on a PDF writer or a printer, each page on paper of its
// own size, from the paper's corner: a page 210 mm wide comes out 210 mm
// wide. A message when the device refuses to be painted on.
QString paintPages(QPagedPaintDevice &device, const PreparedReport &report);

// Writes the pages to a PDF file, replacing it only once all is written;
// a message naming the file when that fails.
QString writePdf(const PreparedReport &report, const QString &path, const QString &title);

} // namespace report
