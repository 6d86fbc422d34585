// The single-instance guard inside one process:
// the guard's name and private folder, the request to come forward, a name
// left behind by a crashed copy or held by another user, the lock that
// serialises two copies, and what "come forward" does to the program's
// windows.

#include "core/private_folder.h"
#include "core/wd_run_once.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/prctl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// How long an answer may take on a busy machine; it normally comes at once.
constexpr int generousMs = 60000;

class TestRunOnce : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void firstCopyStarts();
    void secondCopyIsTurnedAwayAndRaisesTheFirst();
    void eachLaterCopyRaisesOnce();
    void connectionWithoutRequestRaisesNothing();
    void endedCopyFreesTheName();
    void aCopyFinishingAfterItsWindowClosedSaysSo_data();
    void aCopyFinishingAfterItsWindowClosedSaysSo();
    void nameOfKilledCopyDoesNotBlock();
    void checkWaitsForTheLock();
    void otherNameDoesNotCollide();
    void anotherTemporaryFolderIsTheSameDesktop();
    void privateFolderChoice_data();
    void privateFolderChoice();
    void anotherUserAtTheName_data();
    void anotherUserAtTheName();

    void minimizedWindowIsRestored();
    void maximizedWindowComesBackMaximized();
    void modalDialogIsBroughtForward_data();
    void modalDialogIsBroughtForward();

private:
    QString socketPath(const QString &name) const;

    // Every guard in these tests lives in a private runtime folder, so the
    // tests never meet a copy of the program the developer runs.
    QTemporaryDir tmp_;
    QString name_;
    int round_ = 0;
};

void TestRunOnce::initTestCase()
{
    QVERIFY(tmp_.isValid());
    QVERIFY(privateFolder::isPrivate(tmp_.path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp_.path()));
}

void TestRunOnce::init()
{
    // A fresh name per test: nothing one test leaves behind reaches the next.
    name_ = QStringLiteral("{tst_run_once-%1-%2}").arg(QCoreApplication::applicationPid()).arg(++round_);
}

QString TestRunOnce::socketPath(const QString &name) const
{
    return tmp_.path() + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(::getuid());
}

void TestRunOnce::firstCopyStarts()
{
    QVERIFY(!QFileInfo::exists(socketPath(name_)));
    RunOnceGuard first(name_);
    QVERIFY(!first.AlreadyRunning());
    // The guard holds its name, per user, in the runtime folder.
    QVERIFY(QFileInfo(socketPath(name_)).exists());
    // Asking again in the same copy does not turn it away.
    QVERIFY(!first.AlreadyRunning());
}

void TestRunOnce::secondCopyIsTurnedAwayAndRaisesTheFirst()
{
    RunOnceGuard first(name_);
    QVERIFY(!first.AlreadyRunning());
    QSignalSpy raised(&first, &RunOnceGuard::raiseRequested);

    RunOnceGuard second(name_);
    QVERIFY(second.AlreadyRunning());
    QVERIFY(raised.wait(generousMs));
    QCOMPARE(raised.count(), 1);

    // The second copy claimed nothing: the name is still the first copy's.
    QVERIFY(QFileInfo::exists(socketPath(name_)));
}

void TestRunOnce::eachLaterCopyRaisesOnce()
{
    RunOnceGuard first(name_);
    QVERIFY(!first.AlreadyRunning());
    QSignalSpy raised(&first, &RunOnceGuard::raiseRequested);
    for (int i = 1; i <= 3; ++i) {
        RunOnceGuard later(name_);
        QVERIFY(later.AlreadyRunning());
        QTRY_COMPARE_WITH_TIMEOUT(raised.count(), i, generousMs);
    }
    QTest::qWait(100);
    QCOMPARE(raised.count(), 3);
}

void TestRunOnce::connectionWithoutRequestRaisesNothing()
{
    RunOnceGuard first(name_);
    QVERIFY(!first.AlreadyRunning());
    QSignalSpy raised(&first, &RunOnceGuard::raiseRequested);

    QLocalSocket probe;
    probe.connectToServer(socketPath(name_));
    QVERIFY(probe.waitForConnected(generousMs));
    probe.write("hello");
    QVERIFY(probe.waitForBytesWritten(generousMs));
    probe.disconnectFromServer();
    QTest::qWait(200);
    QCOMPARE(raised.count(), 0);

    // ... and the guard still answers a real request afterwards.
    RunOnceGuard second(name_);
    QVERIFY(second.AlreadyRunning());
    QVERIFY(raised.wait(generousMs));
}

void TestRunOnce::endedCopyFreesTheName()
{
    {
        RunOnceGuard first(name_);
        QVERIFY(!first.AlreadyRunning());
        QVERIFY(QFileInfo::exists(socketPath(name_)));
    }
    QVERIFY(!QFileInfo::exists(socketPath(name_)));

    RunOnceGuard next(name_);
    QVERIFY(!next.AlreadyRunning());
    RunOnceGuard afterNext(name_);
    QVERIFY(afterNext.AlreadyRunning());
}

// The first copy runs on a thread of its own here, so that it answers
// while this one asks, as another process would.
void TestRunOnce::aCopyFinishingAfterItsWindowClosedSaysSo_data()
{
    QTest::addColumn<bool>("finishing");
    QTest::newRow("window closed, a copy of the file being finished") << true;
    QTest::newRow("at work") << false;
}

void TestRunOnce::aCopyFinishingAfterItsWindowClosedSaysSo()
{
    QFETCH(bool, finishing);
    QThread firstsThread;
    firstsThread.start();
    RunOnceGuard *first = nullptr;
    QObject anchor;
    anchor.moveToThread(&firstsThread);
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            first = new RunOnceGuard(name_);
            QVERIFY(!first->AlreadyRunning());
            first->setFinishing(finishing);
        },
        Qt::BlockingQueuedConnection);

    RunOnceGuard later(name_);
    QVERIFY(later.AlreadyRunning());
    QCOMPARE(later.otherIsFinishing(), finishing);
    QCOMPARE(later.otherCameForward(), !finishing);

    // Once the first copy has ended, the later one starts.
    QMetaObject::invokeMethod(&anchor, [&] { delete first; }, Qt::BlockingQueuedConnection);
    QVERIFY(!later.AlreadyRunning());
    QVERIFY(!later.otherIsFinishing());
    firstsThread.quit();
    firstsThread.wait();
}

namespace {

constexpr uid_t nobody = 65534;

// A child process at a socket path, as this user or as another one: it
// listens there (as a copy of the program would), or connects and asks to
// come forward; then it waits to be killed, and never outlives the test.
class SocketChild {
public:
    enum class Act { Listen, AskToComeForward };

    SocketChild(Act act, const QByteArray &path, uid_t user)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls in the child of a threaded process.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // nor if the test itself crashes
            char ok = 0;
            if (user == ::geteuid() || (::setgroups(0, nullptr) == 0 && ::setgid(user) == 0 && ::setuid(user) == 0)) {
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                const auto *where = reinterpret_cast<sockaddr *>(&address);
                if (act == Act::Listen)
                    ok = fd >= 0 && ::bind(fd, where, sizeof address) == 0 && ::listen(fd, 8) == 0;
                else
                    ok = fd >= 0 && ::connect(fd, where, sizeof address) == 0 && ::write(fd, "raise", 5) == 5;
            }
            [[maybe_unused]] ssize_t n = ::write(ready[1], &ok, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        ready_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
        ::close(ready[0]);
    }
    ~SocketChild() { kill(); }
    SocketChild(const SocketChild &) = delete;
    SocketChild &operator=(const SocketChild &) = delete;

    // It did what it was made for.
    bool ready() const { return ready_; }
    // Killed with SIGKILL, as a crash ends a copy: no chance to clean up.
    bool kill()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        const bool killed = ::kill(pid_, SIGKILL) == 0 && ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
        pid_ = -1;
        return killed;
    }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Sets a folder's mode for the life of the object.
class FolderMode {
public:
    FolderMode(const QString &path, mode_t mode) : path_(QFile::encodeName(path))
    {
        struct stat status {};
        ::stat(path_.constData(), &status);
        before_ = status.st_mode & 07777;
        set(mode);
    }
    ~FolderMode() { set(before_); }
    bool set(mode_t mode) { return ::chmod(path_.constData(), mode) == 0; }

private:
    QByteArray path_;
    mode_t before_ = 0700;
};

} // namespace

// A copy that crashes cannot remove its name: the kernel closes its socket
// but leaves the socket file. Make exactly that: a child process listens on
// the guard's path and is killed with SIGKILL.
void TestRunOnce::nameOfKilledCopyDoesNotBlock()
{
    SocketChild child(SocketChild::Act::Listen, QFile::encodeName(socketPath(name_)), ::geteuid());
    QVERIFY(child.ready());

    // While the child lives it holds the name: a guard finds it running.
    {
        RunOnceGuard whileAlive(name_);
        QVERIFY(whileAlive.AlreadyRunning());
    }

    QVERIFY(child.kill());

    // The leftover: the socket file is there, nobody answers on it.
    QVERIFY(QFileInfo::exists(socketPath(name_)));
    QLocalSocket probe;
    probe.connectToServer(socketPath(name_));
    QVERIFY(!probe.waitForConnected(500));

    RunOnceGuard next(name_);
    QVERIFY(!next.AlreadyRunning());
    // ... and the new copy really holds the name now.
    QSignalSpy raised(&next, &RunOnceGuard::raiseRequested);
    RunOnceGuard later(name_);
    QVERIFY(later.AlreadyRunning());
    QVERIFY(raised.wait(generousMs));
}

// The check and the claim run under a lock file beside the name, so two
// copies started at the same instant take turns. Hold the lock as a
// starting copy would: the guard waits for it (a bounded wait: at least
// this long shows it waited) and then starts rather than hang.
void TestRunOnce::checkWaitsForTheLock()
{
    QLockFile held(socketPath(name_) + QStringLiteral(".lock"));
    QVERIFY(held.tryLock(0));

    RunOnceGuard guard(name_);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!guard.AlreadyRunning());
    const qint64 waited = clock.elapsed();
    QVERIFY2(waited >= 1500, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));
    held.unlock();

    // Freed, the lock is taken by the next copy, which finds the first.
    RunOnceGuard second(name_);
    QVERIFY(second.AlreadyRunning());
}

void TestRunOnce::otherNameDoesNotCollide()
{
    RunOnceGuard first(name_);
    QVERIFY(!first.AlreadyRunning());
    RunOnceGuard other(name_ + QStringLiteral("-other"));
    QVERIFY(!other.AlreadyRunning());
}

// The name lives in the user's private folder, not in the temporary folder:
// a start with another TMPDIR is the same user on the same desktop.
void TestRunOnce::anotherTemporaryFolderIsTheSameDesktop()
{
    QTemporaryDir first, second;
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(first.path()));
    RunOnceGuard running(name_);
    QVERIFY(!running.AlreadyRunning());
    qputenv("TMPDIR", QFile::encodeName(second.path()));
    RunOnceGuard later(name_);
    const bool turnedAway = later.AlreadyRunning();
    qputenv("TMPDIR", before);
    QVERIFY(turnedAway);
}

// Which folder holds the name: the runtime folder when it is the user's
// alone, else the fallback, made and checked; none when neither is his
// alone. "foreign" is another user's folder (only the superuser can make
// one here).
void TestRunOnce::privateFolderChoice_data()
{
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("private runtime folder") << "private" << "missing" << "runtime";
    QTest::newRow("no runtime folder: the fallback is made") << "unset" << "missing" << "fallback";
    QTest::newRow("runtime folder does not exist") << "missing" << "missing" << "fallback";
    QTest::newRow("runtime folder open to others") << "open" << "missing" << "fallback";
    QTest::newRow("runtime folder a link") << "link" << "missing" << "fallback";
    QTest::newRow("runtime folder of another user") << "foreign" << "missing" << "fallback";
    QTest::newRow("fallback made before") << "unset" << "private" << "fallback";
    QTest::newRow("fallback open to others") << "unset" << "open" << "none";
    QTest::newRow("fallback a link to a private folder") << "unset" << "link" << "none";
    QTest::newRow("fallback of another user") << "unset" << "foreign" << "none";
    QTest::newRow("fallback a file") << "unset" << "file" << "none";
}

void TestRunOnce::privateFolderChoice()
{
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, chosen);
    if ((runtime == QLatin1String("foreign") || fallback == QLatin1String("foreign")) && ::geteuid() != 0)
        QSKIP("another user's folder can only be made by the superuser");
    QTemporaryDir place;
    const QString target = place.filePath(QStringLiteral("target"));
    QVERIFY(QDir().mkdir(target) && QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const auto make = [&](const QString &name, const QString &kind) -> QString {
        const QString path = place.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("unset"))
            return QString();
        if (kind == QLatin1String("private") || kind == QLatin1String("open") || kind == QLatin1String("foreign"))
            ::mkdir(native.constData(), kind == QLatin1String("open") ? 0755 : 0700);
        if (kind == QLatin1String("open"))
            ::chmod(native.constData(), 0755);
        if (kind == QLatin1String("foreign") && ::chown(native.constData(), nobody, nobody) != 0)
            return QString();
        if (kind == QLatin1String("link"))
            QFile::link(target, path);
        if (kind == QLatin1String("file")) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
        }
        return path;
    };
    const QString runtimePath = make(QStringLiteral("runtime"), runtime);
    const QString fallbackPath = make(QStringLiteral("fallback"), fallback);

    const QString got = privateFolder::choose(runtimePath, fallbackPath);
    const QString expected = chosen == QLatin1String("runtime")  ? runtimePath
                             : chosen == QLatin1String("fallback") ? fallbackPath
                                                                   : QString();
    QCOMPARE(got, expected);
    if (!got.isEmpty()) {
        QVERIFY(privateFolder::isPrivate(got));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(got).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, mode_t(0700));
    }
}

// Another local user at the name: his socket is no copy of ours, so this
// copy starts and takes the name; his request to come forward is ignored.
// Only the superuser can act as another user here.
void TestRunOnce::anotherUserAtTheName_data()
{
    QTest::addColumn<bool>("listens");
    QTest::newRow("another user listens at the name") << true;
    QTest::newRow("another user asks to come forward") << false;
}

void TestRunOnce::anotherUserAtTheName()
{
    QFETCH(bool, listens);
    if (::geteuid() != 0)
        QSKIP("acting as another user needs the superuser");
    const QByteArray path = QFile::encodeName(socketPath(name_));
    if (listens) {
        std::unique_ptr<SocketChild> stranger;
        {
            // He made his socket while the folder let him; it is private again.
            FolderMode open(tmp_.path(), 0777);
            stranger = std::make_unique<SocketChild>(SocketChild::Act::Listen, path, nobody);
        }
        QVERIFY(stranger->ready());
        RunOnceGuard guard(name_);
        QVERIFY2(!guard.AlreadyRunning(), "turned away by another user's socket");
        QSignalSpy raised(&guard, &RunOnceGuard::raiseRequested);
        RunOnceGuard later(name_);
        QVERIFY(later.AlreadyRunning());
        QVERIFY(raised.wait(generousMs));
    } else {
        RunOnceGuard running(name_);
        QVERIFY(!running.AlreadyRunning());
        QSignalSpy raised(&running, &RunOnceGuard::raiseRequested);
        {
            FolderMode reachable(tmp_.path(), 0711);
            QVERIFY(::chmod(path.constData(), 0777) == 0);
            SocketChild stranger(SocketChild::Act::AskToComeForward, path, nobody);
            QVERIFY(stranger.ready());
        }
        // His request came first; ours is the only one answered.
        RunOnceGuard later(name_);
        QVERIFY(later.AlreadyRunning());
        QVERIFY(raised.wait(generousMs));
        QTest::qWait(200);
        QCOMPARE(raised.count(), 1);
    }
}

void TestRunOnce::minimizedWindowIsRestored()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("main"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(window.isMinimized());

    bringApplicationForward();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowState() & ~Qt::WindowActive, Qt::WindowStates(Qt::WindowNoState));
}

void TestRunOnce::maximizedWindowComesBackMaximized()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    QTRY_VERIFY(window.isMinimized());

    bringApplicationForward();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isMaximized());
}

// A dialog open on the main window (the login dialog, a message box) is
// what comes forward, even when another of the program's windows is the
// active one; a disabled dialog is not, though the restore still happens.
void TestRunOnce::modalDialogIsBroughtForward_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled dialog comes forward") << true;
    QTest::newRow("disabled dialog is only restored") << false;
}

void TestRunOnce::modalDialogIsBroughtForward()
{
    QFETCH(bool, enabled);
    QWidget main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QDialog dialog(&main);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &other);
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    main.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(main.isMinimized());
    dialog.setEnabled(enabled);

    bringApplicationForward();
    QTRY_VERIFY(!main.isMinimized());
    if (enabled) {
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    } else {
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), &other);
    }
}

QTEST_MAIN(TestRunOnce)
#include "tst_run_once.moc"
