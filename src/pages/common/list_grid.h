#pragma once
#include "platform/grid/grid_column.h"

class DataGrid;
class QWidget;

// A list of the main window's pages as they all look: the title row and
// row indicator in the program's blue-grey, a hint, and the small type in
// which the lists' narrow columns show a whole date or sum.
DataGrid *makeListGrid(const char *name, const QString &hint, QWidget *parent);

// A column of such a list; an empty title shows the field's name.
GridColumn listColumn(const char *field, int width, Qt::Alignment alignment = Qt::AlignLeft,
                      const char *format = "", GridFooter footer = {}, const char *title = "");
