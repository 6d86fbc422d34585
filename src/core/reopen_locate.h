#pragma once
#include <QString>

class Dataset;

// What ReopenLocate puts the dataset on after reopening it.
enum ReopenTarget {
    ReopenOnValue = 0,   // the row whose key is the value given
    ReopenOnCurrent = 1, // the row that is current now
    ReopenOnLast = 2,    // the last row
    ReopenOnNext = 3,    // the row after the current one, or before it at the end
};

// Reopens a dataset after a write and puts it back on a row chosen by its
// key field, so a list shows the change where the user left it. Every
// failure is dropped: the list is then closed or on its first row.
void ReopenLocate(const QString &key, Dataset &dataset, int mode, const QString &value = {});

// Moves to the row after the current one, or back to the one before it
// when there is none, and gives that row's key: where a list lands once
// its current row is deleted.
QString keyOfNextRow(const QString &key, Dataset &dataset);
