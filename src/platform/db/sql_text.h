#pragma once
#include <QString>
#include <QStringView>

// A statement put together piece by piece. Its text is only ever appended
// to, never formatted afterwards, so a value placed in it stays exactly
// what it was, whatever it holds ("%1", "%%", quotes). Every statement of
// the program is built this way.
class SqlText {
public:
    SqlText() = default;
    // The program's own words: keywords, table and field names.
    explicit SqlText(QStringView words) : text_(words.toString()) {}

    SqlText &operator<<(QStringView words)
    {
        text_ += words;
        return *this;
    }
    SqlText &operator<<(const SqlText &part)
    {
        text_ += part.text_;
        return *this;
    }
    // A whole number, in decimal.
    SqlText &operator<<(qint64 number);
    SqlText &operator<<(int number) { return *this << qint64(number); }
    // Drops the last n characters, such as a trailing separator.
    SqlText &chop(int n);

    bool isEmpty() const { return text_.isEmpty(); }
    const QString &str() const { return text_; }
    operator const QString &() const { return text_; }

private:
    QString text_;
};

// A text value as a quoted literal (see sqlQuote), to append to a statement.
SqlText sqlLiteral(const QString &value);
