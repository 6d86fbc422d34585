#pragma once
#include "platform/report/prepared_report.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace report {

// Told after each page painted, with the number of pages; false stops the
// output there.
using PageProgress = std::function<bool(int done, int total)>;

// Paints every page on a PDF writer or a printer, each page on paper of its
// own size, from the paper's corner: a page 210 mm wide comes out 210 mm
// wide; `copies` times over, each copy whole before the next (for a
// printer that cannot make copies itself). A message when the device
// refuses to be painted on. Stopped by `progress` (told of the pages of
// all copies), it sets `stopped` and gives no message: the caller throws
// away what was painted.
QString paintPages(QPagedPaintDevice &device, const PreparedReport &report, const PageProgress &progress = {},
                   bool *stopped = nullptr, int copies = 1);

// Writes the pages to a PDF file, replacing it only once all is written;
// a message naming the file when that fails. Stopped by `progress`, it
// leaves the file as it was and sets `stopped`.
QString writePdf(const PreparedReport &report, const QString &path, const QString &title,
                 const PageProgress &progress = {}, bool *stopped = nullptr);

} // namespace report
