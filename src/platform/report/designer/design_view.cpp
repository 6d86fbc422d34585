/*
 * Shows a DesignScene with zoom, keyboard moves and resizes, an in-place text editor and dropped
 * fields. setZoom scales the view by pixels per millimetre and hands that value to the scene.
 * Zooming, scrolling and resizing each emit viewMoved for the rulers. Arrow keys change the
 * document through DesignDocument::change with a merge key made from the selected names.
 * editInPlace puts a QPlainTextEdit over a text object, and endEditing removes it, writing its
 * text back only when asked. A dropped field becomes expressionDropped, with the band's name and
 * the point in that band's millimetres.
 */
#include "platform/report/designer/design_view.h"

#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_items.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/template_edits.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A quarter of real size up to four times it.
constexpr double smallestZoom = 0.25, largestZoom = 4.0;
constexpr double fineStep = 0.1; // mm, with Shift

} // namespace

DesignView::DesignView(DesignScene *scene, QWidget *parent) : QGraphicsView(scene, parent)
{
    setObjectName(QStringLiteral("designView"));
    setDragMode(QGraphicsView::RubberBandDrag);
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setZoom(1.0);
}

DesignScene *DesignView::designScene() const
{
    return static_cast<DesignScene *>(scene());
}

double DesignView::pixelsPerMm() const
{
    // At 96 dpi and zoom 1: 96 / 25.4 ≈ 3.78 px per mm.
    return zoom_ * logicalDpiX() / 25.4;
}

void DesignView::setZoom(double zoom)
{
    // Out-of-range zooms are clamped, so a wheel turn past either end holds at the limit.
    zoom_ = std::clamp(zoom, smallestZoom, largestZoom);
    const double scale = pixelsPerMm();
    // Scene units are millimetres, so scaling both axes by px/mm shows the paper at the zoomed
    // size.
    setTransform(QTransform::fromScale(scale, scale));
    designScene()->setPixelsPerMm(scale);
    emit zoomChanged(zoom_);
    emit viewMoved();
}

void DesignView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return QGraphicsView::wheelEvent(event);
    // Each notch in multiplies by 1.25 and each notch out by 0.8, its inverse, so in then out
    // returns to the same zoom unless a limit was hit.
    setZoom(zoom_ * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

void DesignView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    emit viewMoved();
}

void DesignView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    emit viewMoved();
}

void DesignView::keyPressEvent(QKeyEvent *event)
{
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left: by = QPointF(-1, 0); break;
    case Qt::Key_Right: by = QPointF(1, 0); break;
    case Qt::Key_Up: by = QPointF(0, -1); break;
    case Qt::Key_Down: by = QPointF(0, 1); break;
    case Qt::Key_Escape:
        // A drag in progress is given up; then the selection; only then
        // does Escape reach the window, which closes.
        if (QGuiApplication::mouseButtons() != Qt::NoButton && scene()->mouseGrabberItem()) {
            scene()->mouseGrabberItem()->ungrabMouse();
            designScene()->cancelDrags();
            return;
        }
        if (!scene()->selectedItems().isEmpty()) {
            scene()->clearSelection();
            return;
        }
        return QGraphicsView::keyPressEvent(event);
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Only a single selected object can be edited in place; otherwise the key goes to the base
        // handler.
        if (const QStringList selected = designScene()->selectedNames(); selected.size() == 1) {
            editInPlace(selected.front());
            return;
        }
        return QGraphicsView::keyPressEvent(event);
    default:
        return QGraphicsView::keyPressEvent(event);
    }
    // Shift moves by 0.1 mm, otherwise by one grid step of 1 mm; Ctrl resizes instead of moving.
    const double step = event->modifiers() & Qt::ShiftModifier ? fineStep : DesignScene::gridStep;
    nudge(by * step, event->modifiers() & Qt::ControlModifier);
}

// Arrow keys: the selection moves; with Ctrl it grows or shrinks from its
// lower right corner. Presses in a row undo as one step.
void DesignView::nudge(QPointF by, bool resize)
{
    const QStringList names = designScene()->selectedNames();
    if (names.isEmpty())
        return;
    // The key depends on the kind of step and the selected names, so pressing again on the same
    // selection merges into the last step.
    const int mergeKey = DesignDocument::mergeKey(resize ? QStringLiteral("size") : QStringLiteral("move"), names);
    DesignDocument &document = designScene()->document();
    if (!resize) {
        document.change(QStringLiteral("移动"), [&](report::ReportTemplate &layout) {
            report::edit::moveObjects(layout, names, by);
            report::edit::keepInBands(layout, names);
        }, mergeKey);
        return;
    }
    document.change(QStringLiteral("改变大小"), [&](report::ReportTemplate &layout) {
        for (const QString &name : names)
            if (report::ReportObject *object = report::findObject(layout, name)) {
                QRectF &g = object->geometry;
                // A line's width and height may turn negative, as its ends may cross. A box stops
                // at 0: a 0.05 mm wide box shrunk by 0.1 mm becomes 0.
                g.setWidth(object->kind == report::ReportObject::Kind::Line ? g.width() + by.x()
                                                                           : std::max(0.0, g.width() + by.x()));
                g.setHeight(object->kind == report::ReportObject::Kind::Line ? g.height() + by.y()
                                                                            : std::max(0.0, g.height() + by.y()));
            }
        report::edit::keepInBands(layout, names);
    }, mergeKey);
}

void DesignView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // items returns the topmost item first, so a double-click edits the uppermost text object
    // under the mouse.
    for (QGraphicsItem *item : items(event->pos()))
        if (item->type() == ObjectItem::Type
            && static_cast<ObjectItem *>(item)->object().kind == report::ReportObject::Kind::Text) {
            editInPlace(static_cast<ObjectItem *>(item)->name());
            return;
        }
    QGraphicsView::mouseDoubleClickEvent(event);
}

void DesignView::contextMenuEvent(QContextMenuEvent *event)
{
    ObjectItem *hit = nullptr;
    // Only the topmost object under the mouse is taken; a click on an object already selected
    // keeps the whole selection.
    for (QGraphicsItem *item : items(event->pos()))
        if (item->type() == ObjectItem::Type) {
            hit = static_cast<ObjectItem *>(item);
            break;
        }
    if (hit) {
        if (!hit->isSelected())
            designScene()->selectNames({hit->name()});
    } else {
        // On no object the menu is about the band under the mouse, or none.
        designScene()->clearSelection();
        BandItem *band = designScene()->bandItemAt(mapToScene(event->pos()));
        designScene()->setCurrentBand(band ? band->band().name : QString());
    }
    if (!contextActions_.isEmpty())
        QMenu::exec(contextActions_, event->globalPos(), nullptr, this);
}

void DesignView::editInPlace(const QString &objectName)
{
    ObjectItem *item = designScene()->objectItem(objectName);
    if (!item || item->object().kind != report::ReportObject::Kind::Text)
        return;
    // An edit already open is ended, keeping its text, before the new one starts.
    endEditing(true);
    // The object's box in its own coordinates goes to the scene, then to viewport pixels, so the
    // editor covers the object.
    const QRectF box = item->mapRectToScene(QRectF(QPointF(0, 0), item->object().geometry.size()));
    QRect shown = mapFromScene(box).boundingRect();
    // Small objects still get an editor two text lines high plus 8 px and at least 160 px wide.
    shown.setHeight(std::max(shown.height(), 2 * fontMetrics().height() + 8));
    shown.setWidth(std::max(shown.width(), 160));
    editor_ = new QPlainTextEdit(viewport());
    editor_->setObjectName(QStringLiteral("inPlaceEditor"));
    editor_->setPlainText(item->object().text);
    editor_->setGeometry(shown);
    editor_->setFrameShape(QFrame::Box);
    // The filter sees Enter, Escape and focus loss before the editor does.
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
    edited_ = objectName;
}

void DesignView::endEditing(bool keep, bool refocus)
{
    if (!editor_ || !scene())
        return;
    QPlainTextEdit *editor = editor_;
    // editor_ is cleared before hide, which can bring a FocusOut back into eventFilter, so a
    // nested call returns at once.
    editor_ = nullptr;
    editor->removeEventFilter(this);
    editor->setObjectName(QString()); // gone, though deleted only later
    const QString text = editor->toPlainText();
    const QString name = edited_;
    editor->hide();
    // deleteLater, since this can run from inside the editor's own key or focus event.
    editor->deleteLater();
    if (refocus)
        setFocus();
    if (!keep)
        return;
    // The object is looked up by name at write time, and a step that finds it gone changes
    // nothing.
    designScene()->document().change(QStringLiteral("修改文本"), [&](report::ReportTemplate &layout) {
        if (report::ReportObject *object = report::findObject(layout, name))
            object->text = text;
    });
}

bool DesignView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape) {
                // Escape drops the text and gives the keys back to the canvas.
                endEditing(false, true);
                return true;
            }
            // Shift+Enter is left to the editor, where it starts a new line.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                && !(key->modifiers() & Qt::ShiftModifier)) {
                endEditing(true, true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // Its own right-click menu takes the focus only for a moment.
            endEditing(true);
        }
    }
    return QGraphicsView::eventFilter(watched, event);
}

void DesignView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(fieldMimeType)))
        event->acceptProposedAction();
    else
        QGraphicsView::dragEnterEvent(event);
}

void DesignView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(fieldMimeType)))
        event->acceptProposedAction();
    else
        QGraphicsView::dragMoveEvent(event);
}

void DesignView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(fieldMimeType)))
        return QGraphicsView::dropEvent(event);
    // Drop point in scene millimetres.
    const QPointF at = mapToScene(event->position().toPoint());
    BandItem *band = designScene()->bandItemAt(at);
    // A drop outside every band's row is refused.
    if (!band)
        return event->ignore();
    const QString text = QString::fromUtf8(event->mimeData()->data(QLatin1String(fieldMimeType)));
    event->acceptProposedAction();
    // mapFromScene gives the point relative to the band's top-left, in millimetres.
    emit expressionDropped(band->band().name, band->mapFromScene(at), text);
}
