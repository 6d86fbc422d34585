#pragma once
#include "platform/report/data_sources.h"
#include "platform/report/expression.h"
#include "platform/report/value_format.h"

#include <QString>

#include <memory>
#include <vector>

class Dataset;

namespace report {

// Where a text is filled in: the row of the master data band being laid
// out, and the page once all pages are known.
struct FillContext {
    const Dataset *master = nullptr; // the link the band repeats over
    int row = -1;                    // its row on show
    int page = 0, pageCount = 0;     // from 1; 0 while pages are laid out
};

// A text object's text with its fields and functions looked up once, to be
// filled in row after row.
//
// A field of the band's own link reads the band's row; any other field
// reads its link's current record. An expression naming a link, field or
// function that does not exist shows as written, brackets included, so a
// mistake in a template stands out on the page.
class FilledText {
public:
    // `countLink`: the rows [COUNT()] counts; none leaves it as written.
    FilledText(const QString &text, const QString &format, const DataSources &sources, const Dataset *countLink);

    QString fill(const FillContext &context) const;
    // Page numbers are filled only once all pages are laid out.
    bool needsPageNumbers() const { return pageNumbers_; }

private:
    struct Bound;
    struct Value;
    Value evaluate(const Bound &bound, const FillContext &context) const;
    std::shared_ptr<const Bound> bind(const Expression &e, const DataSources &sources, const Dataset *countLink);

    struct Part {
        QString text;
        std::shared_ptr<const Bound> bound; // none: plain text
    };
    std::vector<Part> parts_;
    ValueFormat format_;
    bool pageNumbers_ = false;
};

} // namespace report
