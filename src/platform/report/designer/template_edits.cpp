/*
 * Edits a report template in place as free functions, finding pages, bands and objects by name
 * across the whole layout. Each new object or band gets a name from freeName, which numbers a
 * prefix until the name matches no page, band or object anywhere in the layout. The bandWords
 * table gives each band kind its name prefix, its title and its rank, and addBand uses that rank
 * to keep a page's bands in order. Geometry may run backwards for lines, so position checks use
 * the normalized box while sizes keep their sign.
 */
#include "platform/report/designer/template_edits.h"

#include <QSet>

#include <cmath>

#include <algorithm>
#include <utility>

namespace report::edit {

namespace {

// The row order here is the band order on a page (bandKinds, kindOrder); the first word is the
// name prefix, the second the title shown.
const std::pair<Band::Kind, std::pair<const char *, const char *>> bandWords[] = {
    {Band::Kind::ReportTitle, {"ReportTitle", "报表标题"}},
    {Band::Kind::PageHeader, {"PageHeader", "页眉"}},
    {Band::Kind::MasterData, {"MasterData", "主数据"}},
    {Band::Kind::ReportSummary, {"ReportSummary", "报表合计"}},
    {Band::Kind::PageFooter, {"PageFooter", "页脚"}},
};

// A kind missing from the table gets kinds.size(), so it ranks after every listed kind.
int kindOrder(Band::Kind kind)
{
    const std::vector<Band::Kind> &kinds = bandKinds();
    return int(std::find(kinds.begin(), kinds.end(), kind) - kinds.begin());
}

// Page, band and object names share one set, so a new object never takes a band's or page's name.
QSet<QString> takenNames(const ReportTemplate &layout)
{
    QSet<QString> names;
    for (const ReportPage &page : layout.pages) {
        names.insert(page.name);
        for (const Band &band : page.bands) {
            names.insert(band.name);
            for (const ReportObject &object : band.objects)
                names.insert(object.name);
        }
    }
    return names;
}

// Names with no object are skipped; a name listed twice changes its object twice.
template <typename Change>
void eachObject(ReportTemplate &layout, const QStringList &names, Change change)
{
    for (const QString &name : names)
        if (ReportObject *object = findObject(layout, name))
            change(*object);
}

// Each of the objects changed after the first one's measure.
template <typename Change>
void likeTheFirst(ReportTemplate &layout, const QStringList &names, Change change)
{
    const ReportObject *found = names.isEmpty() ? nullptr : findObject(layout, names.front());
    if (!found)
        return;
    // Copied by value because the first object is also in names and may be changed before the
    // later ones are measured against it.
    const ReportObject first = *found;
    eachObject(layout, names, [&](ReportObject &object) { change(object, first); });
}

// The box an object covers: a line's rect may run backwards.
QRectF covered(const ReportObject &object)
{
    return object.geometry.normalized();
}

} // namespace

// With Memo1 and Memo3 taken, prefix "Memo" gives Memo2. The loop ends because the taken set is
// finite.
QString freeName(const ReportTemplate &layout, const QString &prefix)
{
    const QSet<QString> taken = takenNames(layout);
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!taken.contains(name))
            return name;
    }
}

QString objectPrefix(ReportObject::Kind kind)
{
    switch (kind) {
    case ReportObject::Kind::Text: return QStringLiteral("Memo");
    case ReportObject::Kind::Line: return QStringLiteral("Line");
    case ReportObject::Kind::Rectangle: return QStringLiteral("Shape");
    }
    // Reached only for a kind the switch does not list.
    return QStringLiteral("Object");
}

QString bandPrefix(Band::Kind kind)
{
    for (const auto &[each, words] : bandWords)
        if (each == kind)
            return QLatin1String(words.first);
    return QStringLiteral("Band");
}

QString bandTitle(Band::Kind kind)
{
    for (const auto &[each, words] : bandWords)
        if (each == kind)
            return QString::fromUtf8(words.second);
    return QString();
}

const std::vector<Band::Kind> &bandKinds()
{
    static const std::vector<Band::Kind> kinds = [] {
        std::vector<Band::Kind> all;
        for (const auto &[kind, words] : bandWords)
            all.push_back(kind);
        return all;
    }();
    return kinds;
}

// Any name the object carried is replaced. An unknown band gives an empty string and the object is
// dropped.
QString addObject(ReportTemplate &layout, const QString &band, ReportObject object)
{
    Band *on = findBand(layout, band);
    if (!on)
        return QString();
    object.name = freeName(layout, objectPrefix(object.kind));
    on->objects.push_back(std::move(object));
    return on->objects.back().name;
}

QStringList pasteObjects(ReportTemplate &layout, const QString &band, const std::vector<ReportObject> &copies,
                         QPointF offset)
{
    QStringList names;
    // Taken by value, so the caller's copies stay at their old place and keep their old names.
    for (ReportObject copy : copies) {
        copy.geometry.translate(offset);
        const QString name = addObject(layout, band, std::move(copy));
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void removeObjects(ReportTemplate &layout, const QStringList &names)
{
    for (ReportPage &page : layout.pages)
        for (Band &band : page.bands)
            std::erase_if(band.objects, [&](const ReportObject &object) { return names.contains(object.name); });
}

void moveObjects(ReportTemplate &layout, const QStringList &names, QPointF offset)
{
    eachObject(layout, names, [&](ReportObject &object) { object.geometry.translate(offset); });
}

// dx and dy pull an object back inside the printable width (page width less both margins) and the
// band height. The max() keeps a right or bottom shift from pushing the left or top edge below
// zero. With width 100 and a box from 30 to 140, dx is -40 but is capped at -30, so the box ends
// at 0..110, still too wide but pinned to the left.
void keepInBands(ReportTemplate &layout, const QStringList &names)
{
    for (ReportPage &page : layout.pages) {
        const double width = page.width - page.margins.left() - page.margins.right();
        for (Band &band : page.bands)
            for (ReportObject &object : band.objects) {
                if (!names.contains(object.name))
                    continue;
                // A text or rectangle never runs backwards (a line may).
                if (object.kind != ReportObject::Kind::Line)
                    object.geometry = object.geometry.normalized();
                const QRectF box = covered(object);
                const double dx = box.left() < 0 ? -box.left() : std::min(0.0, width - box.right());
                const double dy = box.top() < 0 ? -box.top() : std::min(0.0, band.height - box.bottom());
                object.geometry.translate(std::max(dx, -box.left()), std::max(dy, -box.top()));
            }
    }
}

// An empty band gives 0. Backwards lines count by their normalized bottom.
double lowestObject(const Band &band)
{
    double lowest = 0;
    for (const ReportObject &object : band.objects)
        lowest = std::max(lowest, covered(object).bottom());
    return lowest;
}

// Moves without resizing; the first object is moved by zero.
void alignObjects(ReportTemplate &layout, const QStringList &names, Edge edge)
{
    likeTheFirst(layout, names, [edge](ReportObject &object, const ReportObject &first) {
        const QRectF to = covered(first), from = covered(object);
        switch (edge) {
        case Edge::Left: object.geometry.translate(to.left() - from.left(), 0); break;
        case Edge::Right: object.geometry.translate(to.right() - from.right(), 0); break;
        case Edge::Top: object.geometry.translate(0, to.top() - from.top()); break;
        case Edge::Bottom: object.geometry.translate(0, to.bottom() - from.bottom()); break;
        }
    });
}

void sameWidth(ReportTemplate &layout, const QStringList &names)
{
    // A line keeps its direction.
    likeTheFirst(layout, names, [](ReportObject &object, const ReportObject &first) {
        // A first width of -40 (a line drawn leftwards) makes a width of 25 become 40 and a width
        // of -10 become -40.
        object.geometry.setWidth(std::copysign(std::abs(first.geometry.width()), object.geometry.width()));
    });
}

void sameHeight(ReportTemplate &layout, const QStringList &names)
{
    likeTheFirst(layout, names, [](ReportObject &object, const ReportObject &first) {
        object.geometry.setHeight(std::copysign(std::abs(first.geometry.height()), object.geometry.height()));
    });
}

// Inserted before the first band of a later kind, so after any bands of the same kind. Adding
// MasterData to PageHeader, PageFooter puts it between them. Only a MasterData band keeps
// dataLink. A page out of range gives an empty string.
QString addBand(ReportTemplate &layout, int page, Band::Kind kind, const QString &dataLink, double height)
{
    if (page < 0 || page >= int(layout.pages.size()))
        return QString();
    Band band;
    band.kind = kind;
    band.name = freeName(layout, bandPrefix(kind));
    band.height = height;
    if (kind == Band::Kind::MasterData)
        band.dataLink = dataLink;
    std::vector<Band> &bands = layout.pages[size_t(page)].bands;
    const auto later = std::find_if(bands.begin(), bands.end(),
                                    [&](const Band &each) { return kindOrder(each.kind) > kindOrder(kind); });
    return bands.insert(later, std::move(band))->name;
}

// Matching bands are removed from every page, together with their objects.
void removeBand(ReportTemplate &layout, const QString &name)
{
    for (ReportPage &page : layout.pages)
        std::erase_if(page.bands, [&](const Band &band) { return band.name == name; });
}

// One page named Page1 with a single MasterData band of height 50. Page1 is already taken when the
// band is named, so freeName names the band MasterData1.
ReportTemplate blank(const QString &dataLink)
{
    ReportTemplate layout;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    layout.pages.push_back(page);
    addBand(layout, 0, Band::Kind::MasterData, dataLink, 50);
    return layout;
}

} // namespace report::edit
