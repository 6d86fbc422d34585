#include "platform/ui/date_picker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolTip>

namespace {

bool isSeparatorKey(QChar c)
{
    return QStringLiteral("-/.").contains(c);
}

// The parts of a date's text: its runs of digits, in order.
QStringList partsOf(const QString &text)
{
    QStringList parts{QString()};
    for (const QChar c : text) {
        if (c.isDigit())
            parts.last() += c;
        else
            parts.append(QString());
    }
    return parts;
}

} // namespace

DatePicker::DatePicker(const QDateTime &value, QWidget *parent) : QDateTimeEdit(value, parent)
{
    // Another date set (by the program, the calendar, a step) replaces
    // the impossible one.
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!showingWrong_)
            leaveWrongDate();
    });
}

bool DatePicker::showsImpossibleDate() const
{
    // The field puts its own date back without a signal when it is given
    // the date it has.
    return !wrongParts_.isEmpty() && lineEdit()->text() == wrongParts_.join(formatSeparator());
}

void DatePicker::keepWrongDate()
{
    if (!wrongParts_.isEmpty() && !showsImpossibleDate() && dateTime() == wrongValue_)
        showWrongDate(wrongParts_, wrongSection_);
}

QChar DatePicker::formatSeparator() const
{
    for (const QChar c : displayFormat())
        if (!c.isLetter())
            return c;
    return QLatin1Char('-');
}

QList<int> DatePicker::partLengths() const
{
    QList<int> lengths;
    QChar last;
    for (const QChar c : displayFormat()) {
        if (!c.isLetter()) {
            last = QChar();
            continue;
        }
        if (c != last)
            lengths.append(c == QLatin1Char('y') ? 4 : 2);
        last = c;
    }
    return lengths;
}

QDate DatePicker::dateOfParts(const QStringList &parts) const
{
    int year = 0, month = 0, day = 0;
    const QString format = displayFormat();
    const QList<int> lengths = partLengths();
    if (parts.size() != lengths.size())
        return {};
    int index = 0;
    QChar last;
    for (const QChar c : format) {
        if (!c.isLetter() || c == last) {
            last = c.isLetter() ? c : QChar();
            continue;
        }
        last = c;
        bool number = false;
        const int value = parts.value(index++).toInt(&number);
        if (!number)
            return {};
        if (c == QLatin1Char('y'))
            year = value;
        else if (c == QLatin1Char('M'))
            month = value;
        else if (c == QLatin1Char('d'))
            day = value;
    }
    const QDate date(year, month, day);
    return date.isValid() && date >= minimumDate() && date <= maximumDate() ? date : QDate();
}

int DatePicker::sectionAtCursor() const
{
    const QString text = lineEdit()->text();
    const int cursor = lineEdit()->cursorPosition();
    int section = 0;
    for (int i = 0; i < cursor && i < text.size(); ++i)
        if (!text[i].isDigit())
            ++section;
    return section;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    if (!showsImpossibleDate())
        leaveWrongDate();
    else if (typeIntoWrongDate(event))
        return;
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    const bool separator = typed.size() == 1 && isSeparatorKey(typed[0]);
    if (!(digit || separator)) {
        QDateTimeEdit::keyPressEvent(event);
        return;
    }
    // Typing over the whole text starts with the first part.
    if (lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
        movedOn_ = false;
        partIndex_ = -1;
    }
    // A completed part has already moved on: its separator is not a step.
    if (separator && movedOn_) {
        movedOn_ = false;
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    const QStringList partsBefore = partsOf(lineEdit()->text());
    if (digit) {
        const bool freshPart = before != partIndex_ || lineEdit()->hasSelectedText();
        partTyped_ = freshPart ? typed : partTyped_ + typed;
        partIndex_ = before;
    }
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
    if (!digit)
        return;
    // The plain field refuses a digit that makes no date, or takes the
    // nearest day instead: the part then differs from what was typed.
    const QStringList partsAfter = partsOf(lineEdit()->text());
    // Month or day 00 as well, which the plain field takes as unfinished.
    const bool zeroMonthOrDay = partTyped_.size() == 2 && partLengths().value(before) == 2 && partTyped_.toInt() == 0;
    if (before >= 0 && before < partsAfter.size()
        && (partsAfter[before].toInt() != partTyped_.toInt() || zeroMonthOrDay)) {
        QStringList wanted = partsBefore;
        if (before < wanted.size()) {
            wanted[before] = partTyped_;
            showWrongDate(wanted, before);
        }
    }
    if (movedOn_) {
        partIndex_ = currentSectionIndex();
        partTyped_.clear();
    }
}

bool DatePicker::typeIntoWrongDate(QKeyEvent *event)
{
    const QString typed = event->text();
    const bool digit = typed.size() == 1 && typed[0].isDigit();
    const bool separator = typed.size() == 1 && isSeparatorKey(typed[0]);
    const QList<int> lengths = partLengths();
    QStringList parts = wrongParts_;
    int section = wrongSection_;
    if (digit) {
        // A date typed anew over the whole text.
        if (lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
            leaveWrongDate();
            selectAll();
            return false;
        }
        const int at = sectionAtCursor();
        if (at != section) {
            section = at;
            wrongPartFresh_ = true;
        }
        if (wrongPartFresh_) {
            parts[section] = typed;
        } else if (parts[section].size() >= lengths.value(section)) {
            if (section + 1 >= parts.size()) {
                event->accept();
                return true;
            }
            parts[++section] = typed;
        } else {
            parts[section] += typed;
        }
        wrongPartFresh_ = false;
        if (const QDate date = dateOfParts(parts); date.isValid()) {
            leaveWrongDate();
            setDateTime(QDateTime(date, time()));
            setCurrentSectionIndex(section);
            partIndex_ = section;
            partTyped_ = parts[section];
        } else {
            showWrongDate(parts, section);
        }
        event->accept();
        return true;
    }
    if (separator) {
        showWrongDate(parts, qMin(sectionAtCursor() + 1, int(parts.size()) - 1));
        wrongPartFresh_ = true;
        event->accept();
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Backspace:
        section = sectionAtCursor();
        parts[section].chop(1);
        wrongPartFresh_ = false;
        showWrongDate(parts, section);
        event->accept();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The cursor moves through the text as typed.
        lineEdit()->event(event);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // A date put right by the last key counts; the key goes on to the
        // window (a save there finds the date still impossible).
        takeDateIfPossible();
        if (showsImpossibleDate()) {
            event->ignore();
            return true;
        }
        return false;
    default:
        // Stepping, wheeling, deleting: the field's own date again.
        leaveWrongDate();
        setDateTime(dateTime());
        return false;
    }
}

void DatePicker::takeDateIfPossible()
{
    if (const QDate date = dateOfParts(wrongParts_); showsImpossibleDate() && date.isValid()) {
        leaveWrongDate();
        setDateTime(QDateTime(date, time()));
    }
}

void DatePicker::showWrongDate(const QStringList &parts, int section)
{
    const QScopedValueRollback showing(showingWrong_, true);
    wrongValue_ = dateTime();
    if (wrongParts_.isEmpty()) {
        plainPalette_ = lineEdit()->palette();
        plainToolTip_ = toolTip();
        QPalette red = plainPalette_;
        red.setColor(QPalette::Text, QColor(255, 0, 0));
        lineEdit()->setPalette(red);
    }
    wrongParts_ = parts;
    wrongSection_ = section;
    const QString text = parts.join(formatSeparator());
    // Unseen by the plain field, which would read the text as a date and
    // move the cursor to fit it.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(text);
    int cursor = 0;
    for (int i = 0; i <= section && i < parts.size(); ++i)
        cursor += parts[i].size() + (i ? 1 : 0);
    lineEdit()->setCursorPosition(cursor);
    const QString tip = QStringLiteral("没有 %1 这一天，请改正。").arg(text);
    if (toolTip() != tip) {
        setToolTip(tip);
        if (hasFocus())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), tip, this);
    }
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    // The plain field would read an impossible date as the nearest one.
    if (!wrongParts_.isEmpty() && input == wrongParts_.join(formatSeparator()))
        return QValidator::Invalid;
    return QDateTimeEdit::validate(input, pos);
}

void DatePicker::fixup(QString &input) const
{
    if (!wrongParts_.isEmpty() && input == wrongParts_.join(formatSeparator()))
        return;
    QDateTimeEdit::fixup(input);
}

void DatePicker::leaveWrongDate()
{
    if (wrongParts_.isEmpty())
        return;
    wrongParts_.clear();
    wrongPartFresh_ = false;
    lineEdit()->setPalette(plainPalette_);
    setToolTip(plainToolTip_);
    QToolTip::hideText();
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    movedOn_ = false;
    partIndex_ = -1;
    QDateTimeEdit::focusInEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // A date put right without a separator after its day counts.
    takeDateIfPossible();
    const bool wrong = showsImpossibleDate();
    QDateTimeEdit::focusOutEvent(event);
    // The plain field shows its own date again on leaving.
    if (wrong)
        keepWrongDate();
}

void DatePicker::paintEvent(QPaintEvent *event)
{
    // Given the date it had, the field showed it again without a signal:
    // the red and the tip go with the text they spoke of.
    if (!wrongParts_.isEmpty() && !showsImpossibleDate())
        leaveWrongDate();
    QDateTimeEdit::paintEvent(event);
}

void DatePicker::showEvent(QShowEvent *event)
{
    const bool wrong = showsImpossibleDate();
    QDateTimeEdit::showEvent(event);
    if (wrong)
        keepWrongDate();
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // The field itself steps to the next part this way when a separator
    // is typed; Tab goes to the next field.
    if (typing_)
        return QDateTimeEdit::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}

bool showsImpossibleDate(const QDateTimeEdit *picker)
{
    const auto *datePicker = qobject_cast<const DatePicker *>(picker);
    return datePicker && datePicker->showsImpossibleDate();
}

QString impossibleDateMessage(const QString &caption, const QDateTimeEdit *picker)
{
    if (!showsImpossibleDate(picker))
        return {};
    return QStringLiteral("“") + caption + QStringLiteral("”填写有误：\r没有 ") + picker->text()
           + QStringLiteral(" 这一天。");
}
