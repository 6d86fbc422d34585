#pragma once
#include <QDialog>

class ReportEngine;
class ReportPreview;

// A report's pages in a window of their own; Escape closes it.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(ReportEngine *report, QWidget *parent = nullptr);

    ReportPreview *preview() const { return preview_; }

private:
    ReportPreview *preview_;
};
