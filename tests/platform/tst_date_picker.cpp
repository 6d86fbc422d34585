#include "platform/ui/date_picker.h"

#include <QtTest>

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

    // Typing into one part still changes that part alone.
    void typedPart()
    {
        DatePicker picker(QDateTime(QDate(2026, 12, 12), QTime()));
        picker.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.setFocus();
        picker.setCurrentSectionIndex(2);
        picker.setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(&picker, QStringLiteral("5"));
        QTest::keyClick(&picker, Qt::Key_Tab);
        QCOMPARE(picker.date(), QDate(2026, 12, 5));
    }
};

QTEST_MAIN(TstDatePicker)
#include "tst_date_picker.moc"
