/*
 * Builds the line edits, editable lists and date pickers of the edit panels, each parented to the
 * panel that holds it and named through setObjectName from the given text.
 */
#include "platform/controls/panel_controls.h"

#include "platform/db/app_clock.h"
#include "platform/ui/date_picker.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>

QLineEdit *makeEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QComboBox *makeTextList(const char *name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    return list;
}

QDateTimeEdit *makeDatePicker(const char *name, QWidget *parent)
{
    // The start value comes from AppClock::now(), the application's clock, so the picker's first
    // date follows that clock.
    auto *picker = new DatePicker(AppClock::now(), parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return picker;
}
