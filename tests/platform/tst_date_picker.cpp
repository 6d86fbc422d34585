/*
 * Drives DatePicker with simulated keys through QtTest. It types whole dates in several forms, and
 * types impossible dates that stay on show as typed with red text and a tool tip. It checks that
 * such a date clears once corrected by keys or by setDate, and that Tab leaves the field from any
 * section. Each test shows its widget and waits for it to be exposed or active before setting
 * focus and typing. ShownPicker sets the time to 10:30 so each test can check that typing a date
 * leaves the time of day alone.
 */
#include "platform/ui/date_picker.h"

#include <QtTest>

#include <QLineEdit>

namespace {

// A date field on show with the focus, on 2026-12-12 at 10:30.
struct ShownPicker {
    // Constructed at midnight; ready() sets the 10:30 time afterwards.
    DatePicker picker{QDateTime(QDate(2026, 12, 12), QTime())};
    // Returns false when the window is never exposed, so the caller's QVERIFY fails instead of
    // typing into a hidden widget.
    bool ready()
    {
        // The format is set before typing, so every expected text is in yyyy-MM-dd.
        picker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker.setTime(QTime(10, 30));
        picker.show();
        if (!QTest::qWaitForWindowExposed(&picker))
            return false;
        picker.setFocus();
        return true;
    }
};

} // namespace

class TstDatePicker : public QObject {
    Q_OBJECT
private slots:
    // Each typed form runs twice, once with all text selected and once with only the year section.
    // Both runs must give the same date.
    void typedWhole_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allSelected");
        QTest::addColumn<QDate>("date");
        const QList<std::pair<const char *, QDate>> dates = {
            {"2027-11-30", QDate(2027, 11, 30)}, {"20271130", QDate(2027, 11, 30)},
            {"2027-3-5", QDate(2027, 3, 5)},     {"2027/1/9", QDate(2027, 1, 9)},
            {"2027.10.1", QDate(2027, 10, 1)},   {"2028-02-29", QDate(2028, 2, 29)}};
        for (const auto &[typed, date] : dates)
            for (bool all : {true, false})
                QTest::addRow("%s, %s", typed, all ? "all selected" : "year selected")
                    << QString::fromUtf8(typed) << all << date;
    }
    void typedWhole()
    {
        QFETCH(QString, typed);
        QFETCH(bool, allSelected);
        QFETCH(QDate, date);
        ShownPicker shown;
        QVERIFY(shown.ready());
        DatePicker &picker = shown.picker;
        if (allSelected) {
            picker.selectAll();
        } else {
            picker.setCurrentSectionIndex(0);
            // With only the year selected, the typed separators and digits must still fill month
            // and day.
            picker.setSelectedSection(QDateTimeEdit::YearSection);
        }
        QTest::keyClicks(&picker, typed);
        QTest::keyClick(&picker, Qt::Key_Return); // a day of "1" may yet become "12"
        QCOMPARE(picker.date(), date);
        QCOMPARE(picker.time(), QTime(10, 30)); // the time of day stays
    }

    // A date that does not exist stays on show as typed, also once the
    // field is left, and is never taken for another date.
    void impossibleDateStays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("30 February") << "2026-02-30" << "2026-02-30";
        QTest::newRow("30 February, digits only") << "20260230" << "2026-02-30";
        QTest::newRow("31 February, slashes") << "2026/2/31" << "2026-02-31";
        QTest::newRow("month 13") << "2026-13-01" << "2026-13-01";
        QTest::newRow("29 February, no leap year") << "2025-02-29" << "2025-02-29";
        QTest::newRow("31 April") << "2026-04-31" << "2026-04-31";
        QTest::newRow("month 0") << "2026-00-10" << "2026-00-10";
        QTest::newRow("day 0") << "2026-03-00" << "2026-03-00";
    }
    void impossibleDateStays()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // The form holds a second widget so that Tab has somewhere to go.
        QWidget form;
        auto *picker = new DatePicker(QDateTime(QDate(2026, 12, 12), QTime()), &form);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        auto *next = new QLineEdit(&form);
        // Moved 40 pixels down so the line edit does not sit on top of the picker.
        next->move(0, 40);
        form.show();
        // Waits for an active window, since QApplication::focusWidget is checked afterwards.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        picker->setFocus();
        picker->selectAll();
        QTest::keyClicks(picker, typed);
        QTest::keyClick(picker, Qt::Key_Tab);
        // Tab still leaves the field even though its text is no date.
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(picker->text(), shown);
        QVERIFY(picker->showsImpossibleDate());
        // Both the member and the free function must report the impossible date.
        QVERIFY(showsImpossibleDate(picker));
        QVERIFY(picker->toolTip().contains(shown));
        const QColor typedColour = picker->findChild<QLineEdit *>()->palette().color(QPalette::Text);
        // The inner line edit draws the impossible text in pure red.
        QCOMPARE(typedColour, QColor(255, 0, 0));
        // Shown again (another page in between): still as typed.
        form.hide();
        form.show();
        QCOMPARE(picker->text(), shown);
    }

    // The impossible date goes once the user puts it right, or the program
    // sets a date, even the one the field held.
    void impossibleDatePutRight_data()
    {
        QTest::addColumn<QString>("keys"); // "<" is Backspace, "*" selects all
        QTest::addColumn<QDate>("date");
        // Two Backspaces remove the day "30", and "28" replaces it.
        QTest::newRow("day again") << "<<28" << QDate(2026, 2, 28);
        QTest::newRow("one-digit day") << "<<1" << QDate(2026, 2, 1);
        QTest::newRow("typed anew") << "*2026-03-01" << QDate(2026, 3, 1);
        // The field holds 2026-02-03 here, per the expected date. Setting that same date must
        // still clear the impossible text.
        QTest::newRow("set by the program") << "" << QDate(2026, 2, 3);
    }
    void impossibleDatePutRight()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        ShownPicker shown;
        QVERIFY(shown.ready());
        DatePicker &picker = shown.picker;
        picker.selectAll();
        QTest::keyClicks(&picker, QStringLiteral("2026-02-30"));
        QVERIFY(picker.showsImpossibleDate());
        if (keys.isEmpty()) {
            picker.setDate(picker.date());
            QVERIFY(!picker.showsImpossibleDate());
            // grab() forces a paint, so the tool tip is checked after a repaint with no input.
            picker.grab(); // drawn without a key in between
            QVERIFY(picker.toolTip().isEmpty());
        }
        for (const QChar key : keys) {
            if (key == QLatin1Char('<'))
                QTest::keyClick(&picker, Qt::Key_Backspace);
            else if (key == QLatin1Char('*'))
                picker.selectAll();
            else
                QTest::keyClicks(&picker, QString(key));
        }
        // Return commits the entry, here including a one-digit day.
        QTest::keyClick(&picker, Qt::Key_Return);
        QVERIFY(!picker.showsImpossibleDate());
        QCOMPARE(picker.date(), date);
        // The date is shown again in the display format, zero-padded, for example "2026-02-01".
        QCOMPARE(picker.text(), date.toString(QStringLiteral("yyyy-MM-dd")));
        QCOMPARE(picker.time(), QTime(10, 30));
        QVERIFY(picker.toolTip().isEmpty());
    }

    // Typing into one part still changes that part alone; Tab then goes
    // on to the next field, from any part.
    void typedPartThenTab()
    {
        QWidget form;
        auto *picker = new DatePicker(QDateTime(QDate(2026, 12, 12), QTime()), &form);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        auto *next = new QLineEdit(&form);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        picker->setFocus();
        // With the year section current, Tab goes to the next widget, not the next section.
        picker->setCurrentSectionIndex(0);
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), picker);

        picker->setCurrentSectionIndex(2);
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        // Only the day changes, from 12 to 5. Month and year stay as they were.
        QTest::keyClicks(picker, QStringLiteral("5"));
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(picker->date(), QDate(2026, 12, 5));
        QCOMPARE(QApplication::focusWidget(), next);
    }
};

// QTEST_MAIN creates the application object that widgets need.
QTEST_MAIN(TstDatePicker)
#include "tst_date_picker.moc"
