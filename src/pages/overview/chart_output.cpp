#include "pages/overview/chart_output.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "platform/db/app_clock.h"
#include "platform/files/file_problem.h"
#include "platform/grid/grid_printer.h"
#include "platform/ui/skin.h"

#include <QBuffer>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QImageWriter>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QSaveFile>

#include <algorithm>

namespace chartOutput {

namespace {

SaveFileChooser &chooser()
{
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString printTime()
{
    return QStringLiteral("打印时间：") + AppClock::now().toString(QStringLiteral("yyyy'年'MM'月'dd'日' HH:mm"));
}

void paintPage(QPrinter &printer, QChartView &chart, const QString &title, const QString &time)
{
    QPainter painter(&printer);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRectF area(0, 0, page.width(), page.height());
    QFont heading = skin::font(18, true);
    heading.setPointSizeF(14);
    painter.setFont(heading);
    const qreal headingHeight = painter.fontMetrics().height() * 1.6;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), headingHeight), Qt::AlignCenter, title);
    QFont small = skin::font(12);
    small.setPointSizeF(9);
    painter.setFont(small);
    const qreal lineHeight = painter.fontMetrics().height() * 1.4;
    painter.drawText(QRectF(area.left(), area.top() + headingHeight, area.width(), lineHeight), Qt::AlignLeft, time);
    const QRectF picture = area.adjusted(0, headingHeight + lineHeight, 0, 0);
    // Laid out for the page's shape for a moment, so the chart fills the
    // page instead of keeping the shape it has on screen.
    const QSize onScreen = chart.size();
    const int width = std::max(onScreen.width(), 900);
    chart.resize(width, int(width * picture.height() / picture.width()));
    QResizeEvent laidOut(chart.size(), onScreen);
    QCoreApplication::sendEvent(&chart, &laidOut);
    chart.render(&painter, picture, chart.viewport()->rect(), Qt::KeepAspectRatio);
    chart.resize(onScreen);
}

} // namespace

void setPictureFileChooser(SaveFileChooser replacement)
{
    chooser() = std::move(replacement);
}

void print(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setDocName(title);
    const QString time = printTime();
    GridPrinter::runPreview(
        printer,
        [&](QPrinter *target) {
            if (target)
                paintPage(*target, chart, title, time);
        },
        parent);
    dm.AddLog(title, QString(), time, QStringLiteral("预览/打印"));
}

void savePicture(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent)
{
    const QString suggested = title + QStringLiteral(".png");
    const QString path = chooser() ? chooser()(parent, suggested) : askWithDialog(parent, suggested);
    if (path.isEmpty())
        return;
    // The picture is made in memory, where writing cannot fail half-way
    // (the PNG library would jump past the cleanup of a refused write),
    // then saved whole or not at all, as every file the program writes.
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QImageWriter writer(&png, "png");
    QString cause = writer.write(chart.grab().toImage()) ? fileProblem::notARegularFile(path) : writer.errorString();
    QSaveFile file(path);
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
    dm.AddLog(title, QString(), path, QStringLiteral("导出图片"));
}

} // namespace chartOutput
