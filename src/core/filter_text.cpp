/*
 * Turns an over-long filter text into a DbError whose message names the caption, the text's length
 * and the limit.
 */
#include "core/filter_text.h"

#include "platform/db/db_error.h"

namespace filterText {

void checkLength(const QString &caption, const QString &text)
{
    if (text.size() > longest)
        throw DbError(QStringLiteral("“") + caption + QStringLiteral("”的条件太长（") + QString::number(text.size())
                      + QStringLiteral("个字，最多") + QString::number(longest) + QStringLiteral("个字），请缩短后再查询。"));
}

} // namespace filterText
