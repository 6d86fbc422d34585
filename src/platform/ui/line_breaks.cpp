#include "platform/ui/line_breaks.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>

#include <limits>
#include <vector>

namespace {

enum class Kind { Space, Opening, Closing, Clause, Separator, Word, Ideograph };

// What a break costs beside the unevenness of the lines: a new line
// outweighs every soft break, a forbidden break outweighs a new line, so
// it is taken only where a word is wider than the whole line.
constexpr double forbidden = 1e6;
constexpr double newLine = 1e4;
constexpr double unevenness = 100;

Kind kindOf(const QString &grapheme)
{
    static const QString opening = QStringLiteral("“‘（「『《〈【〔([{");
    static const QString clause = QStringLiteral("，。、；：？！");
    static const QString closing = QStringLiteral("）」』》〉】〕”’…%·)]}");
    const QChar first = grapheme.at(0);
    if (first.isSpace())
        return Kind::Space;
    if (opening.contains(first))
        return Kind::Opening;
    if (clause.contains(first))
        return Kind::Clause;
    if (closing.contains(first))
        return Kind::Closing;
    if (first == u'/' || first == u'\\')
        return Kind::Separator;
    // Below the CJK blocks: Latin letters, digits and their punctuation,
    // which make words that stay whole.
    return first.unicode() < 0x2E80 && !first.isSurrogate() ? Kind::Word : Kind::Ideograph;
}

// What a break between a grapheme of kind `before` and one of kind
// `after` costs.
double breakCost(Kind before, Kind after)
{
    if (after == Kind::Space || after == Kind::Closing || after == Kind::Clause || before == Kind::Opening)
        return forbidden;
    if (before == Kind::Space || before == Kind::Clause)
        return 0;
    const bool wordBefore = before == Kind::Word || before == Kind::Separator;
    const bool wordAfter = after == Kind::Word || after == Kind::Separator;
    if (before == Kind::Separator && wordAfter)
        return 8; // a path, at its separator
    if (wordBefore && wordAfter)
        return forbidden;
    if (before == Kind::Closing)
        return 2;
    if (wordBefore || wordAfter)
        return 6; // a number and its unit
    return 4;
}

struct Paragraph {
    QStringList graphemes;
    std::vector<Kind> kinds;
    std::vector<int> advanceBefore; // the width of graphemes [0, k)
    // Within quotes that hold a path: its Chinese folder names stay whole
    // with it, which breaks only after a separator.
    std::vector<bool> inPath;
    // Within quotes that hold a short name (a button, a field, an
    // address): it stays whole on its line.
    std::vector<bool> inName;
    static constexpr int longestName = 12;

    Paragraph(const QString &text, const QFontMetrics &metrics)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        qsizetype start = 0;
        advanceBefore.push_back(0);
        for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
            const QString g = text.mid(start, end - start);
            graphemes << g;
            kinds.push_back(kindOf(g));
            advanceBefore.push_back(advanceBefore.back() + metrics.horizontalAdvance(g));
            start = end;
        }
        markQuotedPaths();
    }
    void markQuotedPaths()
    {
        inPath.assign(graphemes.size(), false);
        inName.assign(graphemes.size(), false);
        for (int open = 0; open < size(); ++open) {
            if (graphemes[open] != QStringLiteral("“"))
                continue;
            const int close = int(graphemes.indexOf(QStringLiteral("”"), open + 1));
            if (close < 0)
                return;
            bool path = false;
            for (int k = open + 1; k < close; ++k)
                path = path || kinds[size_t(k)] == Kind::Separator;
            const bool name = !path && close - open - 1 <= longestName;
            for (int k = open + 1; k < close; ++k) {
                inPath[size_t(k)] = path;
                inName[size_t(k)] = name;
            }
            open = close;
        }
    }
    double breakCostAt(int position) const
    {
        const Kind before = kinds[size_t(position - 1)], after = kinds[size_t(position)];
        if (inPath[size_t(position - 1)] && inPath[size_t(position)])
            return before == Kind::Separator ? breakCost(before, Kind::Word) : forbidden;
        if (inName[size_t(position - 1)] && inName[size_t(position)])
            return forbidden;
        return breakCost(before, after);
    }
    int size() const { return int(graphemes.size()); }
    // The width of graphemes [from, to) without the spaces at its end.
    int width(int from, int to) const
    {
        while (to > from && kinds[size_t(to - 1)] == Kind::Space)
            --to;
        return advanceBefore[size_t(to)] - advanceBefore[size_t(from)];
    }
    QString line(int from, int to) const
    {
        while (to > from && kinds[size_t(to - 1)] == Kind::Space)
            --to;
        if (from > 0)
            while (from < to && kinds[size_t(from)] == Kind::Space)
                ++from;
        return graphemes.mid(from, to - from).join(QString());
    }
};

struct Span {
    int from, to;
};

// The cheapest lines no wider than `width`, as spans of graphemes, by
// dynamic programming over the positions between graphemes.
std::vector<Span> breakParagraph(const Paragraph &p, int width)
{
    const int n = p.size();
    if (n == 0)
        return {{0, 0}};
    std::vector<double> best(size_t(n) + 1, std::numeric_limits<double>::infinity());
    std::vector<int> from(size_t(n) + 1, 0);
    best[0] = 0;
    const double room = qMax(1, width);
    for (int to = 1; to <= n; ++to) {
        for (int start = to - 1; start >= 0; --start) {
            const int w = p.width(start, to);
            // A single grapheme wider than the line stands alone.
            if (w > width && to - start > 1)
                break;
            const double slack = qMax(0.0, (room - w) / room);
            double cost = best[size_t(start)] + newLine + unevenness * slack * slack;
            if (start > 0)
                cost += p.breakCostAt(start);
            if (cost < best[size_t(to)]) {
                best[size_t(to)] = cost;
                from[size_t(to)] = start;
            }
        }
    }
    std::vector<Span> spans;
    for (int to = n; to > 0; to = from[size_t(to)])
        spans.insert(spans.begin(), Span{from[size_t(to)], to});
    return spans;
}

} // namespace

QStringList balancedLines(const QString &text, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        const Paragraph p(paragraph, metrics);
        // The widths summed grapheme by grapheme can differ by a pixel from
        // the line as drawn: a line found too wide is broken again narrower.
        int room = width;
        std::vector<Span> spans;
        for (int attempt = 0; attempt < 4; ++attempt) {
            spans = breakParagraph(p, room);
            int excess = 0;
            for (const Span &s : spans)
                if (s.to - s.from > 1)
                    excess = qMax(excess, metrics.horizontalAdvance(p.line(s.from, s.to)) - width);
            if (excess <= 0)
                break;
            room -= excess;
        }
        for (const Span &s : spans)
            lines << p.line(s.from, s.to);
    }
    return lines;
}

QString balancedText(const QString &text, const QFontMetrics &metrics, int width)
{
    return balancedLines(text, metrics, width).join(u'\n');
}
