/*
 * Makes the main window's lists in one shared look and describes their columns. listColumn
 * converts its C strings and hands them to GridColumn in its order: field, title, width,
 * alignment, format, footer.
 */
#include "pages/common/list_grid.h"

#include "platform/grid/data_grid.h"
#include "platform/ui/color_value.h"
#include "platform/ui/skin.h"

namespace {
constexpr int titleColour = 14277045;
constexpr int listFontPixels = 11;
} // namespace

DataGrid *makeListGrid(const char *name, const QString &hint, QWidget *parent)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setToolTip(hint);
    grid->setFont(skin::font(listFontPixels));
    grid->setTitleColor(colorFromValue(titleColour));
    return grid;
}

GridColumn listColumn(const char *field, int width, Qt::Alignment alignment, const char *format,
                      GridFooter footer, const char *title)
{
    return {QString::fromUtf8(field), QString::fromUtf8(title), width, alignment, QString::fromUtf8(format),
            footer};
}
