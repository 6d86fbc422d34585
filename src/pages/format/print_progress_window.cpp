/*
 * Puts the program's generic progress window into the words of receipts. start announces how many
 * receipts are being laid out. laidOut counts receipts and advance counts pages, and each returns
 * what tell returns, false once the user has chosen "取消". The cancel text warns that receipts not
 * yet sent are not counted as printed.
 */
#include "pages/format/print_progress_window.h"

PrintProgressWindow::PrintProgressWindow(int receipts, QWidget *owner, const QString &title)
    : WorkProgressWindow(title, QStringLiteral("正在取消……没有送出的收据不计打印次数。"), owner), receipts_(receipts)
{
    setObjectName(QStringLiteral("PrintProgress"));
}

void PrintProgressWindow::start()
{
    WorkProgressWindow::start(QStringLiteral("正在排版 ") + QString::number(receipts_)
                              + QStringLiteral(" 张收据，请稍候……"));
}

bool PrintProgressWindow::laidOut(int done, int total)
{
    return tell(done, total,
                QStringLiteral("正在排版第 ") + QString::number(done) + QStringLiteral(" 张收据，共 ")
                    + QString::number(total) + QStringLiteral(" 张"));
}

bool PrintProgressWindow::advance(int done, int total)
{
    return tell(done, total,
                QStringLiteral("正在输出第 ") + QString::number(done) + QStringLiteral(" 页，共 ")
                    + QString::number(total) + QStringLiteral(" 页"));
}
