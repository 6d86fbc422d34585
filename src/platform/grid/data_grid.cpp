#include "platform/grid/data_grid.h"

#include "platform/dataset/cursor_link.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid_model.h"
#include "platform/grid/grid_cell_delegate.h"
#include "platform/grid/grid_footer_bar.h"
#include "platform/grid/grid_header.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    // First: setting the model below lays the grid out.
    footer_ = new GridFooterBar(this);
    footer_->hide();
    header_ = new GridHeader(this);
    setHorizontalHeader(header_);
    indicator_ = new GridRowIndicator(this);
    setVerticalHeader(indicator_);
    model_ = new DataGridModel(this);
    setModel(model_);
    delegate_ = new GridCellDelegate(this);
    setItemDelegate(delegate_);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    // One height for every row, from the font: measuring rows would read
    // every row of the dataset.
    indicator_->setDefaultSectionSize(fontMetrics().height() + 4);

    setTitleColor(palette().color(QPalette::Active, QPalette::Button));
    setBackgroundColor(Qt::white);

    connect(header_, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(header_, &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    // Nor narrowed by hand below its footer figure.
    connect(header_, &QHeaderView::sectionResized, this, [this](int column) { widenColumnToFooter(column); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, indicator_->viewport(),
            qOverload<>(&QWidget::update));
}

DataGrid::~DataGrid() = default;

void DataGrid::setDataset(Dataset *dataset)
{
    if (dataset == dataset_)
        return;
    delete link_;
    link_ = nullptr;
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    // The model resets first, then the view follows the record, then the
    // footer is worked out: the order of these connections matters.
    if (dataset)
        connect(dataset, &Dataset::rowsAboutToChange, this, [this] { sidewaysKept_ = horizontalScrollBar()->value(); });
    model_->setDataset(dataset);
    if (dataset) {
        link_ = new CursorLink(dataset, selectionModel(), this);
        // After the link, which brings the current record into view at
        // the first column.
        connect(dataset, &Dataset::rowsChanged, this, &DataGrid::keepSidewaysScroll);
        connect(dataset, &Dataset::rowsChanged, this, &DataGrid::recomputeFooter);
        // Queued: by then the guarded pointer has let go of the dataset.
        connect(dataset, &QObject::destroyed, this, &DataGrid::recomputeFooter, Qt::QueuedConnection);
    }
    recomputeFooter();
}

Dataset *DataGrid::dataset() const
{
    return dataset_;
}

void DataGrid::setColumns(std::vector<GridColumn> columns)
{
    columns_ = std::move(columns);
    model_->setColumns(columns_);
    for (int column = 0; column < int(columns_.size()); ++column) {
        header_->resizeSection(column, columns_[size_t(column)].width);
        setColumnHidden(column, !columns_[size_t(column)].visible);
    }
    if (dataset_) // the reset lost the current row
        selectionModel()->setCurrentIndex(model_->index(dataset_->recNo(), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    recomputeFooter();
}

QString DataGrid::displayText(int row, int column) const
{
    return model_->displayText(row, column);
}

int DataGrid::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

bool DataGrid::hasFooter() const
{
    return std::any_of(columns_.begin(), columns_.end(),
                       [](const GridColumn &c) { return c.footer.kind != GridFooter::Kind::None; });
}

void DataGrid::recomputeFooter()
{
    const bool shown = hasFooter();
    std::vector<GridFooterBar::Cell> cells;
    if (shown) {
        const Snapshot *rows = dataset_ && dataset_->isOpen() ? &dataset_->snapshot() : nullptr;
        std::vector<FooterTotal> totals = footerTotals(rows, columns_);
        cells.reserve(totals.size());
        for (size_t c = 0; c < totals.size(); ++c)
            cells.push_back(GridFooterBar::Cell{std::move(totals[c]), columns_[c].footer.alignment});
    }
    footer_->setCells(std::move(cells));
    widenColumnsToFooter();
    if (footer_->isVisibleTo(this) != shown) {
        footer_->setVisible(shown);
        updateGeometries();
    }
}

void DataGrid::widenColumnsToFooter()
{
    for (int column = 0; column < int(footer_->cells().size()); ++column)
        widenColumnToFooter(column);
}

void DataGrid::widenColumnToFooter(int column)
{
    const int needed = footer_->wholeTextWidth(column);
    if (header_->sectionSize(column) < needed)
        header_->resizeSection(column, needed);
}

void DataGrid::keepSidewaysScroll()
{
    // Set now, and again once the reset rows are laid out and the scroll
    // range is known; by the next turn of the event loop at the latest.
    if (!sidewaysKept_)
        return;
    horizontalScrollBar()->setValue(*sidewaysKept_);
    QTimer::singleShot(0, this, [this] {
        if (sidewaysKept_)
            horizontalScrollBar()->setValue(*std::exchange(sidewaysKept_, std::nullopt));
    });
}

QString DataGrid::footerText(int column) const
{
    const auto &cells = footer_->cells();
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].total.text : QString();
}

QVariant DataGrid::footerValue(int column) const
{
    const auto &cells = footer_->cells();
    return column >= 0 && column < int(cells.size()) ? cells[size_t(column)].total.value : QVariant();
}

void DataGrid::setTitleColor(const QColor &color)
{
    titleColor_ = color;
    header_->setTitleColor(color);
    indicator_->setTitleColor(color);
    footer_->setColor(color);
    if (auto *corner = findChild<QAbstractButton *>()) {
        QPalette colors = corner->palette();
        colors.setColor(QPalette::Button, color);
        colors.setColor(QPalette::Window, color);
        corner->setPalette(colors);
    }
}

void DataGrid::setBackgroundColor(const QColor &color)
{
    backgroundColor_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Base, color);
    setPalette(colors);
    // Under a style sheet the viewport keeps a palette of its own instead
    // of inheriting the view's, and it is the viewport that paints.
    QPalette viewportColors = viewport()->palette();
    viewportColors.setColor(QPalette::Base, color);
    viewport()->setPalette(viewportColors);
}

QColor DataGrid::backgroundColor() const
{
    return backgroundColor_;
}

void DataGrid::setCellColorHook(CellColorHook hook)
{
    delegate_->setColorHook(std::move(hook));
    viewport()->update();
}

void DataGrid::setSortMarker(int column, SortMarker marker)
{
    header_->setSortMarker(column, marker);
}

SortMarker DataGrid::sortMarker(int column) const
{
    return header_->sortMarker(column);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!currentIndex().isValid()) {
            event->ignore();
            return;
        }
        event->accept();
        emit rowActivated();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Home and End go to the first and last row, as rows are what one
    // selects here, not cells.
    if (action == MoveHome || action == MoveEnd) {
        const int rows = model_->rowCount();
        if (rows == 0)
            return QModelIndex();
        return model_->index(action == MoveHome ? 0 : rows - 1, std::max(currentIndex().column(), 0));
    }
    return QTableView::moveCursor(action, modifiers);
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit rowActivated();
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        // The menu acts on the row clicked.
        const QModelIndex clicked = indexAt(viewport()->mapFromGlobal(at));
        if (clicked.isValid())
            setCurrentIndex(clicked);
    } else if (currentIndex().isValid()) {
        at = viewport()->mapToGlobal(visualRect(currentIndex()).center());
    }
    event->accept();
    emit contextMenuRequested(at);
}

void DataGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dx != 0)
        footer_->update();
}

void DataGrid::updateGeometries()
{
    // The margin change below resizes the viewport, which asks for this
    // again; the outer call does the whole work.
    if (layingOut_)
        return;
    layingOut_ = true;
    const int scrolled = verticalScrollBar()->value();
    for (int pass = 0; pass < 2; ++pass) {
        QTableView::updateGeometries();
        const int width = viewport()->width();
        reserveFooterSpace();
        // A scroll bar that came or went changed the width the base class
        // measured the columns against.
        if (viewport()->width() == width)
            break;
    }
    verticalScrollBar()->setValue(scrolled);
    if (sidewaysKept_) {
        horizontalScrollBar()->setValue(*sidewaysKept_);
        sidewaysKept_.reset();
    }
    layingOut_ = false;
}

// The base class lays the viewport out down to the bottom edge; the footer
// takes a strip there, so the rows, the row indicator and the vertical
// scroll range are fitted to the shorter viewport.
void DataGrid::reserveFooterSpace()
{
    const int height = footer_->isVisibleTo(this) ? indicator_->defaultSectionSize() + 2 : 0;
    QMargins margins = viewportMargins();
    if (margins.bottom() != height) {
        margins.setBottom(height);
        setViewportMargins(margins);
    }
    if (height == 0)
        return;
    const QRect area = viewport()->geometry();
    const int left = indicator_->isHidden() ? area.left() : indicator_->x();
    indicator_->setGeometry(indicator_->x(), area.top(), indicator_->width(), area.height());
    fitVerticalScrollRange();
    footer_->setGeometry(left, area.bottom() + 1, area.right() + 1 - left, height);
    footer_->raise();
}

void DataGrid::fitVerticalScrollRange()
{
    QScrollBar *bar = verticalScrollBar();
    const int shown = viewport()->height();
    if (verticalScrollMode() == ScrollPerItem) {
        const int rows = indicator_->count();
        const int fitting = std::max(1, shown / std::max(1, indicator_->defaultSectionSize()));
        bar->setRange(0, std::max(0, rows - fitting));
        bar->setPageStep(fitting);
    } else {
        bar->setPageStep(shown);
        bar->setRange(0, std::max(0, indicator_->length() - shown));
    }
}
