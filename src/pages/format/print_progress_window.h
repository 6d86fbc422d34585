#pragma once
#include "platform/ui/work_progress_window.h"

// How far the receipts being laid out or printed have come, with "取消" to
// stop them: the program's progress window in the words of receipts.
class PrintProgressWindow : public WorkProgressWindow {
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

private:
    int receipts_;
};
