#pragma once
#include <QFont>
#include <QString>

class QPaintDevice;

namespace report {

// The family of text objects that name none. WenQuanYi Micro Hei, because
// Qt's PDF output of Noto Sans CJK maps some characters back to look-alike
// radicals (金 to U+2FA6, 水 to U+2F54), so that copied or searched text
// differs from what was printed.
QString reportFontFamily();

// A font of `points` for a device drawn at `pixelsPerMm`: the same size in
// millimetres on paper, in a PDF and in the preview at any zoom. Unhinted,
// so that text takes the same share of its box at every scale and wraps
// alike in the preview and on paper.
QFont reportFont(const QString &family, double points, bool bold, const QPaintDevice &device, double pixelsPerMm);

} // namespace report
