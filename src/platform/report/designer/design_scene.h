#pragma once
#include <QGraphicsScene>
#include <QHash>
#include <QStringList>

class BandItem;
class DesignDocument;
class ObjectItem;
class PageItem;

// The canvas of one page of the template being designed. It shows the
// document and turns what is done with the mouse into its steps.
class DesignScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DesignScene(DesignDocument &document, QObject *parent = nullptr);

    DesignDocument &document() { return document_; }
    void showPage(int page);
    int pageIndex() const { return page_; }

    // The view's zoom, so that grips keep their size on screen.
    double pixelsPerMm() const { return pixelsPerMm_; }
    void setPixelsPerMm(double pixels) { pixelsPerMm_ = pixels; }

    // Objects and band edges land on a grid of whole millimetres; the grid
    // shows as dots.
    static constexpr double gridStep = 1.0;
    bool snapping() const { return snapping_; }
    void setSnapping(bool on);
    double snap(double mm) const;

    // The selected objects, the one picked first ahead of the others in
    // the order of the template: aligning takes the first as its measure.
    QStringList selectedNames() const;
    void selectNames(const QStringList &names);
    ObjectItem *objectItem(const QString &name) const;
    BandItem *bandItem(const QString &name) const;
    BandItem *bandItemAt(QPointF scenePoint) const;

    // The band new objects go on: the one last clicked, or the one of the
    // selection; empty when the page has none.
    QString currentBand() const;
    void setCurrentBand(const QString &name);

    // Every item back where the document has it: a drag given up.
    void cancelDrags() { sync(); }

    // From the items, when a drag ends.
    void objectReshaped(const QString &name, const QRectF &geometry);
    void bandResized(const QString &name, double height);

signals:
    void currentBandChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void sync();
    void commitMoves();

    DesignDocument &document_;
    int page_ = 0;
    double pixelsPerMm_ = 4;
    bool snapping_ = true;
    PageItem *paper_ = nullptr;
    QHash<QString, BandItem *> bands_;
    QHash<QString, ObjectItem *> objects_;
    QString primary_, currentBand_;
};
