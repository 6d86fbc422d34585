#pragma once
#include <QString>

#include <functional>

class DataGrid;
class QWidget;
class TDM1;

// Where an export goes: the path the user chose for the suggested name, or
// an empty text when he gave up. The program asks with a save dialog;
// tests answer in its place.
using SaveFileChooser = std::function<QString(QWidget *parent, const QString &suggestedName)>;
// An empty chooser brings the dialog back.
void setSaveFileChooser(SaveFileChooser chooser);

// Asks where to save the grid (".xls" by default, ".xlsx" offered), writes
// it there as a spreadsheet (the exporter asks before overwriting, shows
// its progress and opens the file) and logs the export under the name.
// The log row is written whenever a file was chosen, also when nothing
// could be written, and says how the export ended; a dialog given up does
// nothing at all.
void ExportGridToXls(DataGrid &grid, const QString &name, TDM1 &dm, QWidget *parent = nullptr);
