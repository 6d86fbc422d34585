#pragma once
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The bracketed expressions of a text object:
//   [DB1."合计金额"]           a field of a data link (also without quotes: [DB1.IDS])
//   [SUM(<DB1."合计金额">)]    the sum of a field over every row of its link
//   [COUNT()]                  the rows of the page's master data link
//   [大写(<DB1."押金">)]       a registered function of one value
//   [PAGE#] [TOTALPAGES#]      the page number and the number of pages
// Names of links, fields and the built-in words are matched without regard
// to case.
namespace report {

struct Expression {
    enum class Kind { Field, Sum, Count, Function, PageNumber, TotalPages };
    Kind kind = Kind::Field;
    QString link, field;                         // Field, Sum
    QString function;                            // Function
    std::shared_ptr<const Expression> argument;  // Function; none: called without a value
};

// A piece of a text object's text: plain text, or an expression with the
// text it was written as, brackets included.
struct TextPart {
    QString text;
    std::optional<Expression> expression;
};

// How deep an expression may nest: [大写(<DB1."押金">)] is two deep, the
// call and the field it is called on.
inline constexpr int deepestNesting = 32;

// Cuts a text into plain text and expressions. Brackets that hold no
// expression of the forms above stay plain text, and so do expressions
// nested deeper than deepestNesting; `tooDeep` tells of those.
std::vector<TextPart> parseText(const QString &text, bool *tooDeep = nullptr);

} // namespace report
