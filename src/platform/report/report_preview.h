#pragma once
#include "platform/report/prepared_report.h"

#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QScrollArea;
class PageCanvas;
class ReportEngine;

// Shows a report's prepared pages: page navigation, zoom modes, print and
// save as PDF. Embedded in a page, or inside the preview window.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { Default, WholePage, PageWidth };

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The report whose prepared pages are shown; they are shown again each
    // time it is prepared.
    void setReport(ReportEngine *report);
    ReportEngine *report() const;

    void setZoomMode(ZoomMode mode);
    ZoomMode zoomMode() const;
    // The zoom of the default mode: 1.0 shows a page at its real size.
    void setZoom(double zoom);
    double zoom() const;
    // The zoom in effect, whatever the mode: 1.0 is real size.
    double displayZoom() const;

    int pageCount() const;
    int currentPage() const; // from 0
    void setCurrentPage(int page);

signals:
    void currentPageChanged(int page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takePages();
    void applyZoom();
    void fitCanvas();
    void scrolled();
    void updateControls();
    void savePdf();
    QAction *addAction(const QString &name, const QString &text, const QString &tip);

    QPointer<ReportEngine> report_;
    report::PreparedReport pages_; // a copy: the report may be prepared again meanwhile
    ZoomMode mode_ = ZoomMode::Default;
    double zoom_ = 1.0;
    int current_ = 0;
    bool navigating_ = false;

    QScrollArea *scroll_ = nullptr;
    PageCanvas *canvas_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QAction *first_ = nullptr, *previous_ = nullptr, *next_ = nullptr, *last_ = nullptr;
    QAction *wholePage_ = nullptr, *pageWidth_ = nullptr, *realSize_ = nullptr, *zoomIn_ = nullptr,
            *zoomOut_ = nullptr;
    QAction *print_ = nullptr, *savePdf_ = nullptr;
};
