#pragma once
#include <QString>

#include <stdexcept>

// A failure of the database engine or of a dataset. It carries the engine's
// own message text, which callers show to the user unchanged.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// The file itself is damaged: the engine found pages it cannot read, or
// the file is no database under the key. The message names the file.
class FileDamaged : public DbError {
public:
    using DbError::DbError;
};
