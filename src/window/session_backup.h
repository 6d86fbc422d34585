#pragma once
#include <QtGlobal>

class TDM1;

// The copies the program makes of its file by itself: the day's first
// before the first login of the day, and one after every session that
// changed data. A copy that fails is told once, in words; it never keeps
// the program from starting or closing.
class SessionBackup {
public:
    explicit SessionBackup(TDM1 &dataModule) : dm_(dataModule) {}

    // Before the login: the day's copy, unless one was made today.
    void backUpForTheDay();
    // After the login: marks where the session's changes start.
    void sessionStarted();
    // At the end: a copy when the session wrote anything.
    void backUpIfChanged();

private:
    void backUp();

    TDM1 &dm_;
    qint64 sessionStart_ = -1; // the newest log row at the login; -1: none
};
