/*
 * Draws a prepared report as a column of pages on a grey ground. setPages works out each page's
 * top and the widget's minimum size, from which the surrounding scroll area takes its extent.
 * paintEvent paints only the pages the exposed area touches, each clipped and translated so that
 * report::paintPage draws from the page's own corner. Only a pointer to the report is kept, so the
 * report must outlive its use here.
 */
#include "platform/report/page_canvas.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    // paintEvent fills the whole exposed area itself, starting with the grey.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize PageCanvas::pageSize(int page) const
{
    const QSizeF mm = pages_->pages[size_t(page)].size;
    // Whole pixels that never exceed the scaled size, so that a page made
    // to fit does fit.
    return QSize(int(std::floor(mm.width() * scale_)), int(std::floor(mm.height() * scale_)));
}

// For example, two 297 mm pages at 2 pixels per millimetre are 594 px high each: their tops are 12
// and 618, and the minimum height is 1224.
void PageCanvas::setPages(const report::PreparedReport *pages, double pixelsPerMm)
{
    pages_ = pages;
    scale_ = pixelsPerMm;
    tops_.clear();
    int y = gap;
    int widest = 0;
    const int count = pages ? int(pages->pages.size()) : 0;
    for (int page = 0; page < count; ++page) {
        tops_.push_back(y);
        const QSize size = pageSize(page);
        y += size.height() + gap;
        widest = std::max(widest, size.width());
    }
    setMinimumSize(widest + 2 * gap, y);
    update();
}

QRect PageCanvas::pageRect(int page) const
{
    if (page < 0 || page >= pageCount())
        return QRect();
    const QSize size = pageSize(page);
    // Centring uses the current width. At the minimum width the widest page sits exactly one gap
    // from the left.
    return QRect(QPoint((width() - size.width()) / 2, tops_[size_t(page)]), size);
}

int PageCanvas::pageAt(int y) const
{
    // upper_bound finds the first page starting below y; the one before it starts at or above y.
    // Above the first page, or with no pages, this gives 0.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    return std::max(0, int(after - tops_.begin()) - 1);
}

void PageCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    for (int page = 0; page < pageCount(); ++page) {
        const QRect rect = pageRect(page);
        // The area is widened by 4 px so that a page whose shadow alone is exposed is still
        // painted.
        if (!rect.adjusted(0, 0, 4, 4).intersects(event->rect()))
            continue;
        painter.fillRect(rect.translated(4, 4), QColor(0x40, 0x40, 0x40));
        painter.fillRect(rect, Qt::white);
        painter.save();
        painter.setClipRect(rect);
        painter.translate(rect.topLeft());
        report::paintPage(painter, pages_->pages[size_t(page)], scale_);
        painter.restore();
    }
}
