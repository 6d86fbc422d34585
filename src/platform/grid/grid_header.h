#pragma once
#include "platform/grid/grid_column.h"

#include <QHeaderView>

class QAbstractItemView;

// The fill and the flat dividing lines of a title-coloured cell: titles,
// the row indicator and the footer row look alike.
void paintTitleCell(QPainter *painter, const QRect &rect, const QColor &color);
// A small filled triangle centred on `centre`: pointing up, down or right.
enum class Pointing { Up, Down, Right };
void paintTriangle(QPainter *painter, const QPoint &centre, Pointing pointing, const QColor &color);

// The title row: the columns' titles on the title colour, and at most one
// sort marker (up or down triangle) at the right of its title.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget *parent = nullptr);

    void setTitleColor(const QColor &color);
    void setSortMarker(int column, SortMarker marker);
    SortMarker sortMarker(int column) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QColor color_;
    int markedColumn_ = -1;
    SortMarker marker_ = SortMarker::None;
};

// The narrow column left of the rows: no numbers, a triangle on the
// current row.
class GridRowIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit GridRowIndicator(QAbstractItemView *view);

    void setTitleColor(const QColor &color);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QAbstractItemView *view_;
    QColor color_;
};
