#pragma once
#include <QString>

class GridPrinter;
class TDM1;

// A list on paper through the print preview, with the program's page
// header: the title in the centre, the date of the list and the time of
// printing on the left, "第n页 共m页" on the right; margins of 1 cm. A long
// list shows how far its pages have come, with "取消". When the preview
// closes, the print is logged ("预览/打印"), as stopped when it was. A
// preview that fails throws GridPrintError and logs nothing.

// A register's list, upright, dated now.
void PrintGridPreview(GridPrinter &printer, const QString &title, TDM1 &dm);
// A report, on its side, dated by the range it was queried for (empty
// before the first query).
void PrintReportPreview(GridPrinter &printer, const QString &title, const QString &startText,
                        const QString &endText, TDM1 &dm);
