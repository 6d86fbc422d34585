#pragma once
#include <QAbstractSpinBox>
#include <QtTest>

// Types a date into a date field key by key, over its whole text, as a
// user does; the window is shown first, since a field that was never shown
// takes no typing.
inline bool typeDate(QAbstractSpinBox *picker, const QString &typed)
{
    QWidget *window = picker->window();
    if (!window->isVisible()) {
        window->show();
        if (!QTest::qWaitForWindowExposed(window))
            return false;
    }
    picker->setFocus();
    picker->selectAll();
    QTest::keyClicks(picker, typed);
    return true;
}

// Rows of dates typed whole that do not exist (and one leap day that does),
// for a test with the columns "typed" and "exists".
inline void impossibleDateRows()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("exists");
    for (const char *typed : {"2026-02-30", "2026-13-01", "2025-02-29", "2026-04-31"})
        QTest::newRow(typed) << QString::fromLatin1(typed) << false;
    QTest::newRow("2024-02-29") << QStringLiteral("2024-02-29") << true;
}
