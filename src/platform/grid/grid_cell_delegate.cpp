/*
 * Paints each cell by hand. The colour hook first sees the cell's row, column and display text and
 * may set text and background colours. Then the background or selection is filled, and last the
 * text is fitted into the padded cell.
 */
#include "platform/grid/grid_cell_delegate.h"

#include "platform/ui/fit_text.h"

#include <QPainter>

namespace {

constexpr int padding = 2;

} // namespace

GridCellDelegate::GridCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    CellColors colors;
    if (hook_)
        hook_(GridCell{index.row(), index.column(), text}, colors);

    // Active colours in every state: no greying when disabled, the same
    // highlight without focus.
    const QPalette &palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    const QRect &rect = option.rect;
    // Without a hook background, a selected row's highlighted text colour below replaces the
    // hook's text colour.
    QColor textColor = colors.text.isValid() ? colors.text : palette.color(QPalette::Active, QPalette::Text);
    if (colors.background.isValid()) {
        painter->fillRect(rect, colors.background);
        if (selected) {
            const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
            // The selection shows as two-pixel bars along the top and bottom edges, over the
            // hook's background.
            painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), highlight);
            painter->fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), highlight);
        }
    } else if (selected) {
        painter->fillRect(rect, palette.color(QPalette::Active, QPalette::Highlight));
        textColor = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    // An empty cell still gets its background and selection painted.
    if (text.isEmpty())
        return;
    const QRect textRect = rect.adjusted(padding, 0, -padding, 0);
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    painter->setPen(textColor);
    drawFittedText(*painter, textRect, alignment, text, option.font);
}
