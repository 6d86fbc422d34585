#include "platform/ui/date_picker.h"

#include <QtTest>

#include <QLineEdit>

class TstDatePicker : public QObject {
    Q_OBJECT
private slots:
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
        DatePicker picker(QDateTime(QDate(2026, 12, 12), QTime()));
        picker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker.setTime(QTime(10, 30));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setFocus();
        if (allSelected) {
            picker.selectAll();
        } else {
            picker.setCurrentSectionIndex(0);
            picker.setSelectedSection(QDateTimeEdit::YearSection);
        }
        QTest::keyClicks(&picker, typed);
        QTest::keyClick(&picker, Qt::Key_Return); // a day of "1" may yet become "12"
        QCOMPARE(picker.date(), date);
        QCOMPARE(picker.time(), QTime(10, 30)); // the time of day stays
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
        picker->setCurrentSectionIndex(0);
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        QTest::keyClick(next, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), picker);

        picker->setCurrentSectionIndex(2);
        picker->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(picker, QStringLiteral("5"));
        QTest::keyClick(picker, Qt::Key_Tab);
        QCOMPARE(picker->date(), QDate(2026, 12, 5));
        QCOMPARE(QApplication::focusWidget(), next);
    }
};

QTEST_MAIN(TstDatePicker)
#include "tst_date_picker.moc"
