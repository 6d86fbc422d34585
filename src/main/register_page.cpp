/*
 * Shared helpers for the register pages. `arrange` stacks the list, the panel and the bar.
 * `addButtons` and `placeFields` create and position the bar buttons and the field captions.
 * `showState` switches the bar and the list between browsing and editing. `revealOnChange` shows
 * the hidden save button again once the panel changes. The key handler sends Escape and Enter to
 * the page's own cancel and save hooks.
 */
#include "main/register_page.h"

#include "binding/bound_panel.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/color_value.h"
#include "platform/ui/field_caption.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int buttonTop = 6, buttonHeight = 29;
constexpr int fieldHeight = 24;
constexpr int captionGap = 4;
// These are colour values in the same 0xBBGGRR form as elsewhere, turned into colours by
// `colorFromValue`.
constexpr int browsingColour = 16777215, editingColour = 12632256; // white, silver

} // namespace

RegisterPage::RegisterPage(TDM1 &dataModule, const char *pageName, QWidget *parent)
    : MainPage(dataModule, parent)
{
    setObjectName(QLatin1String(pageName));
}

void RegisterPage::arrange(DataGrid *list, BoundPanel *panel, int panelHeight, QFrame *bar)
{
    panel->setFixedHeight(panelHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the list all the spare height; the panel and the bar keep their own heights.
    layout->addWidget(list, 1);
    layout->addWidget(panel);
    layout->addWidget(bar);
}

void RegisterPage::addButtons(QFrame *bar, std::initializer_list<BarButton> buttons)
{
    for (const BarButton &b : buttons) {
        // `button` is a reference to the caller's pointer, so this also stores the new button into
        // the page's member.
        b.button = new QPushButton(QString::fromUtf8(b.caption), bar);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setGeometry(b.x, buttonTop, b.width, buttonHeight);
        b.button->setCursor(Qt::PointingHandCursor);
        // With the bar as context object, the click handler is dropped when the bar is destroyed.
        QObject::connect(b.button, &QPushButton::clicked, bar, b.click);
    }
}

void RegisterPage::revealOnChange(BoundPanel &panel, QPushButton *save)
{
    const auto reveal = [save] { save->show(); };
    // Only line edits, combo boxes, date-time edits and check boxes are connected; a change in any
    // other control never reveals the save button.
    for (const BoundPanel::Control &c : panel.controls()) {
        if (auto *edit = qobject_cast<QLineEdit *>(c.widget))
            connect(edit, &QLineEdit::textChanged, save, reveal);
        else if (auto *combo = qobject_cast<QComboBox *>(c.widget))
            connect(combo, &QComboBox::currentTextChanged, save, reveal);
        else if (auto *picker = qobject_cast<QDateTimeEdit *>(c.widget))
            connect(picker, &QDateTimeEdit::dateTimeChanged, save, reveal);
        else if (auto *box = qobject_cast<QCheckBox *>(c.widget))
            connect(box, &QCheckBox::toggled, save, reveal);
    }
}

void RegisterPage::showState(int state, const StateControls &controls)
{
    // An out-of-range state returns before anything changes.
    if (state < 0 || state > 2)
        return;
    const bool browsing = state == 0;
    // Save is hidden in every state; only a later change in the panel, through `revealOnChange`,
    // shows it again.
    controls.save->hide();
    controls.cancel->setVisible(!browsing);
    for (QPushButton *button : controls.browseOnly)
        button->setVisible(browsing);
    controls.list->setBackgroundColor(colorFromValue(browsing ? browsingColour : editingColour));
    // Disabling the list keeps the current record from changing while it is being edited.
    controls.list->setEnabled(browsing);
}

void RegisterPage::placeFields(QWidget *panel, std::initializer_list<PanelField> fields)
{
    for (const PanelField &f : fields) {
        f.control->setGeometry(f.x, f.y, f.width, fieldHeight);
        auto *caption = new FieldCaption(QString::fromUtf8(f.caption), panel);
        // The caption is as wide as its text plus 2 px and ends `captionGap` px before the
        // control. For example, a control at x 100 and 40 px of text give x 54 and width 42,
        // ending at 96.
        const int width = caption->fontMetrics().horizontalAdvance(caption->text()) + 2;
        caption->setGeometry(f.x - captionGap - width, f.y, width, fieldHeight);
        caption->setAlignment(Qt::AlignRight);
        caption->setBuddy(f.control);
    }
}

void RegisterPage::keyPressEvent(QKeyEvent *event)
{
    // Outside an edit, every key goes straight to `MainPage`.
    if (isEditing()) {
        if (event->key() == Qt::Key_Escape) {
            cancelEditing();
            return;
        }
        // Enter saves only once the save button is visible, that is after a change; otherwise the
        // key passes on to `MainPage`.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && saveButton()->isVisible()) {
            saveButton()->click();
            return;
        }
    }
    MainPage::keyPressEvent(event);
}
