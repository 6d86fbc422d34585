/*
 * Shows one bill of 单据明细 and recomputes its charges as the user types. Each control is bound by
 * object name to a field and a tag. Three utility rows, for electricity, water and gas, each turn
 * their readings, prices and limit into a used amount and a charge. Any change made while editing
 * recomputes the total and its capitals, tags the changed control 3 and shows the save buttons,
 * and the page's checks read tag 3 as written by this edit. Editing mode is simply whether
 * BitBtn15 is shown. One slider, Panel11 with TrackBar1, edits the limit of whichever row's
 * indicator was last clicked, chosen through LimitTarget.
 */
#include "pages/bill/bill_panel.h"

#include "binding/panel_binding.h"
#include "billing/bill_calc.h"
#include "billing/bill_money.h"
#include "pages/bill/header_strip.h"
#include "pages/bill/limit_indicator.h"
#include "pages/bill/limit_slider.h"
#include "platform/dataset/field_value.h"
#include "platform/ui/fit_text.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

double number(const QLineEdit *edit)
{
    return typedFigure(edit->text());
}

bool isNumberCharacter(QChar c)
{
    // Backspace and carriage return are accepted together with digits, '.' and '-'.
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'\b' || c == u'\r';
}

// Control characters (Tab, Escape, Delete) are keys, not typed text.
bool hasForbiddenCharacter(const QString &text)
{
    // Only printable characters outside that set are refused. For example, "12a" is refused
    // because of the 'a', while Tab is not printable and so passes.
    for (QChar c : text)
        if (!isNumberCharacter(c) && c.isPrint())
            return true;
    return false;
}

bool isInputControl(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QComboBox *>(object)
           || qobject_cast<const QDateTimeEdit *>(object);
}

} // namespace

BillPanel::BillPanel(QWidget *parent) : BoundPanel(QStringLiteral("单据明细"), parent)
{
    setObjectName(QStringLiteral("Panel5"));
    createControls();
    // Going by the fields bound to these boxes, the rows are electricity, water and gas, in that
    // order, and LimitTarget 1 to 3 counts in this order.
    rows_ = {{
        {Edit6, Edit7, Edit8, Edit9, Edit35, Edit10, Edit37, Panel13, QStringLiteral("度")},
        {Edit1, Edit2, Edit3, Edit4, Edit34, Edit5, Edit36, Panel12, QStringLiteral("吨")},
        {Edit38, Edit39, Edit40, Edit41, Edit43, Edit42, Edit44, Panel14, QStringLiteral("立")},
    }};
    layOutControls();
    // Amounts can outgrow their boxes; a cut figure would read as another.
    for (QLineEdit *edit : findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        if (edit != Edit17 && edit->isVisibleTo(this))
            keepTextInView(edit);
    chainTabOrder();
    // bind looks each control up by its object name, so createControls must already have named
    // them the way billBindings lists them.
    bindFields();
    connectHandlers();
    // A bill is shown, not edited, until the page starts adding or modifying.
    EnablePanel(*this, false);
}

// The third member is the tag handed to bind: 3 for fields that are typed or picked, 2 for the
// computed amounts, total, capitals and bill number, and 0 for controls with no field.
std::span<const BillBinding> billBindings()
{
    // Panel order; the unbound controls (tag 0) sit where they were created.
    static const BillBinding bindings[] = {
        {"Edit1", "水费上月读数", 3},     {"Edit2", "水费本月读数", 3}, {"Edit3", "", 0},
        {"Edit4", "水费单价", 3},         {"Edit5", "水费金额", 2},     {"Edit6", "电费上月读数", 3},
        {"Edit7", "电费本月读数", 3},     {"Edit8", "", 0},             {"Edit9", "电费单价", 3},
        {"Edit10", "电费金额", 2},        {"Edit11", "房租", 3},        {"Edit12", "卫生费", 3},
        {"Edit13", "电视费", 3},          {"Edit14", "管理费", 3},      {"Edit15", "网费", 3},
        {"Edit16", "其他费用", 3},        {"Edit17", "备注", 3},        {"Edit18", "合计大写", 2},
        {"Edit19", "合计金额", 2},        {"DateTimePicker1", "租金日期", 3},
        {"DateTimePicker2", "至租金日期", 3}, {"ComboBox1", "开票人", 3}, {"ComboBox2", "收款人", 3},
        {"Edit28", "单号", 2},            {"Edit30", "住址", 3},        {"Edit31", "租户姓名", 3},
        {"Edit32", "", 0},                {"Edit33", "添加日期", 3},    {"Edit34", "水费超出单价", 3},
        {"Edit35", "电费超出单价", 3},    {"Edit36", "水费限制", 3},    {"Edit37", "电费限制", 3},
        {"Edit38", "燃气上月读数", 3},    {"Edit39", "燃气本月读数", 3}, {"Edit40", "", 0},
        {"Edit41", "燃气单价", 3},        {"Edit42", "燃气金额", 2},    {"Edit43", "燃气超出单价", 3},
        {"Edit44", "燃气限制", 3},        {"ComboBox5", "SRNUM", 3},
    };
    return bindings;
}

void BillPanel::bindFields()
{
    for (const BillBinding &b : billBindings())
        bind(findChild<QWidget *>(QString::fromLatin1(b.control)),
             QString::fromUtf8(b.field), b.tag);
    markCopiedText(Edit30);
    markCopiedText(Edit31);
}

void BillPanel::connectHandlers()
{
    // In each row, the readings, the price and the over-limit price recompute the charge. The
    // limit also updates the indicator's text, and a computed amount tags itself as changed.
    for (const Utility utility : {Utility::Electricity, Utility::Water, Utility::Gas}) {
        const UtilityRow &r = row(utility);
        for (QLineEdit *input : {r.last, r.current, r.price, r.over})
            connect(input, &QLineEdit::textChanged, this,
                    [this, utility, input] { computeUtility(utility, input); });
        connect(r.limit, &QLineEdit::textChanged, this,
                [this, utility, limit = r.limit] { limitChanged(utility, limit); });
        connect(r.amount, &QLineEdit::textChanged, this,
                [this, amount = r.amount] { amountChanged(amount); });
        connect(r.indicator, &LimitIndicator::clicked, this,
                [this, indicator = r.indicator] { toggleLimitSlider(indicator); });
    }

    // The fee boxes and the remark have no charge of their own to compute, so they go straight to
    // the total.
    for (QLineEdit *edit : {Edit11, Edit12, Edit13, Edit14, Edit15, Edit16, Edit17})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { totalInputChanged(edit); });
    for (QDateTimeEdit *picker : {DateTimePicker1, DateTimePicker2})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this,
                [this, picker] { totalInputChanged(picker); });
    for (QComboBox *combo : {ComboBox1, ComboBox2})
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] { totalInputChanged(combo); });
    // The rounding choice changes the total through billTotal, so changing it counts as a change
    // as well.
    connect(ComboBox5, &QComboBox::currentIndexChanged, this, [this] { totalInputChanged(ComboBox5); });

    connect(Edit19, &QLineEdit::textChanged, this, &BillPanel::totalChanged);
    connect(Edit28, &QLineEdit::textChanged, this, &BillPanel::billNumberChanged);
    connect(TrackBar1, &QSlider::valueChanged, this, &BillPanel::writeLimit);
    connect(TrackBar1, &LimitSlider::focusLost, this, &BillPanel::closeLimitSlider);

    // Only the boxes that hold typed figures filter keys, while the remark, address and tenant
    // boxes accept any text.
    for (QLineEdit *edit : {Edit1, Edit2, Edit4, Edit6, Edit7, Edit9, Edit11, Edit12, Edit13,
                            Edit14, Edit15, Edit16, Edit34, Edit35, Edit36, Edit37, Edit38,
                            Edit39, Edit41, Edit43, Edit44})
        edit->installEventFilter(this);
}

bool BillPanel::isEditing() const
{
    // isHidden, not isVisible: the mode holds while the window is not shown.
    return !BitBtn15->isHidden();
}

void BillPanel::setEditing(bool editing)
{
    BitBtn15->setVisible(editing);
    // A bill stored with a total other than the sum of its amounts shows,
    // from the start of editing, the total a save will write.
    if (!editing)
        return;
    const std::optional<double> total = totalOnShow();
    // A stored total that differs from the sum shown is replaced straight away. For example, if
    // billTotal gives 99.99 for the amounts shown but Edit19 holds 100.00, setting 99.99 runs
    // totalChanged, which tags Edit19 3 so the page counts it as unsaved. BitBtn15 is shown first
    // so that recomputeTotal sees editing mode.
    if (!total || *total != number(Edit19))
        recomputeTotal();
}

bool BillPanel::rejectsKey(const QKeyEvent *event) const
{
    // Shortcuts such as Ctrl+V keep working; pasted text is not filtered.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return hasForbiddenCharacter(event->text());
}

bool BillPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true swallows a refused key, so it never reaches the box.
    if (event->type() == QEvent::KeyPress)
        return rejectsKey(static_cast<QKeyEvent *>(event));
    // An input method commits text without key presses.
    if (event->type() == QEvent::InputMethod)
        return hasForbiddenCharacter(static_cast<QInputMethodEvent *>(event)->commitString());
    return BoundPanel::eventFilter(watched, event);
}

// utilityCharge can throw MoneyError, and every caller catches it and treats the figure as not
// computable.
UtilityCharge BillPanel::chargeOnShow(const UtilityRow &row)
{
    return utilityCharge(number(row.last), number(row.current), number(row.price), number(row.limit),
                         number(row.over));
}

void BillPanel::computeUtility(Utility utility, QObject *sender)
{
    const UtilityRow &r = row(utility);
    // A figure that cannot be computed shows blank, never the one before;
    // the save names it.
    QString used, amount;
    try {
        const UtilityCharge charge = chargeOnShow(r);
        used = FieldValue::formatNumber(charge.used);
        amount = FieldValue::formatNumber(charge.amount);
    } catch (const MoneyError &) {
    }
    // Setting the amount fires amountChanged, which tags the amount box 3 even though the user
    // never typed in it.
    r.used->setText(used);
    r.amount->setText(amount);
    // The box that was typed in is the one marked changed, not the computed amount.
    totalInputChanged(sender);
}

void BillPanel::limitChanged(Utility utility, QObject *sender)
{
    const UtilityRow &r = row(utility);
    // For example, a limit of 50 on the electricity row reads "超50度:".
    r.indicator->setText(QStringLiteral("超") + r.limit->text() + r.unit + QStringLiteral(":"));
    computeUtility(utility, sender);
}

QString BillPanel::totalText(double total)
{
    // Always two decimals, so 1234.5 shows as "1234.50".
    return QString::number(total, 'f', 2);
}

BillParts BillPanel::partsOnShow() const
{
    return {number(Edit5),  number(Edit10), number(Edit11), number(Edit12), number(Edit13),
            number(Edit14), number(Edit15), number(Edit16), number(Edit42)};
}

QString BillPanel::fieldOf(const QWidget *control) const
{
    for (const Control &c : controls())
        if (c.widget == control)
            return c.field;
    return {};
}

QString BillPanel::figureProblem() const
{
    // What was typed first, then what is computed from it, in panel order.
    for (const Control &c : controls())
        if (auto *edit = qobject_cast<const QLineEdit *>(c.widget);
            edit && isTypedFigure(edit) && !isKeptToTheCent(number(edit)))
            return figureTooLarge(c.field);
    // A row's computed charge is checked too, and it is named by its amount field when it throws
    // or does not keep to the cent.
    for (const UtilityRow &r : rows_) {
        bool kept = false;
        try {
            kept = isKeptToTheCent(chargeOnShow(r).amount);
        } catch (const MoneyError &) {
        }
        if (!kept)
            return figureTooLarge(fieldOf(r.amount));
    }
    // This is reached only when every typed figure and every charge passed, so a failure here is
    // the total itself.
    if (!totalOnShow())
        return figureTooLarge(fieldOf(Edit19));
    return {};
}

bool BillPanel::isTypedFigure(const QLineEdit *edit) const
{
    if (edit == Edit11 || edit == Edit12 || edit == Edit13 || edit == Edit14 || edit == Edit15 || edit == Edit16)
        return true;
    // The limit boxes are not counted among the typed figures here.
    return std::any_of(rows_.begin(), rows_.end(), [edit](const UtilityRow &r) {
        return edit == r.last || edit == r.current || edit == r.price || edit == r.over;
    });
}

std::optional<double> BillPanel::totalOnShow() const
{
    try {
        // ComboBox5's index is passed as the rounding used for the total.
        const double total = billTotal(partsOnShow(), ComboBox5->currentIndex());
        if (isKeptToTheCent(total))
            return total;
    } catch (const MoneyError &) {
    }
    return std::nullopt;
}

bool BillPanel::recomputeTotal()
{
    // In view mode the stored total stays as shown, and the false result says no total was
    // written.
    if (!isEditing())
        return false;
    // While a figure is out of range the total and its capitals show
    // blank, with the reason where the capitals go: a sum without that
    // figure would read as the bill's total.
    const QString problem = figureProblem();
    const std::optional<double> total = problem.isEmpty() ? totalOnShow() : std::nullopt;
    // Changing Edit19 runs totalChanged, which writes its own capitals and clears the placeholder.
    // For that reason Edit18 is cleared after this line and the placeholder is set last.
    Edit19->setText(total ? totalText(*total) : QString());
    if (!total)
        Edit18->clear();
    Edit18->setPlaceholderText(problem);
    return total.has_value();
}

void BillPanel::totalInputChanged(QObject *sender)
{
    if (!isEditing())
        return;
    recomputeTotal();
    markChanged(sender);
}

// A change counts even while a figure cannot be computed: the save waits
// until it can, and must then write this change too.
void BillPanel::markChanged(QObject *sender)
{
    // Showing a bill in view mode also changes these boxes, and this check keeps those changes
    // from tagging anything or showing the save buttons.
    if (!isEditing() || !sender)
        return;
    // Only line edits, combo boxes and date pickers are tagged, while any sender still shows the
    // buttons.
    if (isInputControl(sender))
        setControlTag(static_cast<QWidget *>(sender), 3);
    // SetBtEna hides BitBtn11 when editing starts, so this is what reveals the save button at the
    // first change, the test hasTypedChanges relies on.
    BitBtn10->show();
    BitBtn11->show();
}

void BillPanel::amountChanged(QObject *amount)
{
    if (auto *field = qobject_cast<QWidget *>(amount))
        setControlTag(field, 3);
}

void BillPanel::totalChanged()
{
    // Capitals that cannot be written show blank, never the old ones.
    QString capitals;
    try {
        capitals = MoneyToDX(number(Edit19));
    } catch (const MoneyError &) {
    }
    Edit18->setPlaceholderText({});
    Edit18->setText(capitals);
    // The total and its capitals count as written by this edit whenever the total changes, however
    // the change was caused.
    setControlTag(Edit18, 3);
    setControlTag(Edit19, 3);
}

void BillPanel::billNumberChanged()
{
    const QString text = Edit28->text();
    // Numbers of up to six characters are zero-padded to six, so "42" becomes "000042", and a
    // longer number such as "1234567" is shown whole.
    Edit32->setText(text.size() <= 6 ? (QStringLiteral("000000") + text).right(6) : text);
}

void BillPanel::toggleLimitSlider(QObject *clickedIndicator)
{
    // The slider opens only while Edit9 accepts typing.
    if (Edit9->isReadOnly())
        return;
    const auto clicked = std::find_if(rows_.begin(), rows_.end(), [&](const UtilityRow &r) {
        return r.indicator == clickedIndicator;
    });
    if (clicked == rows_.end())
        return;
    {
        // Showing the stored limit must not write it back (clamped).
        const QSignalBlocker detached(TrackBar1);
        LimitTarget = int(clicked - rows_.begin()) + 1;
        bool ok = false;
        const int limit = clicked->limit->text().toInt(&ok);
        // A limit that does not parse as a whole number puts the slider at 0.
        TrackBar1->setValue(ok ? limit : 0);
    }
    const QWidget *indicator = clicked->indicator;
    // The slider panel opens at the indicator's bottom-right corner, overlapping it by one pixel.
    Panel11->move(indicator->x() + indicator->width() - 1, indicator->y() + indicator->height() - 1);
    // A second click on an indicator closes the slider again.
    Panel11->setVisible(Panel11->isHidden());
    if (!Panel11->isHidden()) {
        Panel11->raise();
        TrackBar1->setFocus();
    }
}

void BillPanel::writeLimit(int position)
{
    // The limit box's change runs limitChanged, which recomputes that row and marks the change.
    if (LimitTarget >= 1 && LimitTarget <= int(rows_.size()))
        rows_[LimitTarget - 1].limit->setText(QString::number(position));
}

void BillPanel::closeLimitSlider()
{
    Panel11->hide();
}

void BillPanel::HeaderControl1DrawSection(QPainter &painter, int section, const QRect &rect) const
{
    painter.fillRect(rect, QColor(0xB5, 0xD9, 0xD9));
    const QString text = HeaderControl1->sections().at(section).text;
    const QFontMetrics metrics(painter.font());
    // The section title is centred horizontally, and its baseline sits one pixel below the top
    // plus the font's ascent.
    const int left = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(QPoint(left, rect.top() + 1 + metrics.ascent()), text);
}
