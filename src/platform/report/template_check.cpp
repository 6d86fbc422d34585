/*
 * Checks a template against fixed limits and against the links and functions the data sources
 * know, and returns the first problem found as a message, or an empty string. templateProblem
 * first totals pages, bands, objects, characters and expressions over the whole template, so the
 * costly per-text work runs only on a template of bounded size. It then checks each page's size
 * and margins and hands each band to bandProblem. bandProblem passes each object to objectProblem,
 * which sends text objects on to textProblem. The first message found ends every level.
 */
#include "platform/report/template_check.h"

#include "platform/report/expression.h"

#include <cmath>

namespace report {

namespace {

QString number(double value)
{
    // Ten significant digits, so that 0.3 is shown as 0.3 and not with float noise.
    return QString::number(value, 'g', 10);
}

// Also false for NaN, which no comparison lets through.
bool within(double value, double largest)
{
    // Works on the absolute value, so positions may lie from -5000 to 5000 mm.
    return std::abs(value) <= largest;
}

QString tooMany(const char *what, qsizetype count, int most)
{
    return QStringLiteral("%1太多（%2个，最多%3个）").arg(QString::fromUtf8(what), QString::number(count), QString::number(most));
}

// The first link or function of an expression that the sources lack.
QString unknownName(const Expression &e, const DataSources &sources, const QString &object)
{
    // Recurses into function arguments. It is called only after parseText has reported no nesting
    // deeper than deepestNesting, so the depth is bounded.
    switch (e.kind) {
    case Expression::Kind::Field:
    case Expression::Kind::Sum:
        if (!sources.link(e.link))
            return QStringLiteral("文字“%1”读取的数据“%2”不存在").arg(object, e.link);
        break;
    case Expression::Kind::Function:
        if (!sources.function(e.function))
            return QStringLiteral("文字“%1”中有未知函数“%2”").arg(object, e.function);
        if (e.argument)
            return unknownName(*e.argument, sources, object);
        break;
    case Expression::Kind::Count:
    case Expression::Kind::PageNumber:
    case Expression::Kind::TotalPages:
        break;
    }
    return QString();
}

QString textProblem(const ReportObject &text, const DataSources &sources)
{
    // The negated form also rejects NaN: a size of 0 fails, 500 passes.
    if (!(text.fontSize > 0 && text.fontSize <= largestFontPoints))
        return QStringLiteral("文字“%1”的字号%2超出范围（最大%3磅）")
            .arg(text.name, number(text.fontSize), number(largestFontPoints));
    if (!(text.frame.width >= 0 && text.frame.width <= widestLineMillimetres))
        return QStringLiteral("文字“%1”的框线宽度超出范围（最大%2毫米）").arg(text.name, number(widestLineMillimetres));
    // Parsing takes no more than a pass over the text, however long.
    bool tooDeep = false;
    // Parsed before the length check, so nesting too deep is reported before a text that is too
    // long.
    const std::vector<TextPart> parts = parseText(text.text, &tooDeep);
    if (tooDeep)
        return QStringLiteral("文字“%1”中的表达式嵌套太深（最多%2层）").arg(text.name, QString::number(deepestNesting));
    if (text.text.size() > longestText)
        return QStringLiteral("文字“%1”太长（%2个字符，最多%3个）").arg(text.name, QString::number(text.text.size()), QString::number(longestText));
    if (text.displayFormat.size() > longestFormat)
        return QStringLiteral("文字“%1”的格式太长（%2个字符，最多%3个）")
            .arg(text.name, QString::number(text.displayFormat.size()), QString::number(longestFormat));
    for (const TextPart &part : parts)
        if (part.expression)
            if (QString unknown = unknownName(*part.expression, sources, text.name); !unknown.isEmpty())
                return unknown;
    return QString();
}

QString objectProblem(const ReportObject &object, const DataSources &sources)
{
    const QRectF &r = object.geometry;
    for (double value : {r.x(), r.y(), r.width(), r.height()})
        if (!within(value, largestMillimetres))
            return QStringLiteral("对象“%1”的位置或大小超出范围（最大%2毫米）")
                .arg(object.name, number(largestMillimetres));
    // A text object stops here; its lineWidth is not checked, since that field is for lines and
    // rectangles.
    if (object.kind == ReportObject::Kind::Text)
        return textProblem(object, sources);
    if (!(object.lineWidth >= 0 && object.lineWidth <= widestLineMillimetres))
        return QStringLiteral("对象“%1”的线宽超出范围（最大%2毫米）").arg(object.name, number(widestLineMillimetres));
    return QString();
}

QString bandProblem(const Band &band, const DataSources &sources)
{
    if (!(band.height >= 0 && band.height <= largestMillimetres))
        return QStringLiteral("区域“%1”的高度超出范围（最大%2毫米）").arg(band.name, number(largestMillimetres));
    // Only master data bands must name a link, and the link must be one the sources know.
    if (band.kind == Band::Kind::MasterData) {
        if (band.dataLink.isEmpty())
            return QStringLiteral("数据区“%1”没有连到数据").arg(band.name);
        if (!sources.link(band.dataLink))
            return QStringLiteral("数据区“%1”连到的数据“%2”不存在").arg(band.name, band.dataLink);
    }
    for (const ReportObject &object : band.objects)
        if (QString problem = objectProblem(object, sources); !problem.isEmpty())
            return problem;
    return QString();
}

qsizetype expressionCount(const ReportTemplate &layout)
{
    // Parses every text again. It runs only after the character total has passed, so the work is
    // bounded by mostTextCharacters.
    qsizetype count = 0;
    for (const ReportPage &page : layout.pages)
        for (const Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                for (const TextPart &part : parseText(object.text))
                    count += part.expression ? 1 : 0;
    return count;
}

} // namespace

QString templateProblem(const ReportTemplate &layout, const DataSources &sources)
{
    // Counted before anything is looked at one by one.
    qsizetype bands = 0, objects = 0, characters = 0;
    for (const ReportPage &page : layout.pages) {
        bands += qsizetype(page.bands.size());
        for (const Band &band : page.bands) {
            objects += qsizetype(band.objects.size());
            for (const ReportObject &object : band.objects)
                characters += object.text.size();
        }
    }
    // Compared as size_t, the type of the vector's size.
    if (layout.pages.size() > size_t(mostPages))
        return tooMany("页面", qsizetype(layout.pages.size()), mostPages);
    if (bands > mostBands)
        return tooMany("区域", bands, mostBands);
    if (objects > mostObjects)
        return tooMany("对象", objects, mostObjects);
    // Every receipt prepared holds every text, filled in: the texts and
    // their expressions are what a batch of receipts takes.
    if (characters > mostTextCharacters)
        return QStringLiteral("文字太多（共%1个字符，最多%2个）").arg(QString::number(characters), QString::number(mostTextCharacters));
    if (const qsizetype expressions = expressionCount(layout); expressions > mostExpressions)
        return tooMany("表达式", expressions, mostExpressions);
    for (const ReportPage &page : layout.pages) {
        // Rejects zero, negative and NaN sizes as well as sizes over 5000 mm.
        if (!(page.width > 0 && page.height > 0 && page.width <= largestMillimetres
              && page.height <= largestMillimetres))
            return QStringLiteral("页面“%1”的尺寸超出范围（最大%2毫米）").arg(page.name, number(largestMillimetres));
        const QMarginsF &m = page.margins;
        // Margins are taken in the order left, top, right, bottom; each must be 0 to 5000 mm.
        for (double margin : {m.left(), m.top(), m.right(), m.bottom()})
            if (!(margin >= 0 && margin <= largestMillimetres))
                return QStringLiteral("页面“%1”的页边距超出范围（最大%2毫米）").arg(page.name, number(largestMillimetres));
        for (const Band &band : page.bands)
            if (QString problem = bandProblem(band, sources); !problem.isEmpty())
                return problem;
    }
    return QString();
}

} // namespace report
