#include "platform/db/sql_text.h"

#include "platform/db/sql_quote.h"

SqlText &SqlText::operator<<(qint64 number)
{
    text_ += QString::number(number);
    return *this;
}

SqlText sqlLiteral(const QString &value)
{
    return SqlText(sqlQuote(value));
}

SqlText &SqlText::chop(int n)
{
    text_.chop(n);
    return *this;
}
