/*
 * Fills a GridPrinter's page header and layout, runs its preview and logs the print.
 * PrintGridPreview and PrintReportPreview differ only in the date line and the orientation; both
 * go through printWithHeader, which sets the header texts and font and the 10 mm margins and
 * clears the footer's centre before the preview. The log row holds the print time, marked as
 * cancelled when the preview says the print did not finish.
 */
#include "lists/grid_print.h"

#include "core/data_module.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/grid/grid_printer.h"
#include "platform/report/report_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace {

QFont headerFont()
{
    const QString songti = QStringLiteral("宋体");
    // Without 宋体 the report type, which every Chinese character has.
    QFont font(QFontDatabase::hasFamily(songti) ? songti : report::reportFontFamily());
    font.setPointSize(11);
    return font;
}

void printWithHeader(GridPrinter &printer, const QString &title, const QString &dateLine,
                     QPageLayout::Orientation orientation, TDM1 &dm)
{
    const QDateTime now = AppClock::now();
    const QString printTime = QStringLiteral("打印时间：")
                              + now.toString(QStringLiteral("yyyy'年'MM'月'dd'日' HH:mm"));
    printer.pageHeader.centre = QStringList{title};
    // The empty first entry puts the date line on the second line and the print time on the third,
    // level with the page numbers on the right.
    printer.pageHeader.left = QStringList{QString(), dateLine, printTime};
    printer.headerFont = headerFont();
    // The placeholders become the n and m of "第n页 共m页".
    printer.pageHeader.right = QStringList{QString(), QString(), QStringLiteral("第&[Page]页 共&[Pages]页"), QString()};
    printer.pageFooter.centre.clear();
    printer.marginsMm = QMarginsF(10, 10, 10, 10);
    printer.orientation = orientation;
    // False means the print was stopped; a failure throws GridPrintError and leaves before the log
    // row.
    const bool whole = printer.preview(QApplication::activeWindow());
    // A print stopped with "取消" is not logged as one that reached paper.
    dm.AddLog(title, QString(), whole ? printTime : QStringLiteral("已取消，没有打印完。") + printTime,
              QStringLiteral("预览/打印"));
}

} // namespace

void PrintGridPreview(GridPrinter &printer, const QString &title, TDM1 &dm)
{
    // A register's list is dated by the moment it is printed.
    const QString dateLine = QStringLiteral("报表日期:") + dateText::dateTimeOmitMidnight(AppClock::now());
    printWithHeader(printer, title, dateLine, QPageLayout::Portrait, dm);
}

void PrintReportPreview(GridPrinter &printer, const QString &title, const QString &startText,
                        const QString &endText, TDM1 &dm)
{
    // Gives "报表日期:" followed by the start text, "至" and the end text; before any query both texts
    // are empty.
    const QString dateLine = QStringLiteral("报表日期:") + startText + QStringLiteral(" ") + QStringLiteral("至")
                             + QStringLiteral(" ") + endText;
    printWithHeader(printer, title, dateLine, QPageLayout::Landscape, dm);
}
