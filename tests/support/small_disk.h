#pragma once
#include <QString>
#include <QTemporaryDir>

// A file system of a test's own: a small tmpfs mounted on a temporary
// folder, full to the last byte (at once, or once the test has put its
// files there) or read-only, unmounted at the end.
// Mounting needs the right to; where it is not allowed isMounted() is
// false and the test skips with that reason.
class SmallDisk {
public:
    enum class Kind { Empty, Full, ReadOnly };
    explicit SmallDisk(Kind kind);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return mounted_; }
    // The mounted folder; a file or folder made in it lies on the small disk.
    const QString &path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + QLatin1Char('/') + name; }
    // Fills the disk until it takes no byte more, with the file "filler".
    void fill();

    static constexpr const char *notAllowed = "needs a small file system of its own: mounting one is not allowed here";

private:
    QTemporaryDir place_;
    QString path_;
    bool mounted_ = false;
};
