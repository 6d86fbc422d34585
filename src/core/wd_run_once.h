#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

// Keeps the program to one copy per desktop: per user and display. The
// first copy listens on a local socket named after the guard name, the user
// id and the display ("{CAF49BBB-...}-1000-_0"), in the user's private
// folder (privateFolder::forThisUser(): his runtime folder, whatever TMPDIR
// says), so another user's copy, or the same user's on another display,
// does not collide; a second copy asks it to come forward and ends without
// a window. A copy answering at the name as another user is not trusted:
// this copy then starts and takes the name. A name left behind by a copy
// that crashed does not block the next start. Tests pass their own name.
class RunOnceGuard : public QObject {
    Q_OBJECT
public:
    static constexpr const char *guardName = "{CAF49BBB-AF40-4FDE-8757-51D5AEB5BBBF}";

    explicit RunOnceGuard(const QString &name = QString::fromLatin1(guardName),
                          QObject *parent = nullptr);
    ~RunOnceGuard() override;

    // True when another copy of this user runs and has been asked to come
    // forward; false when this copy may start (it then answers later copies
    // of this user until the guard is destroyed). When the guard cannot be
    // set up at all (no private folder), the copy starts without one. The
    // check and the claim run under a lock file beside the socket, so two
    // copies started at the same instant cannot both start.
    bool AlreadyRunning();
    // After AlreadyRunning() gave true: the other copy's window is closed
    // and it only finishes a copy of the data file before it ends; this
    // copy may start once it has (AlreadyRunning() gives false then).
    bool otherIsFinishing() const { return otherAnswer_ == Answer::Finishing; }
    // After AlreadyRunning() gave true: the other copy said it came forward
    // (a copy busy in its window, or one that is about to end, says
    // nothing in time).
    bool otherCameForward() const { return otherAnswer_ == Answer::Raised; }
    // This copy's window is closed and it finishes a copy of the data
    // file: a later copy is told so instead of being raised.
    void setFinishing(bool finishing) { finishing_ = finishing; }

    // This copy's display in the form the name carries: "_0" for ":0.0",
    // "_1-wayland-0" for an X display on Wayland; empty for none.
    static QString currentDesktop();

signals:
    // A later copy asked this one to come forward (emitted from the event
    // loop, once per request).
    void raiseRequested();

private:
    QString name_;
    QString path_; // the socket's full path; empty without a private folder
    QLocalServer *server_ = nullptr;
    enum class Answer { None, Raised, Finishing };
    Answer otherAnswer_ = Answer::None;
    bool finishing_ = false;
};

// Restores the program's minimized windows and brings its active window
// (a modal dialog or message box if one is open, else the main window) to
// the front, when it is visible and enabled.
void bringApplicationForward();
