#include "binding/bound_panel.h"

#include "platform/db/app_clock.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QVariant>

namespace {
const char *tagProperty = "bindingTag";
const QColor silver(192, 192, 192);
} // namespace

BoundPanel::BoundPanel(const QString &table, QWidget *parent) : QFrame(parent), helpKeyword(table)
{
}

void BoundPanel::bind(QWidget *control, const QString &field, int tag)
{
    controls_.append({control, field});
    setControlTag(control, tag);
}

QWidget *BoundPanel::controlFor(const QString &field) const
{
    for (const Control &c : controls_)
        if (!field.isEmpty() && c.field == field)
            return c.widget;
    return nullptr;
}

int controlTag(const QWidget *control)
{
    return control->property(tagProperty).toInt();
}

void setControlTag(QWidget *control, int tag)
{
    control->setProperty(tagProperty, tag);
}

void markCopiedText(QWidget *control)
{
    control->setProperty("copiedText", true);
}

bool isCopiedText(const QWidget *control)
{
    return control->property("copiedText").toBool();
}

void paintSilver(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, silver);
    palette.setColor(QPalette::Button, silver);
    control->setPalette(palette);
}

bool isSilver(const QWidget *control)
{
    return control->palette().color(QPalette::Base) == silver;
}

namespace {

// The minimum that stands for "no date": every date a landlord keeps lies
// after it.
const QDate noDate(1899, 12, 31);
const char *canBeBlank = "canShowNoDate";

bool beginsPicking(const QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress)
        return true;
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<const QKeyEvent *>(event)->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
        return false;
    default:
        return true;
    }
}

// Puts a blank picker on today the moment the user starts to pick a date
// (a click, a key that edits), so its calendar and its arrows start from
// this month rather than from the picker's minimum. Moving through it with
// the keyboard leaves it blank.
class StartFromToday : public QObject {
public:
    explicit StartFromToday(QDateTimeEdit *picker) : QObject(picker), picker_(picker)
    {
        picker->installEventFilter(this);
        for (QWidget *part : picker->findChildren<QWidget *>())
            part->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!beginsPicking(event))
            return false;
        // The picker's parts are destroyed after its own destructor has run
        // and still send their last events through here: by then it is a
        // plain widget, no longer a date picker to ask.
        auto *picker = qobject_cast<QDateTimeEdit *>(picker_);
        // A locked picker stays blank: nothing the user does to it is a pick.
        if (picker && !picker->isReadOnly() && showsNoDate(picker))
            picker->setDateTime(QDateTime(AppClock::now().date(), picker->time()));
        return false;
    }

private:
    QObject *picker_;
};

} // namespace

void showNoDate(QDateTimeEdit *picker)
{
    if (!picker->property(canBeBlank).toBool()) {
        picker->setProperty(canBeBlank, true);
        picker->setMinimumDate(noDate);
        // A special text shows while the value is the minimum; an empty one
        // would switch that off, so it is a blank.
        picker->setSpecialValueText(QStringLiteral(" "));
        new StartFromToday(picker);
    }
    picker->setDateTime(picker->minimumDateTime());
}

bool showsNoDate(const QDateTimeEdit *picker)
{
    return !picker->specialValueText().isEmpty() && picker->dateTime() == picker->minimumDateTime();
}
