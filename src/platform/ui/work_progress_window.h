#pragma once
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a long piece of work (a print, a layout) has come, with "取消"
// to stop it. The work runs on the window's own thread, so the window
// paints itself and takes the user's click when told of a step: the first,
// the last, and others at most every 50 ms. It is modal over the program
// while it shows: only "取消" is taken. The words are the caller's.
class WorkProgressWindow : public QWidget {
    Q_OBJECT
public:
    // `cancelling` is the note shown once "取消" is chosen.
    WorkProgressWindow(const QString &title, const QString &cancelling, QWidget *owner = nullptr);

    // Shows the window with its first note.
    void start(const QString &note);
    // `done` of `total` steps are over, told in `note`; false once the
    // user chose "取消".
    bool tell(int done, int total, const QString &note);
    bool cancelled() const { return cancelled_; }
    // From now on the work goes to its end: "取消" is off, its tooltip
    // says why.
    void cannotStop(const QString &why);

    QLabel *note() const { return note_; }
    QProgressBar *gauge() const { return gauge_; }
    QPushButton *CancelButton;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintNow();

    QLabel *note_;
    QProgressBar *gauge_;
    QElapsedTimer sincePaint_;
    bool cancelled_ = false;
};
