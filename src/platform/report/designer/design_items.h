#pragma once
#include "platform/report/report_template.h"

#include <QGraphicsItem>

class DesignScene;

// The canvas's items, in millimetres: the paper, one item per band stacked
// from the top margin, and one item per object, a child of its band, so an
// object's position is its geometry within the band.

class PageItem : public QGraphicsItem {
public:
    void setPage(const report::ReportPage &page);
    void setGridShown(bool shown);
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    report::ReportPage page_; // bands left out
    bool grid_ = true;
};

class BandItem : public QGraphicsItem {
public:
    static constexpr int Type = UserType + 1;
    // The band's tab with its name stands in the left margin and beyond.
    static constexpr double tabWidth = 26;

    BandItem(const report::Band &band, double width, double leftMargin);
    int type() const override { return Type; }
    const report::Band &band() const { return band_; }
    double width() const { return width_; }
    void setBand(const report::Band &band, double width, double leftMargin);
    void setCurrent(bool current);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    DesignScene *designScene() const;
    QRectF tabRect() const;
    // Its name, its kind and data link, whether it prints.
    QStringList tabLines() const;
    bool onLowerEdge(QPointF at) const;
    double edgeReach() const; // how near the lower edge counts as on it, in mm

    report::Band band_; // objects left out
    double width_ = 0, leftMargin_ = 0;
    double dragHeight_ = -1; // while the lower edge is dragged
    bool current_ = false;
};

class ObjectItem : public QGraphicsItem {
public:
    static constexpr int Type = UserType + 2;

    explicit ObjectItem(const report::ReportObject &object);
    int type() const override { return Type; }
    const report::ReportObject &object() const { return object_; }
    QString name() const { return object_.name; }
    QString bandName() const;
    void setObject(const report::ReportObject &object);
    // The geometry on show, which a drag may have changed.
    QRectF shownGeometry() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    DesignScene *designScene() const;
    // The grips of a selected object: corners and sides of a box, the two
    // ends of a line. -1: none at that point.
    std::vector<QPointF> grips() const;
    int gripAt(QPointF at) const;
    double gripReach() const;
    QRectF localRect() const;

    report::ReportObject object_;
    int resizing_ = -1;
    QRectF resized_;
};
