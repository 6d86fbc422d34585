/*
 * Shows a copy of a report's prepared pages on a PageCanvas inside a scroll area, with a toolbar
 * whose navigation, zoom and output actions follow the page in view. setReport connects to the
 * engine so that each preparation reaches takePages, which copies the pages, returns to the first
 * page and lays them out again through applyZoom. applyZoom works out a scale from the zoom mode
 * and the viewport, gives it to the canvas and scrolls back to the current page. When the user
 * scrolls, scrolled picks the page in view. Moves the code makes itself set navigating_, so that
 * scrolled ignores the scroll bar changes they cause. updateControls brings the label, the enabled
 * states and the checked modes up to date after each change.
 */
#include "platform/report/report_preview.h"

#include "platform/report/page_canvas.h"
#include "platform/report/pdf_dialog.h"
#include "platform/report/report_engine.h"
#include "platform/ui/user_message.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each zoom step multiplies or divides by 1.25, within 0.1 to 8 times real size. Zooming in from
// 7.0 gives 8.75, which is held at 8.0.
constexpr double zoomStep = 1.25, smallestZoom = 0.1, largestZoom = 8.0;

} // namespace

// applyZoom runs last, because it and updateControls use the canvas, the scroll area and every
// action built above.
ReportPreview::ReportPreview(QWidget *parent) : QWidget(parent)
{
    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("previewToolBar"));
    // Words where there is no picture, pictures alone for the page arrows:
    // the whole bar fits the narrow preview of a page.
    tools->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The class's own three-argument addAction, not QWidget's: it makes an action owned by this
    // widget, and only the toolbar line that follows puts the action on the bar.
    print_ = addAction(QStringLiteral("printAction"), QStringLiteral("打印"), QStringLiteral("选择打印机和份数后打印"));
    savePdf_ = addAction(QStringLiteral("savePdfAction"), QStringLiteral("保存为PDF"), QStringLiteral("把报表保存为PDF文件"));
    tools->addAction(print_);
    tools->addAction(savePdf_);
    tools->addSeparator();

    wholePage_ = addAction(QStringLiteral("wholePageAction"), QStringLiteral("整页"), QStringLiteral("显示整页"));
    pageWidth_ = addAction(QStringLiteral("pageWidthAction"), QStringLiteral("页宽"), QStringLiteral("页面宽度适合窗口"));
    realSize_ = addAction(QStringLiteral("realSizeAction"), QStringLiteral("100%"), QStringLiteral("实际大小（100%）"));
    zoomOut_ = addAction(QStringLiteral("zoomOutAction"), QStringLiteral("缩小"), QStringLiteral("缩小"));
    zoomIn_ = addAction(QStringLiteral("zoomInAction"), QStringLiteral("放大"), QStringLiteral("放大"));
    // The checked state of these three is set by updateControls from mode_ and zoom_, not by
    // clicks alone.
    for (QAction *mode : {wholePage_, pageWidth_, realSize_})
        mode->setCheckable(true);
    for (QAction *action : {wholePage_, pageWidth_, realSize_, zoomOut_, zoomIn_})
        tools->addAction(action);
    tools->addSeparator();

    first_ = addAction(QStringLiteral("firstPageAction"), QStringLiteral("首页"), QStringLiteral("第一页"));
    previous_ = addAction(QStringLiteral("previousPageAction"), QStringLiteral("上一页"), QStringLiteral("上一页"));
    next_ = addAction(QStringLiteral("nextPageAction"), QStringLiteral("下一页"), QStringLiteral("下一页"));
    last_ = addAction(QStringLiteral("lastPageAction"), QStringLiteral("末页"), QStringLiteral("最后一页"));
    first_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    previous_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekBackward));
    next_->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    last_->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    tools->addAction(first_);
    tools->addAction(previous_);
    pageLabel_ = new QLabel(tools);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    pageLabel_->setContentsMargins(8, 0, 8, 0);
    tools->addWidget(pageLabel_);
    tools->addAction(next_);
    tools->addAction(last_);

    // Made without a parent; QScrollArea::setWidget takes it over.
    canvas_ = new PageCanvas;
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("previewScrollArea"));
    scroll_->setWidget(canvas_);
    scroll_->setBackgroundRole(QPalette::Dark);
    // With the bar always there, the viewport keeps one width, so the page-width scale does not
    // change as a bar appears or vanishes.
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Resizes of the viewport reach eventFilter, which lays the pages out again.
    scroll_->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(scroll_);

    connect(first_, &QAction::triggered, this, [this] { setCurrentPage(0); });
    // Previous and next may ask for a page out of range; setCurrentPage clamps it.
    connect(previous_, &QAction::triggered, this, [this] { setCurrentPage(current_ - 1); });
    connect(next_, &QAction::triggered, this, [this] { setCurrentPage(current_ + 1); });
    connect(last_, &QAction::triggered, this, [this] { setCurrentPage(pageCount() - 1); });
    connect(wholePage_, &QAction::triggered, this, [this] { setZoomMode(ZoomMode::WholePage); });
    connect(pageWidth_, &QAction::triggered, this, [this] { setZoomMode(ZoomMode::PageWidth); });
    connect(realSize_, &QAction::triggered, this, [this] {
        zoom_ = 1.0;
        setZoomMode(ZoomMode::Default);
    });
    connect(zoomIn_, &QAction::triggered, this, [this] {
        // Zooming starts from the scale on screen, not from zoom_, so leaving a fitting mode at
        // 0.8 goes on to 1.0.
        zoom_ = std::min(largestZoom, displayZoom() * zoomStep);
        setZoomMode(ZoomMode::Default);
    });
    connect(zoomOut_, &QAction::triggered, this, [this] {
        zoom_ = std::max(smallestZoom, displayZoom() / zoomStep);
        setZoomMode(ZoomMode::Default);
    });
    connect(print_, &QAction::triggered, this, [this] {
        // report_ is a QPointer and is null once the engine is gone.
        if (report_)
            report_->printChoosingPrinter(this);
    });
    connect(savePdf_, &QAction::triggered, this, &ReportPreview::savePdf);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, &ReportPreview::scrolled);

    // With no pages yet this shows "0 of 0" and leaves the navigation, print and save actions
    // disabled.
    applyZoom();
}

ReportPreview::~ReportPreview() = default;

QAction *ReportPreview::addAction(const QString &name, const QString &text, const QString &tip)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(tip);
    return action;
}

// Every connection from the old engine to this widget is dropped. The pages are taken again even
// when the same engine is passed.
void ReportPreview::setReport(ReportEngine *report)
{
    if (report_ != report) {
        if (report_)
            disconnect(report_, nullptr, this, nullptr);
        report_ = report;
        if (report) {
            connect(report, &ReportEngine::reportPrepared, this, &ReportPreview::takePages);
            // The shown pages are a copy and stay; only the print and save actions depend on the
            // engine still being there.
            connect(report, &QObject::destroyed, this, &ReportPreview::updateControls);
        }
    }
    takePages();
}

ReportEngine *ReportPreview::report() const
{
    return report_;
}

void ReportPreview::takePages()
{
    // Without a report an empty PreparedReport is shown. The signal is sent even when the page was
    // already 0.
    pages_ = report_ ? report_->prepared() : report::PreparedReport();
    current_ = 0;
    applyZoom();
    emit currentPageChanged(current_);
}

void ReportPreview::setZoomMode(ZoomMode mode)
{
    mode_ = mode;
    applyZoom();
}

ReportPreview::ZoomMode ReportPreview::zoomMode() const
{
    return mode_;
}

// In a fitting mode the new zoom is only stored and takes effect when the mode goes back to
// Default.
void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, smallestZoom, largestZoom);
    if (mode_ == ZoomMode::Default)
        applyZoom();
}

double ReportPreview::zoom() const
{
    return zoom_;
}

double ReportPreview::displayZoom() const
{
    // Canvas pixels per millimetre over the screen's own. At 96 dpi one mm is 3.78 pixels, so a
    // canvas at 7.56 pixels per mm shows 2.0.
    return canvas_->pixelsPerMm() / (logicalDpiX() / 25.4);
}

int ReportPreview::pageCount() const
{
    return int(pages_.pages.size());
}

int ReportPreview::currentPage() const
{
    return current_;
}

void ReportPreview::setCurrentPage(int page)
{
    // With no pages current_ stays as it is.
    if (pageCount() == 0)
        return;
    page = std::clamp(page, 0, pageCount() - 1);
    const bool changed = page != current_;
    current_ = page;
    {
        const QScopedValueRollback<bool> moving(navigating_, true);
        // Scrolls to the page's top less the gap above it. navigating_ stops scrolled from
        // choosing a page from this new position.
        scroll_->verticalScrollBar()->setValue(canvas_->pageRect(page).top() - PageCanvas::gap);
    }
    updateControls();
    if (changed)
        emit currentPageChanged(current_);
}

// Works out the scale for the mode and lays the pages out again, keeping
// the current page in sight.
void ReportPreview::applyZoom()
{
    // Pixels per millimetre at real size. In Default mode zoom_ multiplies it.
    const double realSize = logicalDpiX() / 25.4;
    double scale = realSize * zoom_;
    if (mode_ != ZoomMode::Default && !pages_.pages.empty()) {
        // The fitting modes never need a horizontal scroll bar; without it
        // the viewport keeps its full height.
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The widest and the tallest pages are taken, so every page fits. Example: room 700 x 500,
        // pages 210 x 297 mm: page width gives 700/210 = 3.33 and whole page min(3.33, 500/297 =
        // 1.68) = 1.68.
        double widest = 1, highest = 1; // mm; never divide by an empty page
        for (const report::PreparedPage &page : pages_.pages) {
            widest = std::max(widest, page.size.width());
            highest = std::max(highest, page.size.height());
        }
        // One gap is kept on each side of the pages.
        const QSize room = scroll_->viewport()->size() - QSize(2 * PageCanvas::gap, 2 * PageCanvas::gap);
        // When the viewport is smaller than the gaps the room is taken as 1 pixel, so the scale
        // stays positive.
        scale = std::max(1.0, double(room.width())) / widest;
        if (mode_ == ZoomMode::WholePage)
            scale = std::min(scale, std::max(1.0, double(room.height())) / highest);
    } else {
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    {
        // The scroll bar follows the new size; the current page stays.
        const QScopedValueRollback<bool> moving(navigating_, true);
        // The canvas is given the address of pages_. takePages replaces pages_ before it calls
        // this, so the canvas is never left with pages that are gone.
        canvas_->setPages(&pages_, scale);
        fitCanvas();
    }
    // The layout changed, so the view scrolls back to the current page.
    if (!pages_.pages.empty())
        setCurrentPage(current_);
    updateControls();
}

void ReportPreview::scrolled()
{
    // Changes that setCurrentPage or a relayout cause are ignored.
    if (navigating_ || pageCount() == 0)
        return;
    QScrollBar *bar = scroll_->verticalScrollBar();
    // The page a third down the view; at the very end, the last page,
    // however short it is.
    const int page = bar->value() == bar->maximum() && bar->maximum() > 0
                         ? pageCount() - 1
                         : canvas_->pageAt(bar->value() + scroll_->viewport()->height() / 3);
    // Scrolling within one page sends no signal.
    if (page == current_)
        return;
    current_ = page;
    updateControls();
    emit currentPageChanged(current_);
}

void ReportPreview::updateControls()
{
    const int count = pageCount();
    // Shows 0 of 0 when there are no pages.
    pageLabel_->setText(QStringLiteral("第 %1 页 / 共 %2 页").arg(QString::number(count == 0 ? 0 : current_ + 1), QString::number(count)));
    // With no pages current_ is 0 and count - 1 is -1, so all four page actions are disabled.
    first_->setEnabled(current_ > 0);
    previous_->setEnabled(current_ > 0);
    next_->setEnabled(current_ < count - 1);
    last_->setEnabled(current_ < count - 1);
    wholePage_->setChecked(mode_ == ZoomMode::WholePage);
    pageWidth_->setChecked(mode_ == ZoomMode::PageWidth);
    // Checked only in Default mode at 1.0. A fitting mode that happens to show 100% does not check
    // it.
    realSize_->setChecked(mode_ == ZoomMode::Default && qFuzzyCompare(zoom_, 1.0));
    // The zoom in effect, whatever chose it; a click goes back to 100%.
    realSize_->setText(QString::number(qRound(displayZoom() * 100)) + u'%');
    print_->setEnabled(report_ && count > 0);
    savePdf_->setEnabled(report_ && count > 0);
}

// At least as large as the view, so that the pages stay centred on grey.
void ReportPreview::fitCanvas()
{
    // When the view is larger than the pages, the canvas is grown to fill it.
    canvas_->resize(canvas_->minimumSize().expandedTo(scroll_->viewport()->size()));
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
        // Default mode keeps its scale and only sizes the canvas to the view. The fitting modes
        // work out their scale again from the new size.
        if (mode_ == ZoomMode::Default)
            fitCanvas();
        else
            applyZoom();
    }
    // The event is not consumed; the viewport still handles its resize.
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::savePdf()
{
    if (!report_)
        return;
    const QString path = report::askPdfPath(this, report_->suggestedPdfName());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    const QString problem = report_->exportPdf(path);
    // The engine returns a message when the export fails and an empty string when it succeeds;
    // success is left to the engine to report.
    if (!problem.isEmpty())
        userMessage::tell(this, QStringLiteral("保存为PDF"), problem);
    else
        report_->tellPdfSaved(path);
}
