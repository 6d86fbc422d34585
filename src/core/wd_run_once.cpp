#include "core/wd_run_once.h"

#include "core/private_folder.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

// The first copy listens on a local socket; a later copy connects, sends
// this request and ends. The first copy answers by emitting
// raiseRequested(), which the entry connects to bringApplicationForward().
static const QByteArray raiseRequest = QByteArrayLiteral("raise");
// The first copy's answer: it came forward, or its window is closed and it
// only finishes a copy of the data file before it ends.
static const QByteArray raisedAnswer = QByteArrayLiteral("raised");
static const QByteArray finishingAnswer = QByteArrayLiteral("finishing");
static constexpr int answerTimeoutMs = 1000;

// How long a later copy waits for the first one. A copy that is alive
// accepts at once (the kernel queues the connection even while its event
// loop is busy), so these only bound a broken case.
static constexpr int connectTimeoutMs = 500;
static constexpr int writeTimeoutMs = 1000;
static constexpr int lockTimeoutMs = 2000;

// The display a copy shows its windows on, as part of a socket name:
// ":1" and ":1.0" are the same display, so the screen number is dropped;
// other characters a file name cannot hold become "_". Empty without one.
static QString displayKey(QString display)
{
    static const QRegularExpression screenNumber(QStringLiteral("\\.\\d+$"));
    static const QRegularExpression notForAName(QStringLiteral("[^A-Za-z0-9_-]"));
    if (display.contains(QLatin1Char(':')))
        display.remove(screenNumber);
    return display.replace(notForAName, QStringLiteral("_"));
}

// Whether the process at the other end of a local connection runs as this
// user. A name in the private folder can only be another user's if that
// folder was not always private; such a copy is not ours to raise, nor
// to obey.
static bool peerIsThisUser(const QLocalSocket &socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    const qintptr descriptor = socket.socketDescriptor();
    return descriptor >= 0 && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
           && peer.uid == ::geteuid();
}

QString RunOnceGuard::currentDesktop()
{
    // An X display, a Wayland display or both (X programs on Wayland).
    QStringList parts;
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const QString value = displayKey(qEnvironmentVariable(variable)); !value.isEmpty())
            parts << value;
    return parts.join(QLatin1Char('-'));
}

RunOnceGuard::RunOnceGuard(const QString &name, QObject *parent)
    // One copy per user and display: the user id keeps another user's copy
    // on the same machine from colliding with this one, and the display lets
    // the same user run a copy on each of his desktops (a second login on
    // another display), where raising the first one would show nothing.
    : QObject(parent), name_(name + QLatin1Char('-') + QString::number(::getuid()))
{
    if (const QString desktop = currentDesktop(); !desktop.isEmpty())
        name_ += QLatin1Char('-') + desktop;
    // Only the user can put a name in his private folder; without one the
    // copy starts unguarded rather than trust a name anyone could make.
    if (const QString folder = privateFolder::forThisUser(); !folder.isEmpty())
        path_ = folder + QLatin1Char('/') + name_;
}

RunOnceGuard::~RunOnceGuard()
{
    // Closing the server removes the socket file, so the next start finds
    // no copy running. A copy that crashes leaves the file behind; the
    // next start removes it (see AlreadyRunning).
    if (server_)
        server_->close();
}

bool RunOnceGuard::AlreadyRunning()
{
    otherAnswer_ = Answer::None;
    if (server_ || path_.isEmpty())
        return false; // this copy already holds the name, or has no place for one

    // The check and the claim of the name run under a lock file, so of two
    // copies started at the same instant exactly one listens and the other
    // finds it. The lock is held only for these few milliseconds. If it
    // cannot be had (a hung holder), the check runs unlocked rather than
    // keep the program from starting.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    lock.tryLock(lockTimeoutMs);

    {
        QLocalSocket socket;
        socket.connectToServer(path_);
        if (socket.waitForConnected(connectTimeoutMs) && peerIsThisUser(socket)) {
            // Another copy runs: ask it to come forward and end. Whether the
            // request arrives or not, that copy runs, so this one must not.
            socket.write(raiseRequest);
            socket.flush();
            while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(writeTimeoutMs)) {
            }
            // A copy busy in its window answers late or not at all: it
            // runs all the same.
            QByteArray answer;
            while (answer.size() < finishingAnswer.size() && socket.waitForReadyRead(answerTimeoutMs))
                answer += socket.readAll();
            otherAnswer_ = answer.startsWith(finishingAnswer) ? Answer::Finishing
                           : answer.startsWith(raisedAnswer)  ? Answer::Raised
                                                              : Answer::None;
            socket.disconnectFromServer();
            if (socket.state() != QLocalSocket::UnconnectedState)
                socket.waitForDisconnected(writeTimeoutMs);
            return true;
        }
    }

    // Nobody of ours answers. The name may still be held by the socket file
    // of a copy that crashed, or by another user's socket. Qt 6.4's
    // listen() happens to replace a dead file itself, but the documentation
    // promises an AddressInUseError, so remove it here. Removing is safe
    // only because of the lock: no other copy can be between its own
    // listen() and our removal.
    QLocalServer::removeServer(path_);
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path_))
        return false; // no guard for this copy; no message, as before
    server_ = server.release();

    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server_->nextPendingConnection()) {
            if (!peerIsThisUser(*client)) {
                client->abort();
                client->deleteLater();
                continue;
            }
            // One request per connection. A connection that sends nothing
            // (or something else) raises nothing.
            struct Pending {
                QByteArray received;
                bool done = false;
            };
            auto pending = std::make_shared<Pending>();
            auto readRequest = [this, client, pending] {
                if (pending->done)
                    return;
                pending->received.append(client->readAll());
                if (pending->received.contains(raiseRequest)) {
                    pending->done = true;
                    client->write(finishing_ ? finishingAnswer : raisedAnswer);
                    client->flush();
                    if (!finishing_)
                        emit raiseRequested();
                } else if (pending->received.size() > 64) {
                    pending->done = true; // not one of ours
                }
            };
            connect(client, &QLocalSocket::readyRead, client, readRequest);
            connect(client, &QLocalSocket::disconnected, client, [client, readRequest] {
                readRequest(); // the request may come together with the close
                client->deleteLater();
            });
            readRequest();
            if (client->state() == QLocalSocket::UnconnectedState)
                client->deleteLater();
        }
    });
    return false;
}

// Restore first, so a minimized program comes back; then bring forward the
// window the user works in (the main window or a dialog open on top of it)
// if it is visible and enabled.
void bringApplicationForward()
{
    // Restore: clear the minimized state of every shown top-level window,
    // keeping the rest of its state (a maximized window comes back
    // maximized, as a restored application does).
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *w : topLevels) {
        if (w->isVisible() && (w->windowState() & Qt::WindowMinimized))
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    }

    // The window the user last worked in: an open modal dialog or message
    // box (for example the login dialog), else the active window, else the
    // first shown ordinary window.
    QWidget *target = QApplication::activeModalWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target) {
        for (QWidget *w : topLevels) {
            const Qt::WindowType type = w->windowType();
            if (w->isVisible() && (type == Qt::Window || type == Qt::Dialog)) {
                target = w;
                break;
            }
        }
    }
    if (!target || !target->isVisible() || !target->isEnabled())
        return; // only the restore happens

    target->raise();
    // Window managers may refuse to hand the focus to a program the user is
    // not working in; they then mark the window as wanting attention.
    target->activateWindow();
}
