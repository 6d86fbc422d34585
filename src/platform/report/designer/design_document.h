#pragma once
#include "platform/report/report_template.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUndoStack>

#include <functional>

// The template being designed, changed only through undoable steps. Each
// step keeps the template before and after it: a template is small, and a
// step then undoes exactly, whatever it changed.
class DesignDocument : public QObject {
    Q_OBJECT
public:
    explicit DesignDocument(const report::ReportTemplate &layout, QObject *parent = nullptr);

    const report::ReportTemplate &layout() const { return layout_; }
    QUndoStack &undoStack() { return undo_; }

    using Edit = std::function<void(report::ReportTemplate &)>;
    // One step under a name the undo menu shows. Steps with the same
    // nonzero `mergeKey` in a row (typing a text, dragging a spin box) undo
    // as one. A step that changes nothing is not kept.
    void change(const QString &what, const Edit &edit, int mergeKey = 0);

    // The key under which steps of one kind on the same objects merge:
    // never 0 (no merging) or -1 (what the undo stack reads as none).
    static int mergeKey(const QString &what, const QStringList &names);

    bool isModified() const { return !undo_.isClean(); }
    void markSaved() { undo_.setClean(); }

signals:
    // After every step, its undo and its redo.
    void changed();

private:
    friend class TemplateStep;
    void replace(const report::ReportTemplate &layout);

    report::ReportTemplate layout_;
    QUndoStack undo_;
};
