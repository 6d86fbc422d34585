/*
 * Graphics items for the report designer, all measured in millimetres: the paper with its margin
 * and dot grid, a band with a named tab and a draggable lower edge, and a text, line or rectangle
 * object with eight or two resize grips. Each item keeps a copy of its template part, with child
 * lists cleared, and is refreshed by its set...() call. Dragging a band edge or an object grip
 * changes only the item's shown state; on release the new height or geometry goes to DesignScene
 * through bandResized() or objectReshaped(). Text and grips are painted in screen pixels through
 * paintAtZoom so they keep their size on screen at every zoom.
 */
#include "platform/report/designer/design_items.h"

#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/template_edits.h"
#include "platform/report/prepared_report.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {

// Turned into millimetres by dividing by the scene's pixels per millimetre.
constexpr double gripPixels = 7;  // a grip's side on screen
// At 4 px/mm this is 1.25 mm; at 8 px/mm, 0.625 mm.
constexpr double reachPixels = 5; // how near a grip or edge a press must be

// Paints with the page painter at the item's origin: the view's zoom
// becomes the painter's pixels per millimetre, as in the preview.
template <typename Paint>
void paintAtZoom(QPainter *painter, Paint paint)
{
    // Only the translation is kept and the horizontal scale is passed on; coordinates drawn inside
    // must be multiplied by that scale, as the callers do.
    const QTransform world = painter->worldTransform();
    const double scale = world.m11();
    painter->save();
    painter->setWorldTransform(QTransform::fromTranslate(world.dx(), world.dy()));
    paint(scale);
    painter->restore();
}

QColor bandColour(report::Band::Kind kind)
{
    switch (kind) {
    case report::Band::Kind::ReportTitle: return QColor(0xd6, 0xe4, 0xf5);
    case report::Band::Kind::PageHeader: return QColor(0xde, 0xef, 0xdc);
    case report::Band::Kind::MasterData: return QColor(0xfb, 0xe8, 0xc8);
    case report::Band::Kind::ReportSummary: return QColor(0xe9, 0xdc, 0xf3);
    case report::Band::Kind::PageFooter: return QColor(0xe4, 0xe4, 0xe4);
    }
    // Reached only for a kind outside the cases above.
    return Qt::lightGray;
}

// The lines of a band's tab, the name first: all of them in type small
// enough for the tab, else fewer; the name is never cut, in the smallest
// type it runs on past the tab rather than lose a letter.
void drawTabLabel(QPainter *painter, const QRectF &box, QStringList lines, int largestPixels)
{
    constexpr int smallestPixels = 7;
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
    // Callers pass tabLines(), which always has the name and the band title, so front() has a line
    // to read.
    const QString name = lines.front();
    QFont font = painter->font();
    // All lines are tried at every size from largestPixels down to 7 before the last line is
    // dropped. At a scale of 4 px/mm largestPixels is int(12.8) = 12, so sizes 12..7 are tried
    // with every line, then with one line fewer. A largestPixels under 7 still tries 7 once.
    for (; !lines.isEmpty(); lines.removeLast())
        for (int pixels = std::max(largestPixels, smallestPixels); pixels >= smallestPixels; --pixels) {
            font.setPixelSize(pixels);
            const QFontMetricsF metrics(font);
            const QString text = lines.join(QLatin1Char('\n'));
            // The name on a line of its own: broken, it reads as two.
            if (metrics.horizontalAdvance(name) <= box.width()
                && metrics.boundingRect(box, flags, text).height() <= box.height()) {
                painter->setFont(font);
                painter->drawText(box, flags, text);
                return;
            }
        }
    // Not even the name alone fits: it is drawn unclipped at the smallest size.
    font.setPixelSize(smallestPixels);
    painter->setFont(font);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, name);
}

// How near, in mm, a press must come to a grip or edge at the scene's zoom.
double reachMm(const QGraphicsScene *scene)
{
    // Without a scene 4 px/mm is assumed; a scene must be a DesignScene, as the cast takes it to
    // be.
    return reachPixels / (scene ? static_cast<const DesignScene *>(scene)->pixelsPerMm() : 4);
}

} // namespace

// --- paper ----------------------------------------------------------------

void PageItem::setPage(const report::ReportPage &page)
{
    // boundingRect() depends on the page size, so the scene must be told before it changes.
    prepareGeometryChange();
    page_ = page;
    page_.bands.clear();
    update();
}

void PageItem::setGridShown(bool shown)
{
    grid_ = shown;
    update();
}

QRectF PageItem::boundingRect() const
{
    // The extra 1.5 mm holds the shadow drawn offset by 1.5 mm below and right of the paper.
    return QRectF(0, 0, page_.width + 1.5, page_.height + 1.5);
}

void PageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QRectF paper(0, 0, page_.width, page_.height);
    painter->fillRect(paper.translated(1.5, 1.5), QColor(0x50, 0x50, 0x50));
    painter->fillRect(paper, Qt::white);
    const QRectF inside = paper.marginsRemoved(page_.margins);
    QPen margin(QColor(0x9a, 0xb4, 0xd8), 0, Qt::DashLine);
    painter->setPen(margin);
    painter->drawRect(inside);
    // Dots are drawn only when 5 mm covers at least 6 pixels, that is at 1.2 px/mm or more.
    const double scale = painter->worldTransform().m11();
    // Dots every 5 mm, where they stay apart on screen.
    if (!grid_ || scale * 5 < 6)
        return;
    painter->setPen(QPen(QColor(0xb8, 0xb8, 0xb8), 0));
    const QRectF shown = option->exposedRect.intersected(inside);
    // Starts at the first multiple of 5 mm from the margin at or after the exposed edge: with
    // inside.left 10 and exposed left 23, ceil(13 / 5) = 3 gives x = 25.
    for (double x = inside.left() + std::ceil((shown.left() - inside.left()) / 5) * 5; x <= shown.right(); x += 5)
        for (double y = inside.top() + std::ceil((shown.top() - inside.top()) / 5) * 5; y <= shown.bottom(); y += 5)
            painter->drawPoint(QPointF(x, y));
}

// --- bands ----------------------------------------------------------------

BandItem::BandItem(const report::Band &band, double width, double leftMargin)
{
    setAcceptHoverEvents(true);
    // Below sibling items at the default z value 0.
    setZValue(-5);
    setBand(band, width, leftMargin);
}

void BandItem::setBand(const report::Band &band, double width, double leftMargin)
{
    prepareGeometryChange();
    band_ = band;
    band_.objects.clear();
    width_ = width;
    leftMargin_ = leftMargin;
    // Any edge drag in progress is dropped.
    dragHeight_ = -1;
    // The tooltip holds every tab line, also those the tab is too small to show.
    setToolTip(tabLines().join(QLatin1Char('\n')));
    update();
}

void BandItem::setCurrent(bool current)
{
    current_ = current;
    update();
}

DesignScene *BandItem::designScene() const
{
    return static_cast<DesignScene *>(scene());
}

QRectF BandItem::tabRect() const
{
    // The tab stands leftMargin_ plus tabWidth plus 2 mm to the left of the band's origin, as tall
    // as the band.
    return QRectF(-leftMargin_ - tabWidth - 2, 0, tabWidth, band_.height);
}

double BandItem::edgeReach() const
{
    return reachMm(scene());
}

QRectF BandItem::boundingRect() const
{
    // While a drag makes the band taller, the bounds follow the dragged edge; edgeReach() below it
    // keeps the lower edge's strip inside the bounds.
    const double height = std::max(band_.height, dragHeight_);
    return QRectF(tabRect().left(), -1, width_ - tabRect().left() + 1, height + 2 + edgeReach());
}

// Only the tab and the lower edge take the mouse: a press on the band's
// face starts a rubber band or lands on an object.
QPainterPath BandItem::shape() const
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the parts overlap
    path.addRect(tabRect());
    const double reach = edgeReach();
    // A strip 2 × reach tall centred on the lower edge, running from the tab's left to the band's
    // right.
    path.addRect(QRectF(tabRect().left(), band_.height - reach, width_ - tabRect().left(), 2 * reach));
    return path;
}

bool BandItem::onLowerEdge(QPointF at) const
{
    return std::abs(at.y() - band_.height) <= edgeReach();
}

void BandItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor colour = bandColour(band_.kind);
    const QRectF face(0, 0, width_, band_.height);
    QColor tint = colour;
    tint.setAlpha(current_ ? 90 : 45);
    painter->fillRect(face, tint);
    painter->setPen(QPen(colour.darker(140), 0, Qt::DashLine));
    painter->drawLine(face.bottomLeft(), face.bottomRight());

    const QRectF tab = tabRect();
    painter->fillRect(tab, current_ ? colour.darker(115) : colour);
    painter->setPen(QPen(colour.darker(160), 0));
    painter->drawRect(tab);
    // The tab's box is turned into pixels; the largest type is 3.2 mm at the current zoom.
    paintAtZoom(painter, [&](double scale) {
        painter->setPen(Qt::black);
        const QRectF box(tab.left() * scale, tab.top() * scale, tab.width() * scale, tab.height() * scale);
        drawTabLabel(painter, box.adjusted(3, 1, -3, -1), tabLines(), int(3.2 * scale));
    });
    // The edge being dragged, shown before the band takes its new height.
    if (dragHeight_ >= 0) {
        painter->setPen(QPen(Qt::blue, 0, Qt::DashLine));
        painter->drawLine(QPointF(tab.left(), dragHeight_), QPointF(width_, dragHeight_));
    }
}

QStringList BandItem::tabLines() const
{
    QStringList lines{band_.name, report::edit::bandTitle(band_.kind)};
    if (!band_.dataLink.isEmpty())
        lines.back() += QStringLiteral("：") + band_.dataLink;
    if (!band_.visible)
        lines << QStringLiteral("（不显示）");
    return lines;
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(onLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons pass on to items below and to the scene.
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    // A press on the tab itself is accepted too, but starts no drag.
    if (onLowerEdge(event->pos())) {
        prepareGeometryChange();
        dragHeight_ = band_.height;
    }
    event->accept();
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (dragHeight_ < 0)
        return;
    prepareGeometryChange();
    // Snapped to the grid and never below 0 mm.
    dragHeight_ = std::max(0.0, designScene()->snap(event->pos().y()));
    update();
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    if (dragHeight_ < 0)
        return;
    const double height = dragHeight_;
    prepareGeometryChange();
    dragHeight_ = -1;
    // band_ keeps its old height; the item shows a new one only when setBand() is called again.
    if (height != band_.height)
        designScene()->bandResized(band_.name, height);
}

// --- objects --------------------------------------------------------------

ObjectItem::ObjectItem(const report::ReportObject &object)
{
    // ItemSendsGeometryChanges is what makes itemChange() receive ItemPositionChange, where moves
    // are snapped and kept inside the band.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    // Fitting a text to its box measures it, maybe several times: painted
    // once per zoom and change, not on every scroll.
    setCacheMode(DeviceCoordinateCache);
    setObject(object);
}

void ObjectItem::setObject(const report::ReportObject &object)
{
    prepareGeometryChange();
    object_ = object;
    resizing_ = -1;
    // The item's position is the geometry's top left; localRect() is measured from there.
    setPos(object.geometry.topLeft());
    update();
}

QString ObjectItem::bandName() const
{
    // Empty when the object does not sit in a band.
    return parentItem() && parentItem()->type() == BandItem::Type
               ? static_cast<const BandItem *>(parentItem())->band().name
               : QString();
}

DesignScene *ObjectItem::designScene() const
{
    return static_cast<DesignScene *>(scene());
}

QRectF ObjectItem::localRect() const
{
    // During a resize the drawn rectangle is resized_ taken relative to the stored top left, so
    // the item does not move: with geometry at (10, 20) sized 30 × 5 and resized_ at (8, 20) sized
    // 32 × 5, the local rectangle is (-2, 0) sized 32 × 5.
    const QRectF geometry = resizing_ >= 0 ? resized_ : object_.geometry;
    return QRectF(geometry.topLeft() - object_.geometry.topLeft(), geometry.size());
}

QRectF ObjectItem::shownGeometry() const
{
    // In the parent's millimetres, with an unfinished move or resize included.
    return localRect().translated(pos());
}

double ObjectItem::gripReach() const
{
    return reachMm(scene());
}

QRectF ObjectItem::boundingRect() const
{
    // A full grip side on every side, which covers the half grip reaching past each corner and
    // edge.
    const double grip = gripPixels / (scene() ? designScene()->pixelsPerMm() : 4);
    return localRect().normalized().adjusted(-grip, -grip, grip, grip);
}

QPainterPath ObjectItem::shape() const
{
    QPainterPath path;
    const double reach = gripReach();
    const QRectF rect = localRect().normalized();
    if (object_.kind != report::ReportObject::Kind::Text) {
        // Lines and rectangles are picked along their strokes, so a frame
        // drawn round texts leaves the texts to their own clicks.
        QPainterPath stroke(localRect().topLeft());
        // A line runs from the top left to the bottom right of the rectangle as stored, which may
        // slope either way, so it is not normalised.
        if (object_.kind == report::ReportObject::Kind::Line)
            stroke.lineTo(localRect().bottomRight());
        else
            stroke.addRect(rect);
        QPainterPathStroker stroker;
        stroker.setWidth(2 * reach);
        stroker.setCapStyle(Qt::SquareCap); // a line of no length can still be picked
        path = stroker.createStroke(stroke);
    } else {
        // A text is picked anywhere in its box, widened by half the reach on each side.
        path.addRect(rect.adjusted(-reach / 2, -reach / 2, reach / 2, reach / 2));
    }
    path.setFillRule(Qt::WindingFill); // grips overlap the box
    // Grips take the mouse only on a selected item, as gripAt() requires.
    if (isSelected())
        for (const QPointF &grip : grips())
            path.addRect(QRectF(grip - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)));
    return path;
}

void ObjectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect = localRect();
    paintAtZoom(painter, [&](double scale) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        switch (object_.kind) {
        case report::ReportObject::Kind::Text: {
            const bool framed =
                object_.frame.left || object_.frame.top || object_.frame.right || object_.frame.bottom;
            // A text with no frame side set shows a dotted box; one with any side set shows only
            // its frame lines.
            if (!framed) {
                // The box of a text without frame lines, for the eye only.
                painter->setPen(QPen(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
                painter->drawRect(QRectF(rect.topLeft() * scale, rect.size() * scale));
            }
            report::DrawnText text{rect, object_.text, object_.fontFamily, object_.fontSize, object_.bold,
                                   object_.italic, object_.alignment, object_.fit, object_.frame};
            report::paintText(*painter, text, scale);
            break;
        }
        case report::ReportObject::Kind::Line:
            report::paintLine(*painter, {rect.topLeft(), rect.bottomRight(), object_.lineWidth}, scale);
            break;
        case report::ReportObject::Kind::Rectangle:
            report::paintRectangle(*painter, {rect, object_.lineWidth}, scale);
            break;
        }
        // The selection frame and grips are drawn in pixels, in the same size at every zoom.
        if (!isSelected())
            return;
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setPen(QPen(QColor(0x20, 0x60, 0xd0), 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        if (object_.kind != report::ReportObject::Kind::Line)
            painter->drawRect(QRectF(rect.topLeft() * scale, rect.size() * scale).normalized());
        painter->setPen(QPen(QColor(0x20, 0x60, 0xd0), 1));
        painter->setBrush(Qt::white);
        for (const QPointF &grip : grips())
            painter->drawRect(QRectF(grip * scale - QPointF(gripPixels / 2, gripPixels / 2),
                                     QSizeF(gripPixels, gripPixels)));
    });
}

std::vector<QPointF> ObjectItem::grips() const
{
    const QRectF r = localRect();
    // A line has its two ends as grips 0 and 1.
    if (object_.kind == report::ReportObject::Kind::Line)
        return {r.topLeft(), r.bottomRight()};
    const double cx = r.center().x(), cy = r.center().y();
    // Grips 0..7 go clockwise from the top left: corners at even indices, edge middles at odd
    // ones.
    return {r.topLeft(),          QPointF(cx, r.top()),    r.topRight(),           QPointF(r.right(), cy),
            r.bottomRight(),      QPointF(cx, r.bottom()), r.bottomLeft(),         QPointF(r.left(), cy)};
}

int ObjectItem::gripAt(QPointF at) const
{
    if (!isSelected())
        return -1;
    const std::vector<QPointF> all = grips();
    const double reach = gripReach();
    // A square test around each grip; when grips overlap on a small object, the lowest index wins.
    for (size_t i = 0; i < all.size(); ++i)
        if (std::abs(at.x() - all[i].x()) <= reach && std::abs(at.y() - all[i].y()) <= reach)
            return int(i);
    return -1;
}

QVariant ObjectItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && scene()) {
        // On the grid by the distance dragged, so a place between grid
        // lines keeps its offset and a click moves nothing; inside the band.
        const QPointF start = object_.geometry.topLeft();
        // If snap() rounds 7 mm to 5 mm, a drag from x 12 to 19 moves by 5 and lands at 17, so the
        // offset from the grid is kept.
        const QPointF by = value.toPointF() - start;
        QPointF to = start + QPointF(designScene()->snap(by.x()), designScene()->snap(by.y()));
        if (parentItem() && parentItem()->type() == BandItem::Type) {
            const auto *band = static_cast<const BandItem *>(parentItem());
            QRectF box = localRect().normalized().translated(to);
            // Pushed back from the right and bottom first, then from the left and top, so an
            // object larger than its band ends at the band's left and top.
            to -= QPointF(std::max(0.0, box.right() - band->width()), std::max(0.0, box.bottom() - band->band().height));
            box = localRect().normalized().translated(to);
            to += QPointF(std::max(0.0, -box.left()), std::max(0.0, -box.top()));
        }
        return to;
    }
    if (change == ItemSelectedChange)
        prepareGeometryChange(); // the grips widen the item
    return QGraphicsItem::itemChange(change, value);
}

void ObjectItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    // Indexed by grip number: diagonal cursors at the corners, vertical and horizontal ones at the
    // edge middles.
    static const Qt::CursorShape boxCursors[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    const int grip = gripAt(event->pos());
    if (grip < 0)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(object_.kind == report::ReportObject::Kind::Line ? Qt::CrossCursor : boxCursors[grip]);
}

// Shift adds to the selection, as Ctrl does: users of office programs
// reach for either.
static void shiftSelectsMore(QGraphicsSceneMouseEvent *event)
{
    if (event->modifiers() & Qt::ShiftModifier)
        event->setModifiers(event->modifiers() | Qt::ControlModifier);
}

void ObjectItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Grips work only with the left button and only on a selected item; gripAt() returns -1
    // otherwise.
    const int grip = event->button() == Qt::LeftButton ? gripAt(event->pos()) : -1;
    if (grip < 0) {
        shiftSelectsMore(event);
        return QGraphicsItem::mousePressEvent(event);
    }
    prepareGeometryChange();
    resizing_ = grip;
    // The resize starts from the stored geometry and changes only resized_ until release.
    resized_ = object_.geometry;
    event->accept();
}

void ObjectItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizing_ < 0)
        return QGraphicsItem::mouseMoveEvent(event);
    // In the band's millimetres, on the grid, inside the band.
    const QPointF at = mapToParent(event->pos());
    double x = designScene()->snap(at.x()), y = designScene()->snap(at.y());
    if (parentItem() && parentItem()->type() == BandItem::Type) {
        const auto *band = static_cast<const BandItem *>(parentItem());
        x = std::clamp(x, 0.0, band->width());
        y = std::clamp(y, 0.0, band->band().height);
    }
    QRectF r = resized_;
    if (object_.kind == report::ReportObject::Kind::Line) {
        if (resizing_ == 0)
            r.setTopLeft(QPointF(x, y));
        else
            r.setBottomRight(QPointF(x, y));
    } else {
        // Grips 0..7 clockwise from the top left corner.
        if (resizing_ == 0 || resizing_ == 6 || resizing_ == 7)
            r.setLeft(std::min(x, r.right()));
        if (resizing_ >= 2 && resizing_ <= 4)
            r.setRight(std::max(x, r.left()));
        if (resizing_ <= 2)
            r.setTop(std::min(y, r.bottom()));
        if (resizing_ >= 4 && resizing_ <= 6)
            r.setBottom(std::max(y, r.top()));
    }
    prepareGeometryChange();
    resized_ = r;
    update();
}

void ObjectItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizing_ < 0) {
        shiftSelectsMore(event);
        return QGraphicsItem::mouseReleaseEvent(event);
    }
    const QRectF geometry = resized_;
    prepareGeometryChange();
    // The item shows the stored geometry again until setObject() brings the reshaped one.
    resizing_ = -1;
    // Only a real change is reported; a press on a grip without moving sends nothing.
    if (geometry != object_.geometry)
        designScene()->objectReshaped(object_.name, geometry);
}
