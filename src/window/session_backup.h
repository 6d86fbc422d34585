#pragma once
#include <QObject>
#include <QString>

class TDM1;

// The copies the program makes of its file by itself: the day's first
// after the first login of the day, and one after every session that
// changed data, each written behind the user's work (TDM1::copiesBehind()).
// A copy that fails is told once, in words; it never keeps the program
// from starting or closing.
class SessionBackup : public QObject {
    Q_OBJECT
public:
    explicit SessionBackup(TDM1 &dataModule, QObject *parent = nullptr);

    // After the login: the day's copy, unless one was made today.
    void backUpForTheDay();
    // After the login: marks where the session's changes start.
    void sessionStarted();
    // At the end: a copy when the session wrote anything, finished behind
    // the closed window; a failure is then told in a message.
    void backUpIfChanged();

signals:
    // A copy written while the window is open ended: the words for the
    // status line.
    void told(const QString &text, bool failed);

private:
    void copyEnded(const QString &copy, const QString &problem);

    TDM1 &dm_;
    qint64 sessionStart_ = -1; // the newest log row at the login; -1: none
    bool closing_ = false;
};
