/*
 * Builds report templates in code for the report tests: text and shape objects go into bands,
 * bands go into a page, and single wraps one page into a template. Each helper sets only the
 * fields it takes and leaves the rest at the defaults of ReportObject, Band or ReportPage. rows
 * returns a QueryDataset named rows, already open on the test database with the given SQL and
 * owned by the caller.
 */
#pragma once
// Small templates written in code for the report tests.
#include "platform/dataset/dataset.h"
#include "platform/report/report_template.h"
#include "test_database.h"

#include <memory>

namespace build {

using report::Band;
using report::ReportObject;

inline ReportObject text(const QString &name, const QRectF &rect, const QString &content,
                         const QString &format = QString())
{
    ReportObject o;
    o.kind = ReportObject::Kind::Text;
    o.name = name;
    o.geometry = rect;
    o.text = content;
    o.displayFormat = format;
    return o;
}

inline ReportObject shape(ReportObject::Kind kind, const QString &name, const QRectF &rect)
{
    ReportObject o;
    o.kind = kind;
    o.name = name;
    o.geometry = rect;
    return o;
}

// The objects, like a page's bands, are moved into place, so callers can pass brace lists; link
// fills the band's dataLink and stays empty when left out.
inline Band band(Band::Kind kind, const QString &name, double height, std::vector<ReportObject> objects = {},
                 const QString &link = QString())
{
    Band b;
    b.kind = kind;
    b.name = name;
    b.height = height;
    b.objects = std::move(objects);
    b.dataLink = link;
    return b;
}

// Margins default to 10 on every side when not given.
inline report::ReportPage page(const QString &name, double width, double height, std::vector<Band> bands,
                               QMarginsF margins = {10, 10, 10, 10})
{
    report::ReportPage p;
    p.name = name;
    p.width = width;
    p.height = height;
    p.margins = margins;
    p.bands = std::move(bands);
    return p;
}

inline report::ReportTemplate single(report::ReportPage p)
{
    report::ReportTemplate t;
    t.pages.push_back(std::move(p));
    return t;
}

inline std::unique_ptr<QueryDataset> rows(TestDatabase &database, const QString &sql)
{
    auto d = std::make_unique<QueryDataset>(QStringLiteral("rows"));
    d->setConnection(&database.db());
    d->setCommandText(sql);
    d->open();
    return d;
}

} // namespace build
