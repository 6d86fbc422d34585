#pragma once
#include <QString>
#include <QStringView>

#include <cstddef>

// A statement put together piece by piece. Its text is only ever appended
// to, never formatted afterwards, so a value placed in it stays exactly
// what it was, whatever it holds ("%1", "%%", quotes). Every statement of
// the program is built this way.
//
// What may be appended is limited to what cannot carry a typed text
// unquoted: the program's own words (string literals), names the program
// chose, whole numbers, quoted literals (sqlLiteral) and other statements
// built the same way.
class SqlText {
public:
    SqlText() = default;
    template <std::size_t N>
    explicit SqlText(const char16_t (&words)[N]) : text_(QString::fromUtf16(words, qsizetype(N - 1)))
    {
    }

    // The program's own words: keywords, operators, fixed names.
    template <std::size_t N>
    SqlText &operator<<(const char16_t (&words)[N])
    {
        text_.append(QStringView(words, qsizetype(N - 1)));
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
    // A table or field name the program holds in a variable (a panel's
    // table, a control's field); never a text the user typed.
    SqlText &name(const QString &identifier);
    // Drops the last n characters, such as a trailing separator.
    SqlText &chop(int n);

    bool isEmpty() const { return text_.isEmpty(); }
    const QString &str() const { return text_; }
    operator const QString &() const { return text_; }

private:
    friend SqlText sqlLiteral(const QString &value);
    friend SqlText sqlContaining(const QString &text);
    QString text_;
};

// A text value as a quoted literal (see sqlQuote), to append to a statement.
SqlText sqlLiteral(const QString &value);

// " LIKE '%text%' ESCAPE '\'": matches a field that contains the text,
// the text's own % and _ included as the characters they are.
SqlText sqlContaining(const QString &text);
