/*
 * Builds and drives the export progress box. The constructor lays out a black-bordered panel with
 * a bold note and a gauge ranged to the record count, and centres the box on the primary screen.
 * start shows it, advance moves the gauge and finishing switches the gauge to busy. All three
 * paint through paintNow, which also pumps events and restarts the timer that advance uses to
 * space its repaints. start must come first, since it is paintNow that first starts that timer.
 */
#include "lists/export_progress_window.h"

#include "platform/ui/gauge_bar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The shortest gap between two repaints asked for by advance, in milliseconds.
constexpr int paintIntervalMs = 50;

} // namespace

ExportProgressWindow::ExportProgressWindow(int records, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("ExportProgress"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(300, 100);
    setFont(QFont(QStringLiteral("宋体"), 9));
    // The black line round the window, and the raised panel inside it.
    setStyleSheet(QStringLiteral("#ExportProgress { background: black; }"));

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel"));
    // Inset one pixel on each side, so the black window background shows as a one-pixel border.
    panel->setGeometry(1, 1, 298, 98);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);

    note_ = new QLabel(QStringLiteral("正在导出数据，请稍候......"), panel);
    note_->setObjectName(QStringLiteral("Note"));
    QFont bold = font();
    bold.setBold(true);
    note_->setFont(bold);
    // The minus one offsets the panel's one-pixel inset, keeping the note 25 px from the window's
    // corner.
    note_->move(25 - 1, 25 - 1);
    note_->adjustSize();

    gauge_ = new GaugeBar(panel);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setGeometry(20 - 1, 50 - 1, 260, 13);
    // At least 1, so a zero-record export still gets a real range instead of the busy one.
    gauge_->setRange(0, std::max(records, 1));
    gauge_->setValue(0);
    gauge_->setFormat(QStringLiteral("%p%"));
    gauge_->setAlignment(Qt::AlignCenter);
    // Blue on white; the figure white where it stands on the blue.
    QPalette colours = gauge_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Highlight, Qt::blue);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Mid, Qt::gray);
    gauge_->setPalette(colours);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place(QPoint(), size());
        place.moveCenter(screen->geometry().center());
        move(place.topLeft());
    }
}

void ExportProgressWindow::start()
{
    show();
    paintNow();
}

void ExportProgressWindow::advance(int done)
{
    // A paint is skipped when the last one was under 50 ms ago, but never for the final count, so
    // the gauge always reaches full; with 1000 records, done = 1000 paints even right after
    // another paint.
    if (sincePaint_.elapsed() < paintIntervalMs && done < gauge_->maximum())
        return;
    gauge_->setValue(done);
    paintNow();
}

void ExportProgressWindow::finishing()
{
    note_->setText(QStringLiteral("正在写入文件，请稍候......"));
    note_->adjustSize();
    // A 0..0 range is what makes the gauge show busy instead of a percentage.
    gauge_->setRange(0, 0);
    paintNow();
}

void ExportProgressWindow::paintNow()
{
    repaint();
    // Lets the system draw the window (and others it covered); the window
    // being modal, input for the rest of the program is turned away.
    QCoreApplication::processEvents();
    // The timer restarts after processEvents, so time spent handling events does not count against
    // the next interval.
    sincePaint_.restart();
}
