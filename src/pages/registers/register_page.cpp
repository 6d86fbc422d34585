/*
 * Shared base of the register pages, holding the flow from browsing to an open record and back.
 * setRegister must run first: it stores the page's list, dataset, panel, page-key member and
 * buttons, stacks them, and makes any panel change reveal "保存". beginAdd or beginModify opens a
 * record and sets state_, adding_ and editedKey_; writePanel, then endSave, closes it after a
 * save, and cancelEdit closes it without one. deleteCurrent runs a delete with optional extra
 * steps in one transaction. The page key is a member of the shared AppState reached by a member
 * pointer: -1 while adding, the record's key while modifying or deleting, and 0 once browsing
 * again.
 */
#include "pages/registers/register_page.h"

#include "binding/bound_panel.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "core/reopen_locate.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/color_value.h"
#include "platform/ui/field_caption.h"
#include "dialogs/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int fieldHeight = 24;
// Gap in pixels between the right edge of a caption and its control.
constexpr int captionGap = 4;
constexpr int browsingColour = 16777215, editingColour = 12632256; // white, silver
// Key field whose integer identifies a record; it is read from the current row and used to find
// the row again after a reopen.
const QString keyField = QStringLiteral("IDS");

// Shows `save` at the first change of any input control of the panel, by
// the user or by the program, and marks the control changed: a save of a
// record writes what changed since it was loaded.
void revealOnChange(BoundPanel &panel, QPushButton *save)
{
    // Only controls registered with bind are watched. The save button is the connection context,
    // so the connections end with the button.
    for (const BoundPanel::Control &c : panel.controls()) {
        QWidget *control = c.widget;
        const auto reveal = [save, control] {
            save->show();
            // A control whose tag is 2 moves to 3 at its first change, so the write knows it
            // changed; any other tag is left as it is.
            if (controlTag(control) == 2)
                setControlTag(control, 3);
        };
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            QObject::connect(edit, &QLineEdit::textChanged, save, reveal);
        else if (auto *combo = qobject_cast<QComboBox *>(control))
            QObject::connect(combo, &QComboBox::currentTextChanged, save, reveal);
        else if (auto *picker = qobject_cast<QDateTimeEdit *>(control))
            QObject::connect(picker, &QDateTimeEdit::dateTimeChanged, save, reveal);
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            QObject::connect(box, &QCheckBox::toggled, save, reveal);
    }
}

} // namespace

RegisterPage::RegisterPage(TDM1 &dataModule, AppState &sharedState, const char *pageName, QWidget *parent)
    : MainPage(dataModule, sharedState, parent)
{
    setObjectName(QLatin1String(pageName));
}

void RegisterPage::setRegister(Register parts)
{
    parts_ = std::move(parts);
    // The panel keeps a fixed height while the list gets stretch 1, so a taller page gives all the
    // extra height to the list.
    parts_.panel->setFixedHeight(parts_.panelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(parts_.list, 1);
    layout->addWidget(parts_.panel);
    layout->addWidget(parts_.bar);
    revealOnChange(*parts_.panel, parts_.save);
    // Both buttons stay hidden until an edit opens; showEditState reveals "取消", and the first
    // panel change reveals "保存".
    parts_.save->hide();
    parts_.cancel->hide();
}

void RegisterPage::lockPanels()
{
    ClearPanel(*parts_.panel, false);
    showEditState(0);
}

void RegisterPage::placeFields(QWidget *panel, std::initializer_list<PanelField> fields)
{
    for (const PanelField &f : fields) {
        f.control->setGeometry(f.x, f.y, f.width, fieldHeight);
        auto *caption = new FieldCaption(QString::fromUtf8(f.caption), panel);
        // Caption width is the text's advance plus 2. For example, a 30 px text beside a control
        // at x 104 gives width 32 at x 104 − 4 − 32 = 68.
        const int width = caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
        caption->setGeometry(f.x - captionGap - width, f.y, width, fieldHeight);
        caption->setAlignment(Qt::AlignRight);
        caption->setBuddy(f.control);
    }
}

void RegisterPage::showEditState(int editState)
{
    // An out-of-range state is ignored and leaves state_ and every widget as they were.
    if (editState < 0 || editState > 2)
        return;
    state_ = editState;
    const bool browsing = editState == 0;
    // "保存" is hidden in every state, so it reappears only at the next change in the panel.
    parts_.save->hide();
    parts_.cancel->setVisible(!browsing);
    for (QPushButton *button : parts_.browseOnly)
        button->setVisible(browsing);
    parts_.list->setBackgroundColor(colorFromValue(browsing ? browsingColour : editingColour));
    // The disabled list cannot move its current row away from the record being edited.
    parts_.list->setEnabled(browsing);
}

qint64 &RegisterPage::pageKey()
{
    // For example, with key &AppState::PayeeKey this is state.PayeeKey itself, written through by
    // the callers.
    return state.*parts_.key;
}

void RegisterPage::beginAdd()
{
    try {
        parts_.rows->open();
        // Adding a blank row needs an open dataset; a failure in either call leaves the page
        // browsing.
        parts_.rows->insert();
    } catch (const DbError &error) {
        MsgInfo(error.message());
        return;
    }
    ClearPanel(*parts_.panel, true);
    // After the blank row, whose arrival leaves the key as it was.
    pageKey() = -1;
    adding_ = true;
    showEditState(2);
    parts_.panel->controls().first().widget->setFocus();
}

bool RegisterPage::beginModify(int editState)
{
    if (!CheckXGQX(state))
        return false;
    Dataset &rows = *parts_.rows;
    try {
        // An empty list, or an add in progress (page key -1), returns false before anything is
        // cleared.
        if (rows.isEmpty() || pageKey() == -1)
            return false;
        ClearPanel(*parts_.panel, true);
        // The key is kept in editedKey_ as well, because the shared page key can be moved by other
        // pages while this record is open.
        editedKey_ = rows.field(keyField).asInteger();
        pageKey() = editedKey_;
        LoadPanel(*parts_.panel, rows);
        // Another page, or another copy of the program, may change the
        // record's other fields while this one is open.
        MarkUnchanged(*parts_.panel);
        rows.edit();
    } catch (const DbError &error) {
        MsgInfo(error.message());
        // After a failed read the dataset is reopened for a fresh list; if the reopen fails too,
        // it stays closed and nothing more is said.
        rows.close();
        try {
            rows.open();
        } catch (const DbError &) {
        }
        return false;
    }
    adding_ = false;
    showEditState(editState);
    parts_.panel->controls().first().widget->setFocus();
    return true;
}

qint64 RegisterPage::writePanel()
{
    if (adding_)
        return InsertFromPanel(*parts_.panel, dm);
    // The record to update is passed in the panel's tag, the same way deleteCurrent passes the one
    // to delete.
    parts_.panel->tag = editedKey_;
    UpdateFromPanel(*parts_.panel, dm);
    return editedKey_;
}

void RegisterPage::endSave(qint64 savedKey)
{
    // The list lands on the saved record itself, not on another whose
    // text begins the same way.
    parts_.rows->cancel();
    ReopenLocate(keyField, *parts_.rows, ReopenOnValue, QString::number(savedKey));
    endEditing();
}

void RegisterPage::cancelEdit()
{
    parts_.rows->cancel();
    endEditing();
}

void RegisterPage::endEditing()
{
    adding_ = false;
    ClearPanel(*parts_.panel, false);
    // 0 is the browsing key, distinct from the -1 of an add.
    pageKey() = 0;
    showEditState(0);
    parts_.list->setFocus();
}

bool RegisterPage::hasTypedChanges() const
{
    // "保存" is visible only after a change in the panel, so a visible button means typed changes.
    return isEditing() && !parts_.save->isHidden();
}

bool RegisterPage::saveOpenEdit()
{
    parts_.save->click();
    // A save that fails leaves the page editing, so the answer is false and the record stays open.
    return !isEditing();
}

void RegisterPage::giveUpOpenEdit()
{
    parts_.cancel->click();
}

bool RegisterPage::confirmDelete()
{
    return MsgConfirm(QStringLiteral("是否删除?")) == MsgYes;
}

bool RegisterPage::deleteCurrent(const std::function<void()> &alongside, const std::function<void()> &before)
{
    Dataset &rows = *parts_.rows;
    // On an empty list nothing is deleted and neither step runs, yet the panel is cleared and the
    // result is true.
    if (!rows.isEmpty()) {
        try {
            // `before` runs after this, so it can read the row's key through pageKey().
            pageKey() = rows.field(keyField).asInteger();
            parts_.panel->tag = pageKey();
            dm.inOneTransaction([&] {
                if (before)
                    before();
                DeleteFromPanel(*parts_.panel, dm);
                if (alongside)
                    alongside();
            });
        } catch (const DbError &error) {
            // The engine refused: nothing changed, and the user learns why.
            MsgInfo(error.message());
            return false;
        }
    }
    ClearPanel(*parts_.panel, false);
    showEditState(0);
    // Lands on the next record, or on the previous one when the deleted record was the last.
    ReopenLocate(keyField, rows, ReopenOnNext);
    pageKey() = 0;
    return true;
}

void RegisterPage::printTheList()
{
    // Printing and exporting happen wherever these signals are connected; the page gives only the
    // grid and its title.
    emit printListRequested(parts_.list, parts_.listTitle);
}

void RegisterPage::exportTheList()
{
    emit exportListRequested(parts_.list, parts_.listTitle);
}

void RegisterPage::keyPressEvent(QKeyEvent *event)
{
    // Both the main Return key and the keypad Enter count.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on a push button presses that button, not "保存".
    if (enter) {
        // A focused button takes Enter in any state, even during an edit.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget())) {
            button->click();
            return;
        }
    }
    if (isEditing()) {
        if (event->key() == Qt::Key_Escape) {
            leaveOpenEdit();
            return;
        }
        // Enter saves only once "保存" is showing, that is after a change; otherwise the key goes on
        // to MainPage.
        if (enter && parts_.save->isVisible()) {
            parts_.save->click();
            return;
        }
    }
    MainPage::keyPressEvent(event);
}
