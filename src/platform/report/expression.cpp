/*
 * Cuts a text object's text at square brackets and parses what each pair holds, keeping the rest
 * as plain text. parseText finds an opening bracket, lets closingBracket find its partner while
 * passing over quoted names, and hands only the text between them to a fresh ExpressionParser. The
 * parser is a small recursive descent over a string view, with the read position and nesting depth
 * as its only state. A bracket whose contents parse becomes an expression part that keeps its
 * written text. One that does not parse is folded into the surrounding plain text.
 */
#include "platform/report/expression.h"

namespace report {

namespace {

// Anything but white space and the stop characters counts, so names may be in any script and may
// hold '#': "PAGE#" reads as one name. '>' and '.' stop a name, which is what lets "<DB1.x>" split
// into link and field.
bool isNameChar(QChar c)
{
    static const QString stops = QStringLiteral(".()<>\"[],");
    return !c.isSpace() && !stops.contains(c);
}

class ExpressionParser {
public:
    explicit ExpressionParser(QStringView text) : s_(text) {}

    // The expression must use up all the text between the brackets, apart from trailing spaces:
    // "DB1.a b" fails because "b" is left over.
    std::optional<Expression> whole()
    {
        depth_ = 0;
        std::optional<Expression> e = expression();
        skipSpace();
        if (!e || at_ != s_.size())
            return std::nullopt;
        return e;
    }

    bool tooDeep() const { return tooDeep_; }

private:
    // A call inside a call inside a call... goes no deeper than a template
    // may nest: each level takes stack, and a hostile file must not take
    // all of it.
    std::optional<Expression> expression()
    {
        // The depth is counted on entry and given back on the way out, so it measures only the
        // calls still open.
        if (depth_ >= deepestNesting) {
            tooDeep_ = true;
            return std::nullopt;
        }
        ++depth_;
        std::optional<Expression> e = term();
        --depth_;
        return e;
    }

    // The cases are tried in order: '<' opens a field; otherwise a name followed by '(' is a call
    // and by '.' is a field; a bare name must be one of the two page words, so "[DB1]" alone gives
    // nothing.
    std::optional<Expression> term()
    {
        skipSpace();
        if (take(QLatin1Char('<'))) {
            // The field check runs first, so a text whose '<' opens no field fails the same way as
            // one that never closes with '>'.
            std::optional<Expression> field = fieldOf(name());
            skipSpace();
            if (!field || !take(QLatin1Char('>')))
                return std::nullopt;
            return field;
        }
        const QString word = name();
        if (word.isEmpty())
            return std::nullopt;
        skipSpace();
        if (peek(QLatin1Char('(')))
            return call(word);
        if (peek(QLatin1Char('.')))
            return fieldOf(word);
        Expression macro;
        if (word.compare(QLatin1String("PAGE#"), Qt::CaseInsensitive) == 0)
            macro.kind = Expression::Kind::PageNumber;
        else if (word.compare(QLatin1String("TOTALPAGES#"), Qt::CaseInsensitive) == 0)
            macro.kind = Expression::Kind::TotalPages;
        else
            return std::nullopt;
        return macro;
    }

    // LINK."field" or LINK.field, after the link's name.
    std::optional<Expression> fieldOf(const QString &link)
    {
        skipSpace();
        if (link.isEmpty() || !take(QLatin1Char('.')))
            return std::nullopt;
        skipSpace();
        Expression e;
        e.link = link;
        if (take(QLatin1Char('"'))) {
            // A quoted field name runs to the next quote and may hold stop characters. Empty
            // quotes give an empty field, which fails below.
            const qsizetype end = s_.indexOf(QLatin1Char('"'), at_);
            if (end < 0)
                return std::nullopt;
            e.field = s_.mid(at_, end - at_).toString();
            at_ = end + 1;
        } else {
            e.field = name();
        }
        if (e.field.isEmpty())
            return std::nullopt;
        return e;
    }

    std::optional<Expression> call(const QString &function)
    {
        // The caller has already seen the '('.
        take(QLatin1Char('('));
        skipSpace();
        std::optional<Expression> argument;
        // At most one argument is read. A comma is a stop character and nothing parses it, so
        // "F(a, b)" fails when ')' is expected.
        if (!peek(QLatin1Char(')'))) {
            argument = expression();
            if (!argument)
                return std::nullopt;
            skipSpace();
        }
        if (!take(QLatin1Char(')')))
            return std::nullopt;
        Expression e;
        // SUM takes its link and field from a field argument; COUNT takes no argument. Any other
        // name becomes a function call whether or not such a function exists, which is only
        // checked when the text is bound.
        if (function.compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0) {
            if (!argument || argument->kind != Expression::Kind::Field)
                return std::nullopt;
            e = *argument;
            e.kind = Expression::Kind::Sum;
        } else if (function.compare(QLatin1String("COUNT"), Qt::CaseInsensitive) == 0) {
            if (argument)
                return std::nullopt;
            e.kind = Expression::Kind::Count;
        } else {
            e.kind = Expression::Kind::Function;
            e.function = function;
            if (argument)
                e.argument = std::make_shared<const Expression>(*argument);
        }
        return e;
    }

    // Empty when the position sits on a stop character or a space, which callers treat as no name.
    QString name()
    {
        const qsizetype start = at_;
        while (at_ < s_.size() && isNameChar(s_[at_]))
            ++at_;
        return s_.mid(start, at_ - start).toString();
    }

    void skipSpace()
    {
        while (at_ < s_.size() && s_[at_].isSpace())
            ++at_;
    }
    bool peek(QChar c) const { return at_ < s_.size() && s_[at_] == c; }
    bool take(QChar c)
    {
        if (!peek(c))
            return false;
        ++at_;
        return true;
    }

    QStringView s_;
    qsizetype at_ = 0;
    int depth_ = 0;
    bool tooDeep_ = false;
};

// The closing bracket of the one at `open`, passing over quoted names.
qsizetype closingBracket(const QString &text, qsizetype open)
{
    // Each quote flips the state, so a ']' inside a quoted field name does not close the bracket.
    // An unbalanced quote finds no closing bracket at all.
    bool quoted = false;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (text[i] == QLatin1Char(']') && !quoted)
            return i;
    }
    return -1;
}

} // namespace

std::vector<TextPart> parseText(const QString &text, bool *tooDeep)
{
    if (tooDeep)
        *tooDeep = false;
    std::vector<TextPart> parts;
    QString plain;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), at);
        // With no '[' left, or no partner for it, the whole rest of the text is plain.
        const qsizetype close = open < 0 ? -1 : closingBracket(text, open);
        if (close < 0) {
            plain += QStringView(text).mid(at);
            break;
        }
        plain += QStringView(text).mid(at, open - at);
        const QString written = text.mid(open, close - open + 1);
        ExpressionParser parser(QStringView(text).mid(open + 1, close - open - 1));
        std::optional<Expression> expression = parser.whole();
        // The flag is set if any one bracket nested too deep, and it stays set for the rest of the
        // text.
        if (tooDeep && parser.tooDeep())
            *tooDeep = true;
        if (expression) {
            if (!plain.isEmpty())
                parts.push_back({plain, std::nullopt});
            plain.clear();
            parts.push_back({written, std::move(expression)});
        } else {
            // A failed bracket joins the plain text, so "a[x]b" comes out as the single plain part
            // "a[x]b".
            plain += written;
        }
        at = close + 1;
    }
    if (!plain.isEmpty())
        parts.push_back({plain, std::nullopt});
    return parts;
}

} // namespace report
