#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// tv_file_worker, the test's other copy of the program (tests/safekeeping).
QString fileWorkerPath();

// Another copy of the program that saves to a database file all the while
// (tv_file_worker's "writes"). What it says of each save goes to a file of
// its own, never to a pipe nobody reads: a full pipe would stop it at its
// next line, and the test would go on beside a writer that no longer writes.
class BusyWriter {
public:
    BusyWriter(const QString &databasePath, const QByteArray &key);
    ~BusyWriter();
    BusyWriter(const BusyWriter &) = delete;
    BusyWriter &operator=(const BusyWriter &) = delete;

    bool started() const { return started_; }
    // Every line it has said so far.
    QString said() const;
    // Waits, two minutes at most, until it has saved at least once.
    bool waitForASave() const;
    // Stops it and gives every line it said.
    QString stop();
    // "<count>× <first words>" for each kind of line it said, for a message.
    QString kindsOfLines() const;

private:
    QTemporaryDir place_;
    QProcess process_;
    bool started_ = false;
};
