/*
 * Builds the literal in one pass, doubling quotes and dropping NULs: it's becomes 'it''s'.
 */
#include "platform/db/sql_quote.h"

QString sqlQuote(const QString &text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    literal += QLatin1Char('\'');
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            literal += QLatin1String("''");
        else if (!c.isNull())
            literal += c;
    }
    literal += QLatin1Char('\'');
    return literal;
}
