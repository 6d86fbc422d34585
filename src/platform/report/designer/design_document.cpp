/*
 * Keeps the designed template and changes it only through TemplateStep commands on a QUndoStack.
 * change() copies the template, lets the edit work on the copy and pushes a step holding both
 * copies; the stack then calls redo(), which installs the new copy through replace() and emits
 * changed(). Undo and redo both go through replace(), so the document and the stack's steps never
 * disagree.
 */
#include "platform/report/designer/design_document.h"

#include "platform/report/template_xml.h"

#include <QUndoCommand>

class TemplateStep : public QUndoCommand {
public:
    TemplateStep(DesignDocument &document, const QString &what, report::ReportTemplate before,
                 report::ReportTemplate after, int mergeKey)
        : QUndoCommand(what), document_(document), before_(std::move(before)), after_(std::move(after)),
          mergeKey_(mergeKey)
    {
    }

    void undo() override { document_.replace(before_); }
    void redo() override { document_.replace(after_); }
    // -1 tells QUndoStack never to merge this step; any other id merges with a step on top that
    // has the same id.
    int id() const override { return mergeKey_ ? mergeKey_ : -1; }
    bool mergeWith(const QUndoCommand *other) override
    {
        // The stack offers only a step with the same id, and every step pushed here is a
        // TemplateStep, so the cast holds; this step keeps its own before_.
        after_ = static_cast<const TemplateStep *>(other)->after_;
        // Right then left: no step at all, and nothing left to save.
        setObsolete(report::writeTemplate(after_) == report::writeTemplate(before_));
        return true;
    }

private:
    DesignDocument &document_;
    report::ReportTemplate before_, after_;
    int mergeKey_;
};

DesignDocument::DesignDocument(const report::ReportTemplate &layout, QObject *parent)
    : QObject(parent), layout_(layout)
{
    // Past 500 steps the oldest are dropped and can no longer be undone.
    undo_.setUndoLimit(500);
}

void DesignDocument::change(const QString &what, const Edit &edit, int mergeKey)
{
    report::ReportTemplate after = layout_;
    edit(after);
    // Compared as the file would store them: what does not reach the file
    // is no change.
    if (report::writeTemplate(after) == report::writeTemplate(layout_))
        return;
    // push() runs redo() at once, which installs `after` and emits changed().
    undo_.push(new TemplateStep(*this, what, layout_, std::move(after), mergeKey));
}

void DesignDocument::replace(const report::ReportTemplate &layout)
{
    layout_ = layout;
    emit changed();
}

int DesignDocument::mergeKey(const QString &what, const QStringList &names)
{
    // Masked to 30 bits the hash lies in 0..1073741823, so the key lies in 1..1073741824: never 0
    // or -1 and within int.
    return int(qHash(what + QLatin1Char('|') + names.join(QLatin1Char('/'))) & 0x3fffffff) + 1;
}
