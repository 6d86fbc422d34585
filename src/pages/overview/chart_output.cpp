/*
 * Prints a chart on one landscape A4 page through a preview, or saves it as a PNG file, and logs
 * each in the data module. To print, it paints a heading and the print time, then the chart laid
 * out for the page's shape. While the chart is painted, PaperFonts puts every chart text in the
 * report font and restores the screen fonts when it goes out of scope. To save, it takes a path
 * from a replaceable chooser or a file dialog, encodes the picture in memory and writes it through
 * QSaveFile, stopping at the first problem.
 */
#include "pages/overview/chart_output.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "platform/db/app_clock.h"
#include "platform/files/file_problem.h"
#include "pages/overview/overview_charts.h"
#include "platform/grid/grid_printer.h"
#include "platform/report/report_font.h"

#include <QAbstractAxis>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGraphicsTextItem>
#include <QImageWriter>
#include <QLegend>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <vector>

namespace chartOutput {

namespace {

SaveFileChooser &chooser()
{
    // There is one chooser for the whole program. It is empty until setPictureFileChooser is
    // called, and while it is empty the file dialog is used.
    static SaveFileChooser current;
    return current;
}

QString askWithDialog(QWidget *parent, const QString &suggestedName)
{
    QFileDialog dialog(parent, QStringLiteral("保存图片"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PNG 图片 (*.png)"));
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(suggestedName);
    // Cancelling, or choosing nothing, gives an empty path, which savePicture takes as nothing to
    // do.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString printTime()
{
    return QStringLiteral("打印时间：") + AppClock::now().toString(QStringLiteral("yyyy'年'MM'月'dd'日' HH:mm"));
}

QFont paperFont(double points, bool bold = false)
{
    QFont font(report::reportFontFamily());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// While it lives, every text of the chart is in the font of every print:
// the screen's font comes out of a PDF as look-alike radicals (用 as ⽤),
// so that the words cannot be found or copied.
class PaperFonts {
public:
    explicit PaperFonts(QChart &chart)
    {
        swap(chart.titleFont(), [&chart](const QFont &font) { chart.setTitleFont(font); });
        QLegend *legend = chart.legend();
        swap(legend->font(), [legend](const QFont &font) { legend->setFont(font); });
        for (QAbstractAxis *axis : chart.axes()) {
            swap(axis->labelsFont(), [axis](const QFont &font) { axis->setLabelsFont(font); });
            swap(axis->titleFont(), [axis](const QFont &font) { axis->setTitleFont(font); });
        }
        // Of the chart's child items, only a text item named overviewChart::uprightTitleName is
        // changed; any other text keeps its font.
        for (QGraphicsItem *item : chart.childItems())
            if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item);
                text && text->objectName() == QLatin1String(overviewChart::uprightTitleName))
                swap(text->font(), [text](const QFont &font) { text->setFont(font); });
    }
    ~PaperFonts()
    {
        for (const Kept &kept : kept_)
            kept.set(kept.font);
    }
    PaperFonts(const PaperFonts &) = delete;
    PaperFonts &operator=(const PaperFonts &) = delete;

private:
    struct Kept {
        QFont font;
        std::function<void(const QFont &)> set;
    };
    // Only the family changes, so size and weight stay. The original font and its setter are kept
    // for the destructor to restore.
    void swap(const QFont &font, std::function<void(const QFont &)> set)
    {
        QFont onPaper = font;
        onPaper.setFamilies({report::reportFontFamily()});
        set(onPaper);
        kept_.push_back({font, std::move(set)});
    }
    std::vector<Kept> kept_;
};

void paintPage(QPrinter &printer, QChartView &chart, const QString &title, const QString &time)
{
    QPainter painter(&printer);
    // The painter's origin is already at the printable corner, so the printable rectangle, in
    // device pixels, is moved to 0,0.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    painter.setFont(paperFont(14, true));
    // The heading takes 1.6 lines of 14-point bold and the time takes 1.4 lines of 9-point; the
    // picture gets the rest of the page.
    const qreal headingHeight = painter.fontMetrics().height() * 1.6;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), headingHeight), Qt::AlignCenter, title);
    painter.setFont(paperFont(9));
    const qreal lineHeight = painter.fontMetrics().height() * 1.4;
    painter.drawText(QRectF(area.left(), area.top() + headingHeight, area.width(), lineHeight), Qt::AlignLeft, time);
    const QRectF picture = area.adjusted(0, headingHeight + lineHeight, 0, 0);
    // Laid out for the page's shape for a moment, so the chart fills the
    // page instead of keeping the shape it has on screen.
    const PaperFonts onPaper(*chart.chart());
    const QSize onScreen = chart.size();
    // The width is at least 900 and the height follows the picture's ratio. For example, a 2800 ×
    // 1800 picture area with a 600-wide view gives 900 × 578.
    const int width = std::max(onScreen.width(), 900);
    chart.resize(width, int(width * picture.height() / picture.width()));
    // Sending the resize event synchronously makes the chart's layout follow the new size before
    // render runs.
    QResizeEvent laidOut(chart.size(), onScreen);
    QCoreApplication::sendEvent(&chart, &laidOut);
    chart.render(&painter, picture, chart.viewport()->rect(), Qt::KeepAspectRatio);
    // The screen size comes back here; PaperFonts then restores the screen fonts when the function
    // returns.
    chart.resize(onScreen);
}

} // namespace

void setPictureFileChooser(SaveFileChooser replacement)
{
    // Passing an empty function brings back the file dialog.
    chooser() = std::move(replacement);
}

void print(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(title);
    // The time is taken once, so every page painted for the preview, and the log entry, carry the
    // same time.
    const QString time = printTime();
    GridPrinter::runPreview(
        printer,
        [&](QPrinter *target) {
            // The page is painted only when a printer is given; a null target paints nothing.
            if (target)
                paintPage(*target, chart, title, time);
        },
        parent);
    // The log entry is written once the preview returns, whatever the user did in it.
    dm.AddLog(title, QString(), time, QStringLiteral("预览/打印"));
}

void savePicture(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent)
{
    const QString suggested = title + QStringLiteral(".png");
    // A chooser that has been set takes precedence over the dialog.
    const QString path = chooser() ? chooser()(parent, suggested) : askWithDialog(parent, suggested);
    if (path.isEmpty())
        return;
    // The picture is made in memory, where writing cannot fail half-way
    // (the PNG library would jump past the cleanup of a refused write),
    // then saved whole or not at all, as every file the program writes.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    // If encoding succeeds, the cause comes from checking that the path is a regular file; if it
    // fails, the cause is the writer's error string. An empty cause means the next step runs.
    QString cause = writer.write(chart.grab().toImage()) ? fileProblem::notARegularFile(path) : writer.errorString();
    QSaveFile file(path);
    // Each step runs only while there is no cause, so the first problem stops the rest. Because
    // commit is then never reached, QSaveFile leaves any existing file as it was.
    if (cause.isEmpty())
        cause = fileProblem::open(file, QIODevice::WriteOnly);
    if (cause.isEmpty())
        cause = fileProblem::writeAll(file, png.data());
    if (cause.isEmpty())
        cause = fileProblem::commit(file);
    if (!cause.isEmpty()) {
        MsgInfo(QStringLiteral("图片没有保存：\r") + path + QStringLiteral("\r") + cause);
        return;
    }
    // The save is logged only after the file has been committed.
    dm.AddLog(title, QString(), path, QStringLiteral("导出图片"));
}

} // namespace chartOutput
