#pragma once
class DataGrid;
class QString;
class QWidget;

// A list of the main window's pages as they all look: the title row and
// row indicator in the program's blue-grey, a hint, and the small type in
// which the lists' narrow columns show a whole date or sum.
DataGrid *makeListGrid(const char *name, const QString &hint, QWidget *parent);
