#pragma once
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far the receipts being laid out or printed have come, with "取消" to
// stop them. The work runs on the window's own thread, so the window paints
// itself and takes the user's click when told of a receipt or a page, at
// most every 50 ms. It is
// modal over the program while it shows: only "取消" is taken.
class PrintProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintProgressWindow(int receipts, QWidget *owner = nullptr,
                                 const QString &title = QStringLiteral("打印收据"));

    // Shows the window, saying the receipts are being laid out.
    void start();
    // `done` of `total` receipts are laid out; false once the user chose
    // "取消".
    bool laidOut(int done, int total);
    // `done` of `total` pages are out; false once the user chose "取消".
    bool advance(int done, int total);
    bool cancelled() const { return cancelled_; }

    QLabel *note() const { return note_; }
    QProgressBar *gauge() const { return gauge_; }
    QPushButton *CancelButton;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Shows how far it has come, at most every paint interval and at the end.
    bool tell(int done, int total, const QString &note);
    void paintNow();

    QLabel *note_;
    QProgressBar *gauge_;
    QElapsedTimer sincePaint_;
    int receipts_;
    bool cancelled_ = false;
};
