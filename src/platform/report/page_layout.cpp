/*
 * Turns a report template and its data into laid-out pages. For each template page a PageFlow
 * prepares every visible band's texts, then places titles and headers, one master data band per
 * shown row, the summaries, and finally the footers, starting a new page whenever a band does not
 * fit. Texts that need page numbers are recorded as they are placed, and layOut fills them again
 * once the last page exists. A RowCount shared by all pages reports progress and can stop the
 * work, in which case an empty report is returned.
 */
#include "platform/report/page_layout.h"

#include "platform/dataset/dataset.h"
#include "platform/report/filled_text.h"

#include <memory>
#include <optional>

namespace report {

namespace {

// Heights add up in floating point; a band that fits exactly must fit.
constexpr double tolerance = 1e-6;

// A band with its texts made ready to fill.
struct PlannedBand {
    const Band *band;
    // texts[i] belongs to band.objects[i]; place relies on the two lining up.
    std::vector<std::optional<FilledText>> texts; // one per object; none for lines and rectangles
};

// The rows laid out so far, told to the progress.
struct RowCount {
    const PageProgress &progress;
    int total = 0, done = 0;
    bool stopped = false;

    // False once the progress stops the preparation.
    bool next()
    {
        ++done;
        if (progress && !progress(done, total))
            stopped = true;
        return !stopped;
    }
};

// Counts every record of each visible master band with a link, for the progress total only.
int masterRows(const ReportTemplate &layout, const DataSources &sources)
{
    int rows = 0;
    for (const ReportPage &page : layout.pages)
        for (const Band &band : page.bands)
            if (band.visible && band.kind == Band::Kind::MasterData)
                if (const Dataset *link = sources.link(band.dataLink))
                    rows += link->recordCount();
    return rows;
}

// A text waiting for the number of pages.
struct PageNumberText {
    // The prepared page and the index of the text on it, to be overwritten later.
    size_t page, text;
    const FilledText *filled;
    FillContext context;
};

class PageFlow {
public:
    PageFlow(const ReportPage &page, const DataSources &sources, PreparedReport &out,
             std::vector<PageNumberText> &pageNumberTexts, RowCount &rowCount)
        : page_(page), sources_(sources), out_(out), pageNumberTexts_(pageNumberTexts), rowCount_(rowCount)
    {
    }

    void run(std::vector<std::unique_ptr<PlannedBand>> &plans)
    {
        // [COUNT()] on this page counts the first master data band's link that resolves, whether
        // or not that band is visible.
        const Dataset *countLink = nullptr;
        for (const Band &band : page_.bands)
            if (band.kind == Band::Kind::MasterData && !countLink)
                countLink = sources_.link(band.dataLink);
        std::vector<const PlannedBand *> titles, masters, summaries;
        for (const Band &band : page_.bands) {
            if (!band.visible)
                continue;
            auto plan = std::make_unique<PlannedBand>();
            plan->band = &band;
            for (const ReportObject &object : band.objects) {
                // Every object gets a slot, even a line, so that the indices match those of the
                // band's objects.
                plan->texts.emplace_back();
                if (object.kind == ReportObject::Kind::Text)
                    plan->texts.back().emplace(object.text, object.displayFormat, sources_, countLink);
            }
            switch (band.kind) {
            case Band::Kind::ReportTitle: titles.push_back(plan.get()); break;
            case Band::Kind::PageHeader: headers_.push_back(plan.get()); break;
            case Band::Kind::MasterData: masters.push_back(plan.get()); break;
            case Band::Kind::ReportSummary: summaries.push_back(plan.get()); break;
            case Band::Kind::PageFooter:
                footers_.push_back(plan.get());
                footerHeight_ += band.height;
                break;
            }
            plans.push_back(std::move(plan));
        }

        // A growing page starts as tall as tallestGrowingPage and is cut down to its content in
        // finishPage.
        pageHeight_ = page_.growsWithContent ? tallestGrowingPage : page_.height;
        startPage(titles);
        for (const PlannedBand *master : masters) {
            const Dataset *rows = sources_.link(master->band->dataLink);
            if (!rows)
                continue;
            // Keyed by the link's name; the entry is made at 0 if the link is new.
            int &shown = out_.rowsShown[sources_.linkName(master->band->dataLink)];
            for (int row = 0; row < rows->recordCount(); ++row) {
                // Pending rows are neither shown nor counted.
                if (!rows->isPendingRow(row)) {
                    flow(*master, {rows, row});
                    ++shown;
                    // A stop returns mid-page without finishing it; layOut then discards the whole
                    // report.
                    if (!rowCount_.next())
                        return;
                }
            }
        }
        for (const PlannedBand *summary : summaries)
            flow(*summary, {});
        finishPage();
    }

private:
    // The report title, on the first page only, comes above the header.
    void startPage(const std::vector<const PlannedBand *> &titles = {})
    {
        out_.pages.emplace_back();
        out_.pages.back().size = QSizeF(page_.width, pageHeight_);
        y_ = page_.margins.top();
        for (const PlannedBand *title : titles)
            place(*title, {});
        for (const PlannedBand *header : headers_)
            place(*header, {});
        // Only titles count as body here, so on a fresh page the first master band is placed even
        // if it is taller than the page, while after a title it may move on.
        bodyPlaced_ = !titles.empty();
    }

    void finishPage()
    {
        // A growing page ends right below its footers; a fixed page has its footers pushed down to
        // its bottom margin.
        if (page_.growsWithContent)
            out_.pages.back().size.setHeight(y_ + footerHeight_ + page_.margins.bottom());
        else
            y_ = pageHeight_ - page_.margins.bottom() - footerHeight_;
        for (const PlannedBand *footer : footers_)
            place(*footer, {});
    }

    // A band below the last, on the next page when it does not fit; a band
    // taller than an empty page stays, rather than pushing on for ever.
    void flow(const PlannedBand &plan, const FillContext &context)
    {
        const double bottom = pageHeight_ - page_.margins.bottom() - footerHeight_;
        // Without the tolerance, a band whose heights add up to the bottom with a rounding error
        // could be sent on to a new page.
        if (bodyPlaced_ && y_ + plan.band->height > bottom + tolerance) {
            finishPage();
            startPage();
        }
        place(plan, context);
        bodyPlaced_ = true;
    }

    void place(const PlannedBand &plan, const FillContext &context)
    {
        PreparedPage &page = out_.pages.back();
        const QPointF origin(page_.margins.left(), y_);
        const std::vector<ReportObject> &objects = plan.band->objects;
        for (size_t i = 0; i < objects.size(); ++i) {
            const ReportObject &object = objects[i];
            const QRectF rect = object.geometry.translated(origin);
            switch (object.kind) {
            case ReportObject::Kind::Text: {
                const FilledText &filled = *plan.texts[i];
                if (filled.needsPageNumbers())
                    pageNumberTexts_.push_back({out_.pages.size() - 1, page.texts.size(), &filled, context});
                page.texts.push_back({rect, filled.fill(context), object.fontFamily, object.fontSize, object.bold,
                                      object.italic, object.alignment, object.fit, object.frame});
                break;
            }
            case ReportObject::Kind::Line:
                // A line runs corner to corner across its geometry, so its direction comes from
                // the geometry's sign.
                page.lines.push_back({rect.topLeft(), rect.bottomRight(), object.lineWidth});
                break;
            case ReportObject::Kind::Rectangle:
                page.rectangles.push_back({rect, object.lineWidth});
                break;
            }
        }
        y_ += plan.band->height;
    }

    const ReportPage &page_;
    const DataSources &sources_;
    PreparedReport &out_;
    std::vector<PageNumberText> &pageNumberTexts_;
    RowCount &rowCount_;
    std::vector<const PlannedBand *> headers_, footers_;
    double footerHeight_ = 0;
    double pageHeight_ = 0;
    double y_ = 0;
    bool bodyPlaced_ = false; // a band other than the page header is on the page
};

} // namespace

PreparedReport layOut(const ReportTemplate &layout, const DataSources &sources, const PageProgress &progress,
                      bool *stopped)
{
    PreparedReport out;
    // Holds every band plan until the end, because the page-number texts keep pointers to the
    // FilledText objects inside them.
    std::vector<std::unique_ptr<PlannedBand>> plans; // outlive the page-number texts pointing into them
    std::vector<PageNumberText> pageNumberTexts;
    if (stopped)
        *stopped = false;
    // The total is counted only when there is a progress to tell it to.
    RowCount rowCount{progress, progress ? masterRows(layout, sources) : 0};
    for (const ReportPage &page : layout.pages) {
        PageFlow(page, sources, out, pageNumberTexts, rowCount).run(plans);
        if (rowCount.stopped) {
            if (stopped)
                *stopped = true;
            return {};
        }
    }
    for (PageNumberText &waiting : pageNumberTexts) {
        // Pages are numbered from 1, and the count is final because every page has been laid out
        // by now.
        waiting.context.page = int(waiting.page) + 1;
        waiting.context.pageCount = int(out.pages.size());
        out.pages[waiting.page].texts[waiting.text].text = waiting.filled->fill(waiting.context);
    }
    return out;
}

} // namespace report
