#pragma once
#include <QDateTimeEdit>
#include <QStringList>
#include <QPalette>

// A date field that takes a date typed whole, as people type one:
// "2027-11-30", "2027/1/9", "2027.3.5" or "20271130", whether the field's
// text is all selected or its first part is. The plain field keeps the old
// year when its text is selected and a whole date is typed, and reads the
// separator after a complete year as a step past the month. Typing keeps
// the time of day, which a date-only field does not show. Tab goes on to
// the next field, as in every other field, rather than to the next part
// of the date (the separator and the arrow keys do that).
//
// A date that does not exist ("2026-02-30", "2026-13-01") stays on show as
// typed, in red, with a tip that says so, until it is put right or another
// date is set; the plain field would refuse the last digit without a sign,
// or take the month's last day, and so hold another date. While it shows
// one, its date is not the user's: showsImpossibleDate tells callers that
// read it.
class DatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit DatePicker(const QDateTime &value, QWidget *parent = nullptr);

    // The text typed is no date at all.
    bool showsImpossibleDate() const;

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QChar formatSeparator() const;
    // How many digits each part of the format holds at most.
    QList<int> partLengths() const;
    // The date the parts name in the format's order; invalid for none.
    QDate dateOfParts(const QStringList &parts) const;
    // Typing while an impossible date is on show; false leaves the key to
    // the plain field.
    bool typeIntoWrongDate(QKeyEvent *event);
    void takeDateIfPossible();
    void showWrongDate(const QStringList &parts, int section);
    void leaveWrongDate();
    // Puts the impossible date back where the field showed its own again.
    void keepWrongDate();
    // The part of the text the cursor stands in.
    int sectionAtCursor() const;

    // The last digit completed a part and moved on to the next one.
    bool movedOn_ = false;
    bool typing_ = false;
    // The digits typed so far into the current part, and which part.
    QString partTyped_;
    int partIndex_ = -1;
    // The impossible date on show, by parts (year, month, day in the
    // format's order); empty when the field shows its date.
    QStringList wrongParts_;
    int wrongSection_ = 0;
    bool wrongPartFresh_ = false;
    bool showingWrong_ = false;
    // The field's own date when the impossible one came on show.
    QDateTime wrongValue_;
    QPalette plainPalette_;
    QString plainToolTip_;
};

// Whether a date field shows a typed date that does not exist; only a
// DatePicker can.
bool showsImpossibleDate(const QDateTimeEdit *picker);
// What to tell the user of a field of this caption that shows one; empty
// when it shows a date.
QString impossibleDateMessage(const QString &caption, const QDateTimeEdit *picker);
