/*
 * A dialog with minimize and maximize buttons whose only content is a ReportPreview, sized to the
 * screen it opens on and given its report last.
 */
#include "platform/report/report_preview_window.h"

#include "platform/report/report_preview.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

ReportPreviewWindow::ReportPreviewWindow(ReportEngine *report, QWidget *parent)
    : QDialog(parent), preview_(new ReportPreview(this))
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    preview_->setObjectName(QStringLiteral("ReportPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen it assumes 1024 x 768.
    const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
    // At most 1000 x 900 and at most nine tenths of the room: 1366 x 728 gives 1000 x 655.
    resize(std::min(1000, room.width() * 9 / 10), std::min(900, room.height() * 9 / 10));
    preview_->setReport(report);
}
