#pragma once
#include <QDateTimeEdit>

// A date field that takes a date typed whole, as people type one:
// "2027-11-30", "2027/1/9", "2027.3.5" or "20271130", whether the field's
// text is all selected or its first part is. The plain field keeps the old
// year when its text is selected and a whole date is typed, and reads the
// separator after a complete year as a step past the month. Typing keeps
// the time of day, which a date-only field does not show. Tab goes on to
// the next field, as in every other field, rather than to the next part
// of the date (the separator and the arrow keys do that).
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DatePicker(const QDateTime &value, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QChar formatSeparator() const;

    // The last digit completed a part and moved on to the next one.
    bool movedOn_ = false;
    bool typing_ = false;
};
