#pragma once
#include <QWidget>

class ReportEngine;

// Shows a report's prepared pages: page navigation, zoom modes, print and
// save as PDF. Embedded in a page, or inside the preview window.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Default, WholePage, PageWidth };

    explicit ReportPreview(QWidget *parent = nullptr);

    // The report whose prepared pages are shown; they are shown again each
    // time it is prepared.
    void setReport(ReportEngine *report);
    ReportEngine *report() const;

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const;
    // The zoom of the default mode: 1.0 shows a page at its real size.
    void setZoom(double zoom);
    double zoom() const;

    int pageCount() const;
    int currentPage() const; // from 0
    void setCurrentPage(int page);
};
