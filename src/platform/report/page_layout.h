#pragma once
#include "platform/report/data_sources.h"
#include "platform/report/page_output.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"

namespace report {

// The tallest page a page that grows with its content may become before
// it breaks: 5 m, under the 200 inches (5080 mm) a PDF page can measure.
inline constexpr double tallestGrowingPage = 5000;

// Runs the data through the layout. Each template page starts a new page:
// the report title first on its first page, the page header on every page,
// each master data band once per row of its link in the order shown
// (a pending row is left out), the report summary after the last row, and
// the page footer at the bottom of every page, its height kept free before
// any other band is placed. A band that does not fit the height left goes
// to the next page; invisible bands are left out. A page that grows with
// its content is as high as its margins and bands, the footer right after
// the last band. The rows each link's master data bands showed are counted
// in rowsShown.
//
// `progress` hears of each row a master data band lays out, of the rows of
// all of them, and may stop there: nothing is then prepared, and `stopped`
// is set.
PreparedReport layOut(const ReportTemplate &layout, const DataSources &sources, const PageProgress &progress = {},
                      bool *stopped = nullptr);

} // namespace report
