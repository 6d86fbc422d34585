#pragma once
#include <QGraphicsView>
#include <QPointer>

class DesignScene;
#include <QPlainTextEdit>

// The canvas on screen: zoom (1.0 is the paper's real size), moving and
// resizing the selection with the arrow keys, a text edited where it
// stands, and fields dropped from the field list.
class DesignView : public QGraphicsView {
    Q_OBJECT
public:
    explicit DesignView(DesignScene *scene, QWidget *parent = nullptr);

    // The mime type of a dragged field: the text a new object shows.
    static constexpr const char *fieldMimeType = "application/x-report-expression";

    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    double pixelsPerMm() const;

    // Edits the text of a text object where it stands: Enter keeps the
    // text, Shift+Enter starts a new line, Escape leaves it as it was.
    void editInPlace(const QString &objectName);
    bool isEditing() const { return editor_ != nullptr; }
    // Ends an edit in place, keeping its text or not; the keys go back to
    // the canvas only when asked (not when the user clicked elsewhere).
    void endEditing(bool keep, bool refocus = false);

    // What a right-click offers; the object under the mouse is selected
    // first, as a user expects.
    void setContextActions(const QList<QAction *> &actions) { contextActions_ = actions; }

signals:
    void zoomChanged(double zoom);
    // The visible part moved or changed its scale: the rulers follow.
    void viewMoved();
    // A field dropped on a band, at a point in the band's millimetres.
    void expressionDropped(const QString &band, QPointF at, const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DesignScene *designScene() const;
    void nudge(QPointF by, bool resize);

    double zoom_ = 1.0;
    QList<QAction *> contextActions_;
    QPointer<QPlainTextEdit> editor_;
    QString edited_;
};
