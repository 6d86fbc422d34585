#include "platform/report/report_font.h"

#include <QPaintDevice>
#include <QStringList>

namespace report {

QString reportFontFamily()
{
    return QStringLiteral("WenQuanYi Micro Hei");
}

QFont reportFont(const QString &family, double points, bool bold, const QPaintDevice &device, double pixelsPerMm)
{
    const QString report = reportFontFamily();
    QFont font;
    // A family without Chinese characters falls back to the report font
    // for them, not to whatever the system would pick.
    font.setFamilies(family.isEmpty() || family == report ? QStringList{report} : QStringList{family, report});
    // Qt turns points into pixels at the device's resolution; ask for the
    // points that make the wanted pixels (1 pt = 25.4 / 72 mm).
    const double pixels = points * 25.4 / 72.0 * pixelsPerMm;
    font.setPointSizeF(pixels * 72.0 / device.logicalDpiY());
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace report
