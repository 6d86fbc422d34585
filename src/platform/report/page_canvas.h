#pragma once
#include "platform/report/prepared_report.h"

#include <QWidget>

#include <vector>

// The pages of a preview, one under the other on grey, each white with a
// shadow, at a scale of pixels to the millimetre. Sits in a scroll area
// that resizes it; the pages stay centred across its width.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    // Space around and between pages, in pixels.
    static constexpr int gap = 12;

    void setPages(const report::PreparedReport *pages, double pixelsPerMm);
    double pixelsPerMm() const { return scale_; }
    int pageCount() const { return int(tops_.size()); }
    QRect pageRect(int page) const;
    // The page at a height of the canvas, or the one above the gap there.
    int pageAt(int y) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize pageSize(int page) const;

    const report::PreparedReport *pages_ = nullptr;
    double scale_ = 1;
    std::vector<int> tops_;
};
