#pragma once
#include "lists/grid_export.h"

#include <QString>

class QChartView;
class QWidget;
class TDM1;

// A chart on paper and in a picture file, logged like the lists' print
// and export. The print goes through the same preview (and the same
// stand-in for it in tests) as the lists; the file is chosen with a save
// dialog, which tests answer through the chooser.
namespace chartOutput {

// An empty chooser brings the dialog back.
void setPictureFileChooser(SaveFileChooser chooser);

// The chart on one landscape page under its title and the time of
// printing; logged when the preview closes.
void print(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent);

// Asks where to save the chart as PNG ("title.png" suggested) and writes
// it; a file that cannot be written is named with the reason. Logged
// whenever a file was chosen; a dialog given up does nothing.
void savePicture(QChartView &chart, const QString &title, TDM1 &dm, QWidget *parent);

} // namespace chartOutput
