#pragma once
#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class DataGrid;
class GridPrintLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

// Printing or previewing a grid failed; the message says why, in words
// for the user.
class GridPrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints a grid on pages: a page header and a page footer, each of a left,
// a centre and a right block of lines standing side by side, and between
// them the grid's table (see GridPrintLayout). "&[Page]" and "&[Pages]" in
// the blocks become the page's number and the number of pages.
class GridPrinter : public QObject {
    Q_OBJECT
public:
    struct Blocks {
        QStringList left, centre, right;
    };

    explicit GridPrinter(QObject *parent = nullptr);
    ~GridPrinter() override;

    void setGrid(DataGrid *grid);
    DataGrid *grid() const;

    Blocks pageHeader, pageFooter;
    QFont headerFont;
    QMarginsF marginsMm{10, 10, 10, 10};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool fitToPageWidth = true;
    bool optimalColumnWidths = false;
    // A print of at least this many rows shows how far it has come, with
    // "取消"; a shorter one is over before the window could be read.
    int progressFromRows = 1000;

    // The pages the grid takes on the device's page as it is set up.
    int pageCount(QPagedPaintDevice &device);
    // Sets the printer to the margins and orientation, then paints every
    // page in its print range; false when the user stopped it with
    // "取消" (the job is dropped, a PDF file removed). Throws
    // GridPrintError when the printer cannot be painted on.
    bool print(QPrinter &printer);
    // Shows the print preview (modal, maximisable, A4, in the orientation
    // set) and returns when it closes; the user prints from there. False
    // when the last print or preview was stopped with "取消", which also
    // closes the preview. Throws GridPrintError when the pages could not
    // be painted.
    bool preview(QWidget *parent);

    // Stands in for the preview window: receives the printer set up as the
    // preview would set it and the routine that paints the pages on it.
    using PreviewRunner = std::function<void(QPrinter &printer, const std::function<void(QPrinter *)> &paint)>;
    // An empty runner brings the real window back.
    static void setPreviewRunner(PreviewRunner runner);
    // The preview window (or the runner standing in for it) for pages that
    // `paint` draws: also for printouts that are not a grid's.
    static void runPreview(QPrinter &printer, const std::function<void(QPrinter *)> &paint, QWidget *parent);

    // "&[Page]" and "&[Pages]" replaced in a block's line.
    static QString withPageNumbers(QString line, int page, int pages);

private:
    struct Frame;
    Frame frameFor(QPagedPaintDevice &device);
    GridPrintLayout &layoutFor(QPagedPaintDevice &device, const Frame &frame);
    void setUp(QPrinter &printer) const;
    // Paints the pages in the printer's range; the reason when it cannot.
    // Sets cancelled_ when the user stopped it.
    QString paint(QPrinter &printer);
    // A print stopped with "取消": the preview it ran in closes too.
    void stopped();
    void paintBlocks(QPainter &painter, const Blocks &blocks, const QFont &font, double top, double width,
                     double lineHeight, int page, int pages) const;

    QPointer<DataGrid> grid_;
    // Kept while the page size stays, so a preview that repaints does not
    // lay the grid out again.
    std::unique_ptr<GridPrintLayout> layout_;
    QSizeF layoutPage_;
    int layoutResolution_ = 0;
    bool cancelled_ = false;
};
