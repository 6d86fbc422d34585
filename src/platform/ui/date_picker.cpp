#include "platform/ui/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

DatePicker::DatePicker(const QDateTime &value, QWidget *parent) : QDateTimeEdit(value, parent)
{
}

QChar DatePicker::formatSeparator() const
{
    for (const QChar c : displayFormat())
        if (!c.isLetter())
            return c;
    return QLatin1Char('-');
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    const bool separator = typed.size() == 1 && QStringLiteral("-/.").contains(typed[0]);
    if (!(digit || separator) || isReadOnly()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    // Typing over the whole text starts with the first part.
    if (lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
        movedOn_ = false;
    }
    // A completed part has already moved on: its separator is not a step.
    if (separator && movedOn_) {
        movedOn_ = false;
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    const QScopedValueRollback typing(typing_, true);
    const QTime timeOfDay = time();
    if (separator && typed[0] != formatSeparator()) {
        QKeyEvent same(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(formatSeparator()));
        QDateTimeEdit::keyPressEvent(&same);
        event->accept();
    } else {
        QDateTimeEdit::keyPressEvent(event);
    }
    movedOn_ = digit && currentSectionIndex() != before;
    // A typed date is read from the text, which shows no time of day.
    if (time() != timeOfDay)
        setTime(timeOfDay);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    movedOn_ = false;
    QDateTimeEdit::focusInEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // The field itself steps to the next part this way when a separator
    // is typed; Tab goes to the next field.
    if (typing_)
        return QDateTimeEdit::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}
