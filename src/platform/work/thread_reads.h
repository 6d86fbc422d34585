#pragma once
#include <QtGlobal>

// The system's own thread id of the calling thread; 0 where unknown.
long currentSystemThreadId();

// Bytes the thread of this process has read from files so far; -1 where
// the system does not say.
qint64 bytesReadByThread(long systemThreadId);

// Gives memory the program freed back to the system (a check's pages on a
// thread of its own stay with the process otherwise).
void returnFreedMemory();
