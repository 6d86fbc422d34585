#pragma once
#include "platform/grid/footer_totals.h"

#include <QWidget>

#include <vector>

class QTableView;

// The footer row below a grid's rows. It paints each column's cell where
// the column stands at that moment (after a resize or a sideways scroll),
// from totals worked out when the rows changed, never while painting.
class GridFooterBar : public QWidget {
    Q_OBJECT
public:
    explicit GridFooterBar(QTableView *grid);

    struct Cell {
        FooterTotal total;
        Qt::Alignment alignment;
    };
    void setCells(std::vector<Cell> cells);
    const std::vector<Cell> &cells() const { return cells_; }
    void setColor(const QColor &color);

    // Where a column's footer cell stands, in this bar's coordinates; empty
    // for a column out of range.
    QRect cellRect(int column) const;
    // The width a column needs to show its footer text whole in the bar's
    // type; 0 for no text.
    int wholeTextWidth(int column) const;
    // Between a cell's edge and its text, each side.
    static constexpr int textMargin = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Where the grid's viewport starts, in this bar's coordinates.
    int viewportLeft() const;

    QTableView *grid_;
    std::vector<Cell> cells_;
    QColor color_;
};
