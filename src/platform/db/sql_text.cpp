/*
 * Appends numbers, names and finished pieces to a statement's text, and builds the two value
 * pieces, quoted literals and containment patterns, which only these friends may set.
 */
#include "platform/db/sql_text.h"

#include "platform/db/sql_quote.h"

SqlText &SqlText::operator<<(qint64 number)
{
    text_ += QString::number(number);
    return *this;
}

SqlText &SqlText::name(const QString &identifier)
{
    text_ += identifier;
    return *this;
}

SqlText &SqlText::chop(int n)
{
    text_.chop(n);
    return *this;
}

SqlText sqlLiteral(const QString &value)
{
    SqlText literal;
    literal.text_ = sqlQuote(value);
    return literal;
}

SqlText sqlContaining(const QString &text)
{
    QString pattern;
    pattern.reserve(text.size() + 2);
    pattern += QLatin1Char('%');
    for (const QChar c : text) {
        // Example: 50% becomes %50\%% before quoting, and with ESCAPE '\' the engine then matches
        // a literal percent sign.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    pattern += QLatin1Char('%');
    SqlText condition;
    condition.text_ = QStringLiteral(" LIKE ") + sqlQuote(pattern) + QStringLiteral(" ESCAPE '\\'");
    return condition;
}
