#pragma once
#include "platform/report/data_sources.h"
#include "platform/report/report_template.h"
#include "platform/report/value_format.h"

#include <QString>

// What a template may hold at the most, and the check of a template
// against them and against the names an engine knows. The limits stand
// far above any real receipt and far below what would freeze or crash the
// program: a template comes from a file anyone may have edited.
namespace report {

inline constexpr qint64 largestTemplateFile = 2 * 1024 * 1024; // bytes
inline constexpr int mostPages = 100;
inline constexpr int mostBands = 1000;   // in the whole template
inline constexpr int mostObjects = 5000; // in the whole template
inline constexpr int longestText = 10000; // characters of one text object
inline constexpr int mostTextCharacters = 100000; // of all texts together
inline constexpr int mostExpressions = 2000;      // bracketed expressions in all texts
// and a display format of at most longestFormat characters (value_format.h)
// Page sizes, band heights and object positions and sizes, in mm: a page
// is printable up to 5 m (see tallestGrowingPage).
inline constexpr double largestMillimetres = 5000;
inline constexpr double largestFontPoints = 500;
inline constexpr double widestLineMillimetres = 50;

// Why the template cannot be used: more than the limits above, an
// expression nested deeper than deepestNesting, a master data band whose
// data link is empty or not among the sources, an expression that reads a
// link not among them or calls a function neither built in nor among them.
// Names the page, band or object and says what is wrong; empty when the
// template is sound.
QString templateProblem(const ReportTemplate &layout, const DataSources &sources);

} // namespace report
