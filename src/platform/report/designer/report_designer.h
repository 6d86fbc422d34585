#pragma once
#include "platform/report/report_template.h"

#include <QDialog>

#include <functional>
#include <optional>

class DesignDocument;
class DesignScene;
class DesignView;
class FieldList;
class PropertyPanel;
class QAction;
class QComboBox;
class QLabel;
class ReportEngine;

// The designer: a modal window that edits a report's template on a copy
// and writes it to the report's file only when the user saves. It knows
// the report's data links only by their names and fields.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(ReportEngine &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // How the preview prepares the report once the layout on show is in
    // place; by default the report prepares itself. The caller's own rules
    // for preparing (which rows, which bands) go here.
    void setPreparer(std::function<void()> preparer);

    DesignDocument &document() { return *document_; }
    DesignScene &scene() { return *scene_; }
    DesignView &view() { return *view_; }

    // Writes the layout on show to the report's file (checked first, then
    // written whole or not at all) and makes it the report's layout. False,
    // after a message, when it is not saved.
    bool save();
    void preview();

    // What the layout lacks to do its work on paper, in words the user
    // reads before a save ("没有……，打印出来将……"); empty when it lacks
    // nothing. Asked before every save, which the user may then make all
    // the same, leave unsaved or go back from. None: nothing is asked.
    using PaperCheck = std::function<QString(const report::ReportTemplate &layout)>;
    void setPaperCheck(PaperCheck check);
    // The layout "恢复默认格式" puts back, as a step that can be undone.
    // Until one is given the action is not offered.
    void setDefaultLayout(const report::ReportTemplate &layout);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum class SaveOutcome { Saved, LeftUnsaved, NotSaved };

    QAction *addAction(const QString &name, const QString &text, const QString &tip,
                       const QKeySequence &keys = {});
    void buildActions();
    void buildLayout();
    bool mayClose();
    // Not saved: the user declined, or a message said why. LeftUnsaved:
    // he chose to leave the layout unsaved at the question of what paper
    // would lack (a closing window then closes).
    SaveOutcome saveChecked();
    bool confirm(const QString &question);
    bool hasBand(const QString &band);
    void commitPending();
    QStringList unknownFields() const;
    void updateTitle();
    void updateActions();
    void updateStatus();
    void updatePages();

    // Editing steps.
    void addObject(int kind);
    void insertExpression(const QString &expression, const QString &band, QPointF at, bool placeFree);
    void addBand(int kind);
    void deleteSelection();
    void deleteBand();
    void copySelection();
    void paste();
    void newTemplate();
    void restoreDefault();
    QPointF freePlace(const QString &band, QSizeF size) const;

    ReportEngine &report_;
    std::function<void()> preparer_;
    PaperCheck paperCheck_;
    std::optional<report::ReportTemplate> defaultLayout_;
    DesignDocument *document_;
    DesignScene *scene_;
    DesignView *view_;
    FieldList *fields_;
    PropertyPanel *properties_;
    QComboBox *zoom_ = nullptr;
    QComboBox *pages_ = nullptr;
    QLabel *pagesLabel_ = nullptr;
    QLabel *status_ = nullptr;
    QAction *save_ = nullptr, *undo_ = nullptr, *redo_ = nullptr, *delete_ = nullptr, *copy_ = nullptr,
            *paste_ = nullptr, *deleteBand_ = nullptr, *grid_ = nullptr, *restoreDefault_ = nullptr;
    std::vector<QAction *> needSelection_, needTwo_;
    bool shownOnce_ = false;
};
