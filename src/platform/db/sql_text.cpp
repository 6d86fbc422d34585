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
