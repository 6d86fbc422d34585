#pragma once
#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// How far a print of many receipts has come, with "取消" to stop it. The
// print runs on the window's own thread, so the window paints itself and
// takes the user's click when told of a page, at most every 50 ms. It is
// modal over the program while it shows: only "取消" is taken.
class PrintProgressWindow : public QWidget {
    Q_OBJECT
public:
    explicit PrintProgressWindow(int receipts, QWidget *owner = nullptr);

    // Shows the window, saying the receipts are being laid out.
    void start();
    // `done` of `total` pages are out; false once the user chose "取消".
    bool advance(int done, int total);
    bool cancelled() const { return cancelled_; }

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
    int receipts_;
    bool cancelled_ = false;
};
