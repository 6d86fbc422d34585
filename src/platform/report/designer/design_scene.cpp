/*
 * Keeps a QGraphicsScene of one page in step with the design document, and turns mouse work on it
 * into document changes. The constructor adds the paper and runs sync on each changed signal of
 * the document. sync updates or makes one band item per band and one object item per object, kept
 * in hashes by name. Mouse presses set the primary object and the current band. Releases write
 * dragged positions back through commitMoves. Items report drags that resize an object or a band
 * through objectReshaped and bandResized, and each of these edits goes through document_.change.
 */
#include "platform/report/designer/design_scene.h"

#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_items.h"
#include "platform/report/designer/template_edits.h"

#include <QGraphicsSceneMouseEvent>

#include <algorithm>
#include <cmath>

using report::Band;
using report::ReportObject;
using report::ReportPage;

DesignScene::DesignScene(DesignDocument &document, QObject *parent) : QGraphicsScene(parent), document_(document)
{
    paper_ = new PageItem;
    // Negative Z keeps the paper under the band and object items.
    paper_->setZValue(-10);
    addItem(paper_);
    connect(&document_, &DesignDocument::changed, this, &DesignScene::sync);
    // The first sync shows the document as it stands, before any change arrives.
    sync();
}

void DesignScene::showPage(int page)
{
    page_ = page;
    sync();
}

void DesignScene::setSnapping(bool on)
{
    snapping_ = on;
    paper_->setGridShown(on);
}

double DesignScene::snap(double mm) const
{
    // With gridStep 1, 12.4 mm becomes 12 and 12.5 becomes 13; with snapping off the value passes
    // through as it is.
    return snapping_ ? std::round(mm / gridStep) * gridStep : mm;
}

// Brings the items in line with the document: items of bands and objects
// that stay are updated in place, so a drag in progress keeps its item.
void DesignScene::sync()
{
    const std::vector<ReportPage> &pages = document_.layout().pages;
    // When the page shown no longer exists, for example after pages were removed, the scene falls
    // back to the first page.
    if (page_ >= int(pages.size()))
        page_ = 0;
    // A template with no pages shows an empty page, so the loops below run over no bands.
    static const ReportPage none;
    const ReportPage &page = pages.empty() ? none : pages[size_t(page_)];
    paper_->setPage(page);

    // The previous items are taken out of the hashes. Those found again by name are reused and the
    // rest are deleted at the end, so a dragged item survives a change made during the drag.
    QHash<QString, BandItem *> oldBands = std::exchange(bands_, {});
    QHash<QString, ObjectItem *> oldObjects = std::exchange(objects_, {});
    // Bands span the paper inside its side margins: a 210 mm page with 10 mm margins gives 190 mm.
    const double width = page.width - page.margins.left() - page.margins.right();
    // Bands stack down from the top margin, each placed at y, and y then grows by that band's
    // height.
    double y = page.margins.top();
    for (const Band &band : page.bands) {
        BandItem *item = oldBands.take(band.name);
        if (item) {
            item->setBand(band, width, page.margins.left());
        } else {
            item = new BandItem(band, width, page.margins.left());
            addItem(item);
        }
        item->setPos(page.margins.left(), y);
        item->setCurrent(band.name == currentBand_);
        bands_.insert(band.name, item);
        y += band.height;
        for (const ReportObject &object : band.objects) {
            ObjectItem *shown = oldObjects.take(object.name);
            // An object now on another band gets a new item under that band, because its position
            // is read relative to its parent band.
            if (shown && shown->parentItem() != item) {
                delete shown;
                shown = nullptr;
            }
            if (shown) {
                shown->setObject(object);
            } else {
                shown = new ObjectItem(object);
                shown->setParentItem(item);
            }
            objects_.insert(object.name, shown);
        }
    }
    // Objects go first: deleting a band item also deletes its child items, and any of those still
    // in oldObjects would then be deleted twice.
    qDeleteAll(oldObjects);
    qDeleteAll(oldBands);
    // A current band that no longer exists is cleared, which also emits currentBandChanged.
    if (!bands_.contains(currentBand_))
        setCurrentBand(QString());
    // The scene reaches 10 mm beyond the paper and every item, so tabs in the margin and objects
    // outside the paper can be scrolled to.
    setSceneRect(paper_->boundingRect().united(itemsBoundingRect()).adjusted(-10, -10, 10, 10));
}

QStringList DesignScene::selectedNames() const
{
    QStringList names;
    const std::vector<ReportPage> &pages = document_.layout().pages;
    if (pages.empty())
        return names;
    for (const Band &band : pages[size_t(page_)].bands)
        for (const ReportObject &object : band.objects)
            if (ObjectItem *item = objects_.value(object.name); item && item->isSelected())
                names << object.name;
    // removeOne fails when the primary object is not selected, and the names then stay in template
    // order.
    if (names.removeOne(primary_))
        names.prepend(primary_);
    return names;
}

void DesignScene::selectNames(const QStringList &names)
{
    clearSelection();
    for (const QString &name : names)
        if (ObjectItem *item = objects_.value(name))
            item->setSelected(true);
    // An empty list leaves primary_ empty, since value(0) yields an empty string.
    primary_ = names.value(0);
    if (ObjectItem *first = objects_.value(primary_))
        setCurrentBand(first->bandName());
}

ObjectItem *DesignScene::objectItem(const QString &name) const
{
    return objects_.value(name);
}

BandItem *DesignScene::bandItem(const QString &name) const
{
    return bands_.value(name);
}

BandItem *DesignScene::bandItemAt(QPointF scenePoint) const
{
    for (BandItem *band : bands_) {
        // Only y is tested, so a point anywhere across a band's row, margins included, finds that
        // band.
        const QRectF area(band->pos(), QSizeF(band->boundingRect().right(), band->band().height));
        if (scenePoint.y() >= area.top() && scenePoint.y() < area.bottom())
            return band;
    }
    return nullptr;
}

QString DesignScene::currentBand() const
{
    // With no band clicked, the first MasterData band is used, otherwise the first band.
    if (!currentBand_.isEmpty())
        return currentBand_;
    const std::vector<ReportPage> &pages = document_.layout().pages;
    if (pages.empty() || pages[size_t(page_)].bands.empty())
        return QString();
    for (const Band &band : pages[size_t(page_)].bands)
        if (band.kind == Band::Kind::MasterData)
            return band.name;
    return pages[size_t(page_)].bands.front().name;
}

void DesignScene::setCurrentBand(const QString &name)
{
    // Setting the same band again emits nothing.
    if (name == currentBand_)
        return;
    currentBand_ = name;
    for (BandItem *band : bands_)
        band->setCurrent(band->band().name == name);
    emit currentBandChanged();
}

void DesignScene::objectReshaped(const QString &name, const QRectF &geometry)
{
    // One undoable step: the new geometry, then keepInBands for that object.
    document_.change(QStringLiteral("改变大小"), [&](report::ReportTemplate &layout) {
        if (ReportObject *object = report::findObject(layout, name))
            object->geometry = geometry;
        report::edit::keepInBands(layout, {name});
    });
}

void DesignScene::bandResized(const QString &name, double height)
{
    document_.change(QStringLiteral("改变数据区高度"), [&](report::ReportTemplate &layout) {
        // Never above its objects, which would then print elsewhere.
        if (Band *band = report::findBand(layout, name))
            band->height = std::max(height, report::edit::lowestObject(*band));
    });
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The base handler runs first, so the item that took the press is already the mouse grabber.
    QGraphicsScene::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QGraphicsItem *hit = mouseGrabberItem();
    if (hit && hit->type() == ObjectItem::Type) {
        const auto *object = static_cast<const ObjectItem *>(hit);
        // A plain click makes the clicked object primary. With Shift or Ctrl it also becomes
        // primary when the old primary is no longer selected; otherwise the first pick stays
        // first.
        if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
            || !selectedNames().contains(primary_))
            primary_ = object->name();
        setCurrentBand(object->bandName());
    } else if (hit && hit->type() == BandItem::Type) {
        // The band's tab or edge: the band, not the objects, is in hand.
        clearSelection();
        setCurrentBand(static_cast<const BandItem *>(hit)->band().name);
    } else if (BandItem *band = bandItemAt(event->scenePos())) {
        setCurrentBand(band->band().name);
    } else {
        setCurrentBand(QString());
    }
}

void DesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    // Committing after the base release reads the items' final positions.
    commitMoves();
}

// Objects dragged to a new place become one step together.
void DesignScene::commitMoves()
{
    QHash<QString, QPointF> moved;
    // An item's pos is its position within its band, the same frame as the geometry, so any
    // difference means the item was dragged.
    for (ObjectItem *item : std::as_const(objects_))
        if (item->pos() != item->object().geometry.topLeft())
            moved.insert(item->name(), item->pos());
    if (moved.isEmpty())
        return;
    document_.change(QStringLiteral("移动"), [&](report::ReportTemplate &layout) {
        for (auto to = moved.cbegin(); to != moved.cend(); ++to)
            if (ReportObject *object = report::findObject(layout, to.key()))
                object->geometry.moveTopLeft(to.value());
        // Every moved object is written in one change, then keepInBands runs for those objects.
        report::edit::keepInBands(layout, moved.keys());
    });
}
