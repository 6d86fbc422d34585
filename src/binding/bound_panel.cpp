#include "binding/bound_panel.h"

#include <QDateTimeEdit>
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

QString BoundPanel::fieldOf(const QWidget *control) const
{
    for (const Control &c : controls_)
        if (c.widget == control)
            return c.field;
    return {};
}

int controlTag(const QWidget *control)
{
    return control->property(tagProperty).toInt();
}

void setControlTag(QWidget *control, int tag)
{
    control->setProperty(tagProperty, tag);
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

void showNoDate(QDateTimeEdit *picker)
{
    // A special text shows while the value is the minimum; an empty one
    // would switch that off, so it is a blank.
    picker->setSpecialValueText(QStringLiteral(" "));
    picker->setDateTime(picker->minimumDateTime());
}

bool showsNoDate(const QDateTimeEdit *picker)
{
    return !picker->specialValueText().isEmpty() && picker->dateTime() == picker->minimumDateTime();
}
