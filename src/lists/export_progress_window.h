#pragma once
#include "platform/ui/gauge_bar.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

// The small window that shows how far an export has come: a borderless
// 300 x 100 box in the middle of the screen with a note and a gauge of
// the records written. The export runs on the window's own thread, so the
// window paints itself when told, at most every 50 ms, and lets the system
// repaint it then too. It is modal over the owner's window while it shows:
// clicks and keys meant for the program are refused, not kept to act once
// the export is done.
class ExportProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExportProgressWindow(int records, QWidget *owner = nullptr);

    // Shows the window and paints it at once.
    void start();
    // `done` records are written; the gauge moves when its time has come.
    void advance(int done);
    // The records are all in; what is left is putting the file together
    // and writing it out, which tells no progress: the gauge shows busy.
    void finishing();

    QLabel *note() const { return note_; }
    GaugeBar *gauge() const { return gauge_; }

private:
    void paintNow();

    QLabel *note_;
    GaugeBar *gauge_;
    QElapsedTimer sincePaint_;
};
