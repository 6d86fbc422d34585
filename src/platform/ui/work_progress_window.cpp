/*
 * Shows a modal progress window for work running on the window's own thread: start() shows it,
 * tell() updates the note and bar and lets events through so a click on 取消 arrives, and that click
 * sets a flag that later tell() calls return. Paints are spaced by sincePaint_, restarted after
 * each pass through the events.
 */
#include "platform/ui/work_progress_window.h"

#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"
#include "platform/ui/skin_panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int paintIntervalMs = 50;
constexpr int stripHeight = 30, cornerEllipse = 12;

} // namespace

WorkProgressWindow::WorkProgressWindow(const QString &title, const QString &cancelling, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("WorkProgress"));
    setWindowModality(Qt::ApplicationModal);
    makeFrameless(this, QSize(360, 140), cornerEllipse);
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet());
    skin::makeStripLabel(title, QRect(14, 4, 200, 22), this, "TitleLabel");

    auto *panel = new SkinPanel(QColor(174, 214, 223), this);
    panel->setGeometry(4, stripHeight, width() - 8, height() - stripHeight - 4);
    note_ = new QLabel(panel);
    note_->setObjectName(QStringLiteral("Note"));
    note_->setGeometry(16, 10, 320, 20);
    gauge_ = new QProgressBar(panel);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setGeometry(16, 38, 320, 16);
    // A range of 0 to 1 at 0 shows an empty bar until the first tell().
    gauge_->setRange(0, 1);
    gauge_->setValue(0);
    gauge_->setAlignment(Qt::AlignCenter);
    CancelButton = skin::makeButton(QStringLiteral("取消"), QRect(126, 66, 100, 30), panel, "CancelButton");
    connect(CancelButton, &QPushButton::clicked, this, [this, cancelling] {
        cancelled_ = true;
        note_->setText(cancelling);
    });
}

void WorkProgressWindow::start(const QString &note)
{
    note_->setText(note);
    centreOnOwner(this);
    show();
    paintNow();
}

bool WorkProgressWindow::tell(int done, int total, const QString &note)
{
    // The first step and the last are always shown.
    if (done > 0 && done < total && sincePaint_.isValid() && sincePaint_.elapsed() < paintIntervalMs)
        return !cancelled_;
    // After 取消 the cancelling note stays rather than being overwritten.
    if (!cancelled_)
        note_->setText(note);
    // A total of 0 becomes 1, so the range never collapses into a bar that only moves.
    gauge_->setRange(0, std::max(total, 1));
    gauge_->setValue(done);
    paintNow();
    return !cancelled_;
}

void WorkProgressWindow::cannotStop(const QString &why)
{
    CancelButton->setEnabled(false);
    CancelButton->setToolTip(why);
}

void WorkProgressWindow::paintNow()
{
    repaint();
    // The system draws the window and hands over a click on "取消"; the
    // window being modal, input for the rest of the program is turned away.
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so time spent in them does not count toward the
    // interval.
    sincePaint_.restart();
}

void WorkProgressWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    skin::paintWindowFrame(painter, rect(), stripHeight, cornerEllipse / 2);
}
