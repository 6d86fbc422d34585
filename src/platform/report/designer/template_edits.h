#pragma once
#include "platform/report/report_template.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

// The changes the designer makes to a template, as plain functions on the
// template, so that each is one undoable step and can be tried on its own.
// Objects and bands are named by their names, which stay unique.
namespace report::edit {

// The name a new object or band of a kind gets: its kind's word and the
// lowest number not yet taken anywhere in the template ("Memo12").
QString freeName(const ReportTemplate &layout, const QString &prefix);
QString objectPrefix(ReportObject::Kind kind);
QString bandPrefix(Band::Kind kind);
// The band kinds in the order a page runs them, with the words users see.
QString bandTitle(Band::Kind kind);
const std::vector<Band::Kind> &bandKinds();

// Places an object on a band under a free name of its kind; the name.
QString addObject(ReportTemplate &layout, const QString &band, ReportObject object);
// Copies of objects on a band, moved by `offset`, under new names; their names.
QStringList pasteObjects(ReportTemplate &layout, const QString &band, const std::vector<ReportObject> &copies,
                         QPointF offset);
void removeObjects(ReportTemplate &layout, const QStringList &names);
void moveObjects(ReportTemplate &layout, const QStringList &names, QPointF offset);

// The objects moved back inside their band, as far as they stuck out (what
// lies outside a band does not print where it shows), and a text or
// rectangle of negative size turned the right way round.
void keepInBands(ReportTemplate &layout, const QStringList &names);
// How high a band must stay to hold its objects.
double lowestObject(const Band &band);

enum class Edge { Left, Right, Top, Bottom };
// The objects' edges lined up with the first one's.
void alignObjects(ReportTemplate &layout, const QStringList &names, Edge edge);
// The objects made as wide, or as high, as the first one.
void sameWidth(ReportTemplate &layout, const QStringList &names);
void sameHeight(ReportTemplate &layout, const QStringList &names);

// A new band on a page, after the page's bands of the same or an earlier
// kind; a master data band reads `dataLink`. Its name.
QString addBand(ReportTemplate &layout, int page, Band::Kind kind, const QString &dataLink, double height);
void removeBand(ReportTemplate &layout, const QString &name);

// A new template: one A4 portrait page with 10 mm margins and an empty
// master data band reading `dataLink`.
ReportTemplate blank(const QString &dataLink);

} // namespace report::edit
