#pragma once
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <vector>

// A band report's layout, in millimetres: pages of bands of objects. Every
// page, band and object has a name unique in its template.
namespace report {

struct FrameLines {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.3; // mm
};

// What a text too long or too tall for its box does. Shrink and wrap never
// cut a text: shrink draws it smaller, down to a legible size, then wraps;
// wrap breaks it into lines, then draws it smaller if the lines do not fit.
// Clip cuts what does not fit at the box's edges.
enum class TextFit { Shrink, Wrap, Clip };

struct ReportObject {
    enum class Kind { Text, Line, Rectangle };
    Kind kind = Kind::Text;
    QString name;
    QRectF geometry; // within its band, from the band's top left inside the page margins
    // Text: plain text mixed with expressions in brackets, such as
    // [DB1."合计金额"], [SUM(<DB1."合计金额">)], [COUNT()], [大写(<DB1."押金">)].
    QString text;
    // Applied to every expression of the text: a number pattern such as
    // "0.00" or "#,##0.00", or a date pattern such as "yyyy-MM-dd".
    QString displayFormat;
    QString fontFamily; // empty: the report's font
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TextFit fit = TextFit::Shrink;
    FrameLines frame;
    double lineWidth = 0.3; // lines and rectangles, mm
};

struct Band {
    enum class Kind { ReportTitle, PageHeader, MasterData, ReportSummary, PageFooter };
    Kind kind = Kind::MasterData;
    QString name;
    double height = 0; // mm
    bool visible = true;
    QString dataLink; // master data: the name of the data link it repeats over
    std::vector<ReportObject> objects;
};

struct ReportPage {
    QString name;
    double width = 210, height = 297; // mm, as oriented
    QMarginsF margins{10, 10, 10, 10};
    // The page is as high as its content instead of its fixed height.
    bool growsWithContent = false;
    std::vector<Band> bands;
};

struct ReportTemplate {
    std::vector<ReportPage> pages;

    // The layout a report has without a template file: one page of
    // 210 x 120 mm with 10 mm margins, a title band with an empty, centred,
    // bold text underlined by a frame line, and a page footer with an
    // empty, centred text.
    static ReportTemplate builtIn();
};

// Look-up by name in a template's tree; nullptr when there is none.
ReportPage *findPage(ReportTemplate &layout, const QString &name);
Band *findBand(ReportTemplate &layout, const QString &name);
ReportObject *findObject(ReportTemplate &layout, const QString &name);
const Band *findBand(const ReportTemplate &layout, const QString &name);
const ReportObject *findObject(const ReportTemplate &layout, const QString &name);
// The band an object lies on.
Band *bandOf(ReportTemplate &layout, const QString &objectName);

} // namespace report
