/*
 * Turns a text object's text into parts bound to data once and filled many times. The constructor
 * parses the text and binds each expression to a dataset column, a registered function or a
 * precomputed number. fill then evaluates the bound parts against a row and page context. Sums and
 * counts are worked out at binding, so they keep the values of that moment. A part whose
 * expression could not be bound keeps a null binding and shows as written.
 */
#include "platform/report/filled_text.h"

#include "platform/dataset/dataset.h"

namespace report {

// The bound form of an Expression: the same tree, with names replaced by the dataset, column and
// function they resolve to.
struct FilledText::Bound {
    Expression::Kind kind = Expression::Kind::Field;
    const Dataset *dataset = nullptr; // Field
    int column = -1;
    double number = 0; // Sum, Count
    const DataSources::Function *function = nullptr;
    std::shared_ptr<const Bound> argument;
};

// Unknown stands for a value that cannot be given yet; fill then writes the expression as written.
struct FilledText::Value {
    enum class Kind { Field, Number, Text, Unknown };
    Kind kind = Kind::Unknown;
    FieldValue field;
    double number = 0;
    QString text;
};

FilledText::FilledText(const QString &text, const QString &format, const DataSources &sources,
                       const Dataset *countLink)
    : format_(format)
{
    for (TextPart &part : parseText(text)) {
        std::shared_ptr<const Bound> bound;
        if (part.expression)
            bound = bind(*part.expression, sources, countLink);
        parts_.push_back({std::move(part.text), std::move(bound)});
    }
}

// Returns null when a link, field or function is missing, or when COUNT has no open link; a failed
// argument fails the call that holds it.
std::shared_ptr<const FilledText::Bound> FilledText::bind(const Expression &e, const DataSources &sources,
                                                          const Dataset *countLink)
{
    auto bound = std::make_shared<Bound>();
    bound->kind = e.kind;
    switch (e.kind) {
    case Expression::Kind::Field:
    case Expression::Kind::Sum:
        bound->dataset = sources.link(e.link);
        // A negative column is taken as no such field, for a missing link as well.
        bound->column = bound->dataset ? bound->dataset->fieldIndex(e.field) : -1;
        if (bound->column < 0)
            return nullptr;
        if (e.kind == Expression::Kind::Sum)
            bound->number = sources.sum(bound->dataset, bound->column);
        break;
    case Expression::Kind::Count:
        if (!countLink || !countLink->isOpen())
            return nullptr;
        // The count is the snapshot's row count at binding, not at each fill.
        bound->number = countLink->snapshot().rowCount();
        break;
    case Expression::Kind::Function:
        bound->function = sources.function(e.function);
        if (!bound->function)
            return nullptr;
        if (e.argument) {
            bound->argument = bind(*e.argument, sources, countLink);
            if (!bound->argument)
                return nullptr;
            if (bound->argument->kind == Expression::Kind::PageNumber
                || bound->argument->kind == Expression::Kind::TotalPages)
                pageNumbers_ = true;
        }
        break;
    case Expression::Kind::PageNumber:
    case Expression::Kind::TotalPages:
        pageNumbers_ = true;
        break;
    }
    return bound;
}

FilledText::Value FilledText::evaluate(const Bound &bound, const FillContext &context) const
{
    Value value;
    switch (bound.kind) {
    case Expression::Kind::Field: {
        // The band's own link reads the row being laid out; any other link reads its current
        // record, whatever row that is at fill time.
        const int row = bound.dataset == context.master ? context.row : bound.dataset->recNo();
        value.kind = Value::Kind::Field;
        value.field = bound.dataset->fieldAt(row, bound.column);
        break;
    }
    case Expression::Kind::Sum:
    case Expression::Kind::Count:
        value.kind = Value::Kind::Number;
        value.number = bound.number;
        break;
    case Expression::Kind::Function: {
        QVariant argument;
        if (bound.argument) {
            const Value of = evaluate(*bound.argument, context);
            // An unknown argument makes the whole call unknown, so a function of [PAGE#] shows as
            // written until the page numbers are known.
            if (of.kind == Value::Kind::Unknown)
                return of;
            argument = of.kind == Value::Kind::Field    ? of.field.value()
                       : of.kind == Value::Kind::Number ? QVariant(of.number)
                                                        : QVariant(of.text);
        }
        value.kind = Value::Kind::Text;
        value.text = (*bound.function)(argument);
        break;
    }
    case Expression::Kind::PageNumber:
    case Expression::Kind::TotalPages:
        // A pageCount of 0 means pages are still being laid out: the value stays Unknown and is
        // filled again afterwards.
        if (context.pageCount > 0) {
            value.kind = Value::Kind::Number;
            value.number = bound.kind == Expression::Kind::PageNumber ? context.page : context.pageCount;
        }
        break;
    }
    return value;
}

QString FilledText::fill(const FillContext &context) const
{
    // A text with no brackets at all is one plain part and comes back unchanged.
    if (parts_.size() == 1 && !parts_.front().bound)
        return parts_.front().text;
    QString text;
    for (const Part &part : parts_) {
        if (!part.bound) {
            text += part.text;
            continue;
        }
        const Value value = evaluate(*part.bound, context);
        switch (value.kind) {
        case Value::Kind::Field:
            text += format_.field(value.field);
            break;
        case Value::Kind::Number:
            // Counts and page numbers are never formatted as amounts.
            text += part.bound->kind == Expression::Kind::Sum ? format_.number(value.number)
                                                              : QString::number(qint64(value.number));
            break;
        case Value::Kind::Text:
            text += value.text;
            break;
        // During the first pass this writes "[PAGE#]" as a placeholder; layOut fills the text
        // again once the page count is known.
        case Value::Kind::Unknown:
            text += part.text;
            break;
        }
    }
    return text;
}

} // namespace report
