#pragma once
#include <QString>
#include <QStringList>

class Connection;

// What a data file must hold to be of use: its tables, under a schema
// version a program of today opens. A file the engine reads without a
// fault can still be none: empty (0 bytes), or another database.
struct FileShape {
    QStringList tables;
    int oldestVersion = 1;
    int newestVersion = 1;

    // What keeps the file the connection has open from being such a file,
    // in words naming it; empty when nothing does.
    QString problemOf(Connection &db) const;
    // True for a file a newer program made: not damaged, only not for this
    // program.
    bool newerThanKnown(Connection &db) const;
};
