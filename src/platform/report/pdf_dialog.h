#pragma once
#include <QString>

class QWidget;

namespace report {

// Asks where to save a PDF, starting from `suggested`; ".pdf" is added to
// a name without it. Empty when the user cancels.
QString askPdfPath(QWidget *parent, const QString &suggested);

// Tells that there is no printer and offers to save a PDF instead: the
// path chosen, or empty when the user declines.
QString askPdfInsteadOfPrinter(QWidget *parent, const QString &suggested);

} // namespace report
