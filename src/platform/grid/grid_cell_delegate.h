#pragma once
#include "platform/grid/grid_column.h"

#include <QStyledItemDelegate>

#include <functional>

// Draws the grid's cells: text in the column's alignment on the cell area,
// the selected row in the highlight colours whether or not the grid has
// focus or is enabled, and what the page's colour hook gives a cell.
//
// On the selected row a cell the hook gave a background keeps it, framed
// in the highlight colour, so a warning colour still shows on the current
// row.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using ColorHook = std::function<void(const GridCell &cell, CellColors &colors)>;

    explicit GridCellDelegate(QObject *parent = nullptr);

    void setColorHook(ColorHook hook) { hook_ = std::move(hook); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ColorHook hook_;
};
