#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// Where a file is damaged: its first page (the engine cannot even read
// its header) or a page in its middle (found by a check that reads all).
enum class Damage { Header, MiddlePage };

// Overwrites bytes of a closed data file, as a failing disk would.
inline bool damageFile(const QString &path, Damage where)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    constexpr qint64 pageSize = 4096;
    const qint64 offset = where == Damage::Header ? 16 : (file.size() / pageSize / 2) * pageSize + 100;
    return file.seek(offset) && file.write(QByteArray(200, char(0x5a))) == 200;
}

// A file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
