/*
 * Runs the report designer dialog: it wraps the engine's layout in a DesignDocument, shows it on a
 * DesignScene through a DesignView with rulers, and places a field list and a PropertyPanel beside
 * the canvas. Actions on the tool bar, the canvas's context menu and shortcuts each make one
 * document change, so each is an undo step. Document and selection changes refresh the actions,
 * status line and page list, and the undo stack's clean state drives the title. Saving checks the
 * layout, puts it into the engine, writes it to file and restores the engine's layout if writing
 * fails; preview lends the edited layout and takes it back.
 */
#include "platform/report/designer/report_designer.h"

#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_items.h"
#include "platform/report/designer/design_ruler.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/design_view.h"
#include "platform/report/designer/field_list.h"
#include "platform/report/designer/property_panel.h"
#include "platform/report/designer/template_edits.h"
#include "platform/report/expression.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview_window.h"
#include "platform/report/template_xml.h"
#include "platform/ui/user_message.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

using report::Band;
using report::ReportObject;

namespace {

// What copy leaves for paste, across designers: the deposit receipt may
// take a piece of the rent receipt.
std::vector<ReportObject> &clipboard()
{
    // One list for the whole process, built on first use, so objects copied in one designer can be
    // pasted in another opened later. Only copySelection replaces it, and nothing here clears it.
    static std::vector<ReportObject> copied;
    return copied;
}

// Zoom factors offered in the zoom box, shown as whole percentages; 1.0 is selected at the start.
const double zoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};

} // namespace

// The engine's layout is replaced by document_'s only in saveChecked and, while it runs, in
// preview. buildActions must run before buildLayout, which finds the actions by object name and
// uses undo_, delete_ and the other members buildActions sets.
ReportDesigner::ReportDesigner(ReportEngine &report, QWidget *parent)
    : QDialog(parent), report_(report), document_(new DesignDocument(report.layout(), this)),
      scene_(new DesignScene(*document_, this))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    // The maximize and minimize buttons are added to the dialog's usual title bar buttons.
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    view_ = new DesignView(scene_);
    std::map<QString, QStringList> links;
    for (const QString &name : report.dataLinks())
        links[name] = report.dataLinkFields(name);
    fields_ = new FieldList(links);
    properties_ = new PropertyPanel(*scene_, report.dataLinks());
    buildActions();
    buildLayout();

    connect(document_, &DesignDocument::changed, this, [this] {
        updateActions();
        updateStatus();
        updatePages();
    });
    // Only the clean state moves the title, so the asterisk changes when the document starts or
    // stops matching the last save.
    connect(&document_->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(scene_, &QGraphicsScene::selectionChanged, this, [this] {
        updateActions();
        updateStatus();
    });
    connect(scene_, &DesignScene::currentBandChanged, this, &ReportDesigner::updateActions);
    // Fields from the list go to the current band at a free place; dropped fields go where they
    // were dropped.
    connect(fields_, &FieldList::insertRequested, this,
            [this](const QString &expression) { insertExpression(expression, scene_->currentBand(), {}, true); });
    connect(view_, &DesignView::expressionDropped, this,
            [this](const QString &band, QPointF at, const QString &expression) {
                insertExpression(expression, band, at, false);
            });

    // Sizes to 95% × 92% of the available screen, capped at 1280 × 900: an area of 1366 × 728
    // gives 1280 × 669. With no screen known, 1280 × 900 is taken as the area, which gives 1216 ×
    // 828.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableSize() : QSize(1280, 900);
    resize(std::min(1280, room.width() * 95 / 100), std::min(900, room.height() * 92 / 100));
    updateTitle();
    updateActions();
    updateStatus();
    updatePages();
    view_->setFocus();
}

ReportDesigner::~ReportDesigner()
{
    // An edit in place dies with the window; the panels and the title must
    // not hear of the items and the undo steps as they go.
    view_->endEditing(false);
    scene_->blockSignals(true);
    // The scene goes before the document it was built on.
    delete scene_;
    document_->undoStack().blockSignals(true);
    delete document_;
}

// When set, preview calls this instead of the engine's own prepare.
void ReportDesigner::setPreparer(std::function<void()> preparer)
{
    preparer_ = std::move(preparer);
}

void ReportDesigner::setPaperCheck(PaperCheck check)
{
    paperCheck_ = std::move(check);
}

// Also shows the restore action, which stays hidden otherwise; restoreDefault and the save
// question's hint both test defaultLayout_.
void ReportDesigner::setDefaultLayout(const report::ReportTemplate &layout)
{
    defaultLayout_ = layout;
    restoreDefault_->setVisible(true);
}

// Makes a named action of the dialog. The tip gets the shortcut appended in the platform's own
// words, and adding the action to the dialog with WindowShortcut makes its keys work wherever the
// focus is in the window. buildLayout finds the action again by its object name.
QAction *ReportDesigner::addAction(const QString &name, const QString &text, const QString &tip,
                                   const QKeySequence &keys)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(keys.isEmpty() ? tip : tip + QStringLiteral("（") + keys.toString(QKeySequence::NativeText)
                                                  + QStringLiteral("）"));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    QWidget::addAction(action);
    return action;
}

// Creates every action and connects it; the tool bar and the context menu are arranged later, in
// buildLayout.
void ReportDesigner::buildActions()
{
    save_ = addAction(QStringLiteral("saveAction"), QStringLiteral("保存"), QStringLiteral("保存格式"),
                      QKeySequence::Save);
    connect(save_, &QAction::triggered, this, &ReportDesigner::save);
    connect(addAction(QStringLiteral("previewAction"), QStringLiteral("预览"),
                      QStringLiteral("用当前数据预览这个格式"), Qt::Key_F5),
            &QAction::triggered, this, &ReportDesigner::preview);
    connect(addAction(QStringLiteral("newAction"), QStringLiteral("新建"),
                      QStringLiteral("换成一个空白格式：A4 纵向，边距 10 毫米")),
            &QAction::triggered, this, &ReportDesigner::newTemplate);
    restoreDefault_ = addAction(QStringLiteral("restoreDefaultAction"), QStringLiteral("恢复默认格式"),
                                QStringLiteral("换回程序自带的格式（可以撤销；保存之前文件不变）"));
    restoreDefault_->setVisible(false);
    connect(restoreDefault_, &QAction::triggered, this, &ReportDesigner::restoreDefault);

    // Fixed words on the buttons, so the bar does not shift as the steps
    // change; the step itself is in the tip.
    QUndoStack &steps = document_->undoStack();
    undo_ = addAction(QStringLiteral("undoAction"), QStringLiteral("撤销"), QStringLiteral("撤销"), QKeySequence::Undo);
    redo_ = addAction(QStringLiteral("redoAction"), QStringLiteral("重做"), QStringLiteral("重做"), QKeySequence::Redo);
    redo_->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, &steps, &QUndoStack::undo);
    connect(redo_, &QAction::triggered, &steps, &QUndoStack::redo);
    // The enabled state and tips follow the stack's index, which moves on each push, undo and
    // redo. Both actions start disabled because this slot runs only once the index moves.
    connect(&steps, &QUndoStack::indexChanged, this, [this, &steps] {
        undo_->setEnabled(steps.canUndo());
        redo_->setEnabled(steps.canRedo());
        undo_->setToolTip(steps.canUndo() ? QStringLiteral("撤销：") + steps.undoText() : QStringLiteral("没有可撤销的操作"));
        redo_->setToolTip(steps.canRedo() ? QStringLiteral("重做：") + steps.redoText() : QStringLiteral("没有可重做的操作"));
    });
    undo_->setEnabled(false);
    redo_->setEnabled(false);

    const std::pair<const char *, std::pair<const char *, ReportObject::Kind>> objects[] = {
        {"addTextAction", {"文本", ReportObject::Kind::Text}},
        {"addLineAction", {"直线", ReportObject::Kind::Line}},
        {"addRectangleAction", {"矩形", ReportObject::Kind::Rectangle}}};
    // kind is copied out of the table entry, so the lambda still holds it after the loop.
    for (const auto &[name, what] : objects) {
        const ReportObject::Kind kind = what.second;
        connect(addAction(QLatin1String(name), QString::fromUtf8(what.first),
                          QStringLiteral("在当前数据区加一个") + QString::fromUtf8(what.first)),
                &QAction::triggered, this, [this, kind] { addObject(int(kind)); });
    }
    connect(addAction(QStringLiteral("insertFieldAction"), QStringLiteral("插入字段"),
                      QStringLiteral("把左边选中的字段放到当前数据区")),
            &QAction::triggered, this, [this] {
                // With no field chosen, the user is told and the focus moves to the list, where
                // the choice is made.
                const QString expression = fields_->currentExpression();
                if (expression.isEmpty()) {
                    userMessage::tell(this, QStringLiteral("插入字段"),
                                      QStringLiteral("请先在左边的字段列表中选一个字段。"));
                    fields_->setFocus();
                    return;
                }
                insertExpression(expression, scene_->currentBand(), {}, true);
            });

    delete_ = addAction(QStringLiteral("deleteAction"), QStringLiteral("删除"), QStringLiteral("删除选中的对象"),
                        QKeySequence::Delete);
    connect(delete_, &QAction::triggered, this, &ReportDesigner::deleteSelection);
    copy_ = addAction(QStringLiteral("copyAction"), QStringLiteral("复制"), QStringLiteral("复制选中的对象"),
                      QKeySequence::Copy);
    connect(copy_, &QAction::triggered, this, &ReportDesigner::copySelection);
    paste_ = addAction(QStringLiteral("pasteAction"), QStringLiteral("粘贴"),
                       QStringLiteral("把复制的对象粘贴到当前数据区"), QKeySequence::Paste);
    connect(paste_, &QAction::triggered, this, &ReportDesigner::paste);
    // Paste is left out on purpose: updateActions enables it according to the clipboard instead.
    needSelection_ = {delete_, copy_};
    // Delete, copy and paste act on objects only while the canvas has the
    // keys: in a field of the panel or the field list they edit the field.
    for (QAction *onCanvas : {delete_, copy_, paste_}) {
        // Moved from the dialog to the view, with a context that fires only while the view or one
        // of its children has focus.
        removeAction(onCanvas);
        onCanvas->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        view_->addAction(onCanvas);
    }

    const std::pair<const char *, std::pair<const char *, report::edit::Edge>> edges[] = {
        {"alignLeftAction", {"左对齐", report::edit::Edge::Left}},
        {"alignRightAction", {"右对齐", report::edit::Edge::Right}},
        {"alignTopAction", {"顶端对齐", report::edit::Edge::Top}},
        {"alignBottomAction", {"底端对齐", report::edit::Edge::Bottom}}};
    for (const auto &[name, what] : edges) {
        const report::edit::Edge edge = what.second;
        const QString words = QString::fromUtf8(what.first);
        QAction *align = addAction(QLatin1String(name), words, QStringLiteral("选中的对象按第一个选中的") + words);
        // The names are taken when the action fires; the alignment and the keepInBands pass happen
        // in one document step, with no merge key.
        connect(align, &QAction::triggered, this, [this, edge, words] {
            const QStringList names = scene_->selectedNames();
            document_->change(words, [&](report::ReportTemplate &layout) {
                report::edit::alignObjects(layout, names, edge);
                report::edit::keepInBands(layout, names);
            });
        });
        // needTwo_ actions are enabled only with two or more objects selected, and appear in both
        // the tool bar and the context menu.
        needTwo_.push_back(align);
    }
    const std::pair<const char *, std::pair<const char *, void (*)(report::ReportTemplate &, const QStringList &)>>
        sizes[] = {{"sameWidthAction", {"同宽", &report::edit::sameWidth}},
                   {"sameHeightAction", {"同高", &report::edit::sameHeight}}};
    for (const auto &[name, what] : sizes) {
        // The function pointer is copied out so the lambda calls either sameWidth or sameHeight
        // with the names selected at that moment.
        const auto resize = what.second;
        const QString words = QString::fromUtf8(what.first);
        QAction *same = addAction(QLatin1String(name), words, QStringLiteral("选中的对象与第一个选中的") + words);
        connect(same, &QAction::triggered, this, [this, resize, words] {
            const QStringList names = scene_->selectedNames();
            document_->change(words, [&](report::ReportTemplate &layout) {
                resize(layout, names);
                report::edit::keepInBands(layout, names);
            });
        });
        needTwo_.push_back(same);
    }

    deleteBand_ = addAction(QStringLiteral("deleteBandAction"), QStringLiteral("删除数据区"),
                            QStringLiteral("删除当前数据区和其中的对象"));
    connect(deleteBand_, &QAction::triggered, this, &ReportDesigner::deleteBand);
    connect(addAction(QStringLiteral("pageSetupAction"), QStringLiteral("页面"),
                      QStringLiteral("纸张、方向和边距")),
            &QAction::triggered, properties_, &PropertyPanel::showPage);
    // Checkable and on at the start; toggling it passes the new state to the scene's setSnapping.
    grid_ = addAction(QStringLiteral("gridAction"), QStringLiteral("网格"), QStringLiteral("对齐到网格（1 毫米）"));
    grid_->setCheckable(true);
    grid_->setChecked(true);
    connect(grid_, &QAction::toggled, scene_, &DesignScene::setSnapping);
}

// Arranges the tool bar, a three-pane splitter around the canvas and its rulers, and the status
// row. act looks actions up by the object names given in buildActions, so those names must match.
void ReportDesigner::buildLayout()
{
    auto *tools = new QToolBar;
    tools->setObjectName(QStringLiteral("designerToolBar"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto act = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    for (const char *name : {"saveAction", "previewAction", "newAction", "restoreDefaultAction"})
        tools->addAction(act(name));
    tools->addSeparator();
    tools->addAction(undo_);
    tools->addAction(redo_);
    tools->addSeparator();
    for (const char *name : {"addTextAction", "insertFieldAction", "addLineAction", "addRectangleAction"})
        tools->addAction(act(name));

    auto *bandMenu = new QMenu(this);
    bandMenu->setObjectName(QStringLiteral("addBandMenu"));
    // One menu entry per band kind; the kind travels into addBand as an int.
    for (Band::Kind kind : report::edit::bandKinds()) {
        QAction *band = bandMenu->addAction(report::edit::bandTitle(kind));
        band->setObjectName(QStringLiteral("addBand") + report::edit::bandPrefix(kind));
        connect(band, &QAction::triggered, this, [this, kind] { addBand(int(kind)); });
    }
    auto *bandButton = new QToolButton;
    bandButton->setObjectName(QStringLiteral("addBandButton"));
    bandButton->setText(QStringLiteral("添加数据区"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    tools->addWidget(bandButton);
    tools->addAction(deleteBand_);
    tools->addSeparator();
    for (QAction *action : {delete_, copy_, paste_})
        tools->addAction(action);
    tools->addSeparator();
    for (QAction *action : needTwo_)
        tools->addAction(action);
    tools->addSeparator();
    tools->addAction(act("pageSetupAction"));
    tools->addAction(grid_);

    zoom_ = new QComboBox;
    zoom_->setObjectName(QStringLiteral("zoomBox"));
    for (double step : zoomSteps)
        zoom_->addItem(QString::number(int(step * 100)) + QLatin1Char('%'), step);
    zoom_->setCurrentIndex(zoom_->findData(1.0));
    zoom_->setToolTip(QStringLiteral("缩放（Ctrl+滚轮）"));
    // activated fires only on the user's choice, not on setCurrentIndex, so the zoomChanged
    // handler below can select an item without setting the zoom again.
    connect(zoom_, &QComboBox::activated, this, [this] { view_->setZoom(zoom_->currentData().toDouble()); });
    connect(view_, &DesignView::zoomChanged, this, [this](double zoom) {
        int at = zoom_->findData(zoom);
        if (at < 0) {
            // A zoom between the steps (fitted, or by the wheel) shows too.
            at = 0;
            // Walks to the first step at or above the new zoom to keep the list sorted: for 0.8 it
            // passes 0.5 and 0.75 and inserts 80% at index 2. Inserted values stay in the list
            // afterwards.
            while (at < zoom_->count() && zoom_->itemData(at).toDouble() < zoom)
                ++at;
            zoom_->insertItem(at, QString::number(qRound(zoom * 100)) + QLatin1Char('%'), zoom);
        }
        zoom_->setCurrentIndex(at);
    });

    // A template of several pages: which one is on show.
    pages_ = new QComboBox;
    pages_->setObjectName(QStringLiteral("pageBox"));
    // Again activated, so the refill in updatePages, which only calls setCurrentIndex, does not
    // change the page on show.
    connect(pages_, &QComboBox::activated, this, [this](int page) { scene_->showPage(page); });

    auto *canvas = new QWidget;
    auto *grid = new QGridLayout(canvas);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // The corner fills the square where the two rulers meet, so each ruler lines up with the view.
    auto *corner = new QWidget;
    corner->setFixedSize(DesignRuler::thickness, DesignRuler::thickness);
    grid->addWidget(corner, 0, 0);
    grid->addWidget(new DesignRuler(Qt::Horizontal, view_), 0, 1);
    grid->addWidget(new DesignRuler(Qt::Vertical, view_), 1, 0);
    grid->addWidget(view_, 1, 1);

    auto *split = new QSplitter;
    split->addWidget(fields_);
    split->addWidget(canvas);
    split->addWidget(properties_);
    split->setStretchFactor(1, 1);
    // Starting widths for the field list, canvas and panel; only the canvas takes extra width when
    // the window grows.
    split->setSizes({180, 800, 270});

    // Two separator actions, one for each gap in the canvas's context menu.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *second = new QAction(this);
    second->setSeparator(true);
    QList<QAction *> menu{delete_, copy_, paste_, separator};
    for (QAction *action : needTwo_)
        menu << action;
    menu << second << act("addTextAction") << act("insertFieldAction") << deleteBand_;
    view_->setContextActions(menu);

    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("designerStatus"));
    status_->setContentsMargins(6, 2, 6, 2);

    // The zoom and the page on show stand at the right of the status line,
    // where a long tool bar cannot push them out of sight.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 6, 2);
    bottom->addWidget(status_, 1);
    pagesLabel_ = new QLabel(QStringLiteral("页"));
    bottom->addWidget(pagesLabel_);
    bottom->addWidget(pages_);
    bottom->addWidget(new QLabel(QStringLiteral("缩放")));
    bottom->addWidget(zoom_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
    layout->addLayout(bottom);
}

void ReportDesigner::updateTitle()
{
    // Shows an unnamed marker when the engine has no file name; an asterisk marks changes since
    // the last save.
    const QString file = report_.fileName().isEmpty() ? QStringLiteral("（未命名）")
                                                      : QFileInfo(report_.fileName()).fileName();
    setWindowTitle(QStringLiteral("格式设计 - ") + file + (document_->isModified() ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::updateActions()
{
    // needSelection_ needs one selected object and needTwo_ two; paste needs something copied, and
    // deleting a band needs a current band.
    const int selected = int(scene_->selectedNames().size());
    for (QAction *action : needSelection_)
        action->setEnabled(selected > 0);
    for (QAction *action : needTwo_)
        action->setEnabled(selected > 1);
    paste_->setEnabled(!clipboard().empty());
    deleteBand_->setEnabled(!scene_->currentBand().isEmpty());
}

void ReportDesigner::updateStatus()
{
    const QStringList names = scene_->selectedNames();
    // With an object selected, shows the first one's position and size to 0.1 mm, plus a count
    // when several are selected; with none, a hint on using the canvas.
    const ReportObject *object = names.isEmpty() ? nullptr : report::findObject(document_->layout(), names.front());
    if (!object) {
        status_->setText(QStringLiteral("单击选择对象，Shift+单击多选，在空白处拖动框选；方向键移动（Shift 微调），"
                                        "Ctrl+方向键改变大小；双击文本直接修改。"));
        return;
    }
    const QRectF g = object->geometry;
    status_->setText(QStringLiteral("%1  位置 %2, %3 mm  大小 %4 × %5 mm%6")
                         .arg(object->name, QString::number(g.x(), 'f', 1), QString::number(g.y(), 'f', 1),
                              QString::number(g.width(), 'f', 1), QString::number(g.height(), 'f', 1),
                              names.size() > 1 ? QStringLiteral("（共选中 %1 个）").arg(names.size()) : QString()));
}

void ReportDesigner::updatePages()
{
    const std::vector<report::ReportPage> &pages = document_->layout().pages;
    // The list is rebuilt on each document change, since any change may alter the pages. It is
    // hidden with its label when the template has one page or none.
    pages_->clear();
    for (const report::ReportPage &page : pages)
        pages_->addItem(page.name);
    pages_->setCurrentIndex(scene_->pageIndex());
    pages_->setVisible(pages.size() > 1);
    pagesLabel_->setVisible(pages.size() > 1);
}

QPointF ReportDesigner::freePlace(const QString &bandName, QSizeF size) const
{
    const Band *band = report::findBand(document_->layout(), bandName);
    // Starts 2 mm from the left and at most 2 mm down, but higher if the object would reach below
    // the band: a 6 mm text starts at y = 0 in a 5 mm band and at y = 2 in a 20 mm band. It then
    // steps 3 mm down and right while an object of the band has exactly that top-left corner, so
    // repeated inserts do not stack. With no band found, it returns (2, 0).
    QPointF at(2, std::max(0.0, std::min(2.0, band ? band->height - size.height() : 0)));
    const auto taken = [&](QPointF point) {
        return band && std::any_of(band->objects.begin(), band->objects.end(),
                                   [&](const ReportObject &o) { return o.geometry.topLeft() == point; });
    };
    while (taken(at))
        at += QPointF(3, 3);
    return at;
}

bool ReportDesigner::hasBand(const QString &band)
{
    // An empty name means the page has no band to take the object, so the user is told and nothing
    // is added.
    if (!band.isEmpty())
        return true;
    userMessage::tell(this, windowTitle(), QStringLiteral("这一页还没有数据区，请先添加数据区。"));
    return false;
}

void ReportDesigner::addObject(int kindNumber)
{
    const QString band = scene_->currentBand();
    if (!hasBand(band))
        return;
    ReportObject object;
    object.kind = ReportObject::Kind(kindNumber);
    QSizeF size;
    // Default size per kind, in mm; a line has zero height, so it starts horizontal. addObject
    // returns the name inside the step; the new object is then selected, and a new text opens for
    // typing at once.
    switch (object.kind) {
    case ReportObject::Kind::Text:
        size = QSizeF(40, 6);
        object.text = QStringLiteral("文本");
        break;
    case ReportObject::Kind::Line: size = QSizeF(50, 0); break;
    case ReportObject::Kind::Rectangle: size = QSizeF(40, 20); break;
    }
    object.geometry = QRectF(freePlace(band, size), size);
    QString name;
    document_->change(QStringLiteral("添加对象"), [&](report::ReportTemplate &layout) {
        name = report::edit::addObject(layout, band, object);
    });
    scene_->selectNames({name});
    if (object.kind == ReportObject::Kind::Text)
        view_->editInPlace(name);
}

void ReportDesigner::insertExpression(const QString &expression, const QString &band, QPointF at, bool placeFree)
{
    if (!hasBand(band))
        return;
    ReportObject object;
    object.text = expression;
    const QSizeF size(35, 6);
    // From the field list it goes to a free place; dropped on the canvas it goes to the drop
    // point, snapped through the scene.
    object.geometry = QRectF(placeFree ? freePlace(band, size)
                                       : QPointF(scene_->snap(at.x()), scene_->snap(at.y())),
                             size);
    QString name;
    document_->change(QStringLiteral("插入字段"), [&](report::ReportTemplate &layout) {
        name = report::edit::addObject(layout, band, object);
    });
    // The focus goes back to the canvas, so the arrow keys and delete act on the new object.
    scene_->selectNames({name});
    view_->setFocus();
}

void ReportDesigner::addBand(int kindNumber)
{
    const auto kind = Band::Kind(kindNumber);
    const QStringList links = report_.dataLinks();
    QString name;
    // A template with no page first becomes a blank one on the first data link (an empty name when
    // there is none), so the band has a page to go to. The new band is 20 high, is bound to that
    // same link, and becomes the current band with nothing selected.
    document_->change(QStringLiteral("添加数据区"), [&](report::ReportTemplate &layout) {
        if (layout.pages.empty())
            layout = report::edit::blank(links.value(0));
        name = report::edit::addBand(layout, scene_->pageIndex(), kind, links.value(0), 20);
    });
    scene_->clearSelection();
    scene_->setCurrentBand(name);
}

void ReportDesigner::deleteSelection()
{
    const QStringList names = scene_->selectedNames();
    if (names.isEmpty())
        return;
    document_->change(QStringLiteral("删除"), [&](report::ReportTemplate &layout) {
        report::edit::removeObjects(layout, names);
    });
}

void ReportDesigner::deleteBand()
{
    const QString name = scene_->currentBand();
    // The band is looked up first so the question can give its object count; a name with no band
    // behind it does nothing.
    const Band *band = report::findBand(document_->layout(), name);
    if (!band)
        return;
    if (!confirm(QStringLiteral("删除数据区“%1”和其中的 %2 个对象？\n（可以撤销）").arg(name, QString::number(band->objects.size()))))
        return;
    document_->change(QStringLiteral("删除数据区"), [&](report::ReportTemplate &layout) {
        report::edit::removeBand(layout, name);
    });
}

void ReportDesigner::copySelection()
{
    // Objects are stored by value, so later edits to the originals do not change what is pasted.
    // An empty selection leaves the clipboard as it was, and updateActions then enables paste.
    std::vector<ReportObject> copies;
    for (const QString &name : scene_->selectedNames())
        if (const ReportObject *object = report::findObject(document_->layout(), name))
            copies.push_back(*object);
    if (!copies.empty())
        clipboard() = std::move(copies);
    updateActions();
}

void ReportDesigner::paste()
{
    const QString band = scene_->currentBand();
    if (clipboard().empty() || band.isEmpty())
        return;
    // Beside the originals when they are on this band, so both show.
    const Band *target = report::findBand(document_->layout(), band);
    // The pasted objects shift by 3 mm when any object on the target band has exactly the geometry
    // of a copied one, as when pasting onto the band they came from. The names pasteObjects
    // returns become the new selection.
    const bool overlaps = target && std::any_of(target->objects.begin(), target->objects.end(), [](const ReportObject &o) {
        return std::any_of(clipboard().begin(), clipboard().end(),
                           [&](const ReportObject &c) { return c.geometry == o.geometry; });
    });
    QStringList names;
    document_->change(QStringLiteral("粘贴"), [&](report::ReportTemplate &layout) {
        names = report::edit::pasteObjects(layout, band, clipboard(), overlaps ? QPointF(3, 3) : QPointF());
    });
    scene_->selectNames(names);
}

void ReportDesigner::newTemplate()
{
    // Clears to a blank template on the first data link as one undoable step, then shows its first
    // page.
    if (!confirm(QStringLiteral("换成一个空白格式？现在的格式会被清空。\n（可以撤销；保存之前文件不变）")))
        return;
    const QStringList links = report_.dataLinks();
    document_->change(QStringLiteral("新建"), [&](report::ReportTemplate &layout) {
        layout = report::edit::blank(links.value(0));
    });
    scene_->showPage(0);
}

void ReportDesigner::restoreDefault()
{
    // Without setDefaultLayout there is nothing to restore, and the action stays hidden.
    if (!defaultLayout_)
        return;
    document_->change(QStringLiteral("恢复默认格式"), [&](report::ReportTemplate &layout) { layout = *defaultLayout_; });
    scene_->clearSelection();
    scene_->showPage(0);
}

void ReportDesigner::commitPending()
{
    // Ends an edit in place keeping its text, so save, preview and close all see it.
    view_->endEditing(true);
    // A number typed into the panel counts once its box lets go of it.
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget()))
        spin->interpretText();
}

bool ReportDesigner::save()
{
    return saveChecked() == SaveOutcome::Saved;
}

ReportDesigner::SaveOutcome ReportDesigner::saveChecked()
{
    commitPending();
    // Order: pending input, the engine's template check, a write-and-read-back test, the paper
    // check, unknown fields, then the file. If the read-back fails without a reason, a general one
    // is used so the user is still told. Each refusal returns NotSaved.
    QString problem = report_.checkTemplate(document_->layout());
    // What is written must read back: the file is checked as a start-up
    // reads it, before it replaces the one there.
    if (problem.isEmpty() && !report::readTemplate(report::writeTemplate(document_->layout()), &problem))
        problem = problem.isEmpty() ? QStringLiteral("格式无法读回") : problem;
    if (!problem.isEmpty()) {
        userMessage::tell(this, QStringLiteral("保存格式"),
                          QStringLiteral("格式没有保存，因为：%1\n请改正后再保存。").arg(problem));
        return SaveOutcome::NotSaved;
    }
    // paperCheck_ returns an empty string when nothing is lacking; with no check set, this step is
    // skipped. Answering with the second choice returns LeftUnsaved, which mayClose lets close.
    if (const QString lacking = paperCheck_ ? paperCheck_(document_->layout()) : QString(); !lacking.isEmpty()) {
        const QString question = lacking
                                 + (defaultLayout_ ? QStringLiteral("\n仍然保存吗？（可用“恢复默认格式”找回）")
                                                   : QStringLiteral("\n仍然保存吗？"));
        switch (userMessage::choose(this, QStringLiteral("保存格式"), question, QStringLiteral("仍然保存"),
                                    QStringLiteral("不保存"))) {
        case userMessage::Choice::First: break;
        case userMessage::Choice::Second: return SaveOutcome::LeftUnsaved;
        case userMessage::Choice::Cancel: return SaveOutcome::NotSaved;
        }
    }
    const QStringList unknown = unknownFields();
    if (!unknown.isEmpty()
        && !confirm(QStringLiteral("下面的字段在数据中找不到，打印时会照原样印出：\n%1\n仍然保存吗？")
                        .arg(unknown.join(QLatin1Char('\n')))))
        return SaveOutcome::NotSaved;
    // Without a file name the user picks one; cancelling that dialog leaves everything unsaved.
    QString path = report_.fileName();
    if (path.isEmpty()) {
        path = QFileDialog::getSaveFileName(this, QStringLiteral("保存格式"), QDir::currentPath(),
                                            QStringLiteral("报表格式 (*.fr3)"));
        if (path.isEmpty())
            return SaveOutcome::NotSaved;
    }
    // The edited layout is put into the engine for saveToFile and the previous one put back if
    // saving fails, so a failed save leaves the engine as it was; markSaved runs only after
    // success.
    const report::ReportTemplate previous = report_.layout();
    report_.layout() = document_->layout();
    QString keptAs;
    const QString failed = report_.saveToFile(path, &keptAs);
    if (!failed.isEmpty()) {
        report_.layout() = previous;
        userMessage::tell(this, QStringLiteral("保存格式"), failed);
        return SaveOutcome::NotSaved;
    }
    document_->markSaved();
    // keptAs names the old file when saveToFile kept it under another name.
    if (!keptAs.isEmpty())
        userMessage::tell(this, QStringLiteral("保存格式"),
                          QStringLiteral("格式已保存。\n启动时没有使用的原文件已另存为“%1”，没有删除。").arg(keptAs));
    return SaveOutcome::Saved;
}

void ReportDesigner::preview()
{
    commitPending();
    // The engine holds the edited layout only while the modal preview runs; its own layout is put
    // back afterwards, so previewing changes nothing that is saved.
    const report::ReportTemplate saved = report_.layout();
    report_.layout() = document_->layout();
    if (preparer_)
        preparer_();
    else
        report_.prepare();
    ReportPreviewWindow window(&report_, this);
    window.exec();
    report_.layout() = saved;
}

// Fields the texts name that their data link does not have, as written: a
// mistyped name, or a field pasted from another report.
QStringList ReportDesigner::unknownFields() const
{
    QStringList unknown;
    // The argument is checked first, so a sum over an unknown field is caught. Only field and sum
    // expressions name a field; a link whose field list is empty is not judged, and names compare
    // ignoring case. Each unknown part is listed once, by its text as written.
    std::function<bool(const report::Expression &)> known = [&](const report::Expression &e) {
        if (e.argument && !known(*e.argument))
            return false;
        if (e.kind != report::Expression::Kind::Field && e.kind != report::Expression::Kind::Sum)
            return true;
        const QStringList fields = report_.dataLinkFields(e.link);
        return fields.isEmpty() || fields.contains(e.field, Qt::CaseInsensitive);
    };
    for (const report::ReportPage &page : document_->layout().pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                for (const report::TextPart &part : report::parseText(object.text))
                    if (part.expression && !known(*part.expression) && !unknown.contains(part.text))
                        unknown << part.text;
    return unknown;
}

bool ReportDesigner::confirm(const QString &question)
{
    // A yes/no question under the designer's title, used before destructive steps.
    return userMessage::ask(this, QStringLiteral("格式设计"), question, true);
}

bool ReportDesigner::mayClose()
{
    // Pending input is committed first, so an edit still in a box counts as a change. Choosing
    // save closes unless saving failed or was cancelled; the second choice closes without saving;
    // cancelling keeps the window.
    commitPending();
    if (!document_->isModified())
        return true;
    switch (userMessage::choose(this, QStringLiteral("格式设计"), QStringLiteral("格式已修改，是否保存？"),
                                QStringLiteral("保存"), QStringLiteral("不保存"))) {
    case userMessage::Choice::First: return saveChecked() != SaveOutcome::NotSaved;
    case userMessage::Choice::Second: return true;
    case userMessage::Choice::Cancel: break;
    }
    return false;
}

void ReportDesigner::reject()
{
    // Esc and the dialog's other reject paths close only once mayClose agrees.
    if (mayClose())
        QDialog::reject();
}

void ReportDesigner::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show does this; later shows skip it.
    if (std::exchange(shownOnce_, true))
        return;
    // The layout on show is the built-in one, not the user's: said before
    // anything is edited or saved, once the window stands.
    if (!report_.refusal().isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Runs from the event queue, so the message opens once the window is on screen
                // rather than during the show.
                userMessage::tell(
                    this, windowTitle(),
                    report_.refusal()
                        + QStringLiteral("\n\n这里显示的是内置格式。保存时，原来的文件先另存为“%1.已损坏-日期时间”，不会删除。")
                              .arg(QFileInfo(report_.fileName()).fileName()));
            },
            Qt::QueuedConnection);
    // The whole width of the page with the band names beside it, unless
    // that makes its texts too small to read; its top first.
    const double room = view_->viewport()->width() / view_->pixelsPerMm() * view_->zoom();
    // If the scene is wider than the room at the present zoom, the zoom is scaled down to fit but
    // not below 0.6: a ratio of 200/250 gives 0.8, and 100/250 gives 0.6. Both scroll bars then go
    // to their start.
    const double needed = scene_->sceneRect().width();
    if (needed > room)
        view_->setZoom(std::max(0.6, room / needed));
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
    view_->verticalScrollBar()->setValue(view_->verticalScrollBar()->minimum());
}

void ReportDesigner::closeEvent(QCloseEvent *event)
{
    // Asked once: the dialog's own close would ask again through reject().
    if (mayClose()) {
        // Calls QDialog::reject, not this class's reject, since mayClose has already asked.
        QDialog::reject();
        event->accept();
    } else {
        event->ignore();
    }
}
