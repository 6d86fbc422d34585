/*
 * Prepares a report designer for receipts. It offers the layout shipped in the resources as the
 * default, and it installs a paper check that names the missing data area when no visible master
 * data band reads the given link.
 */
#include "pages/format/receipt_design.h"

#include "platform/report/designer/report_designer.h"
#include "platform/report/template_xml.h"

#include <QFile>

namespace {

bool printsRowsOf(const report::ReportTemplate &layout, const QString &link)
{
    // The link is matched without case, so "db1" counts as "DB1". A hidden band, or a band of
    // another kind, does not count.
    for (const report::ReportPage &page : layout.pages)
        for (const report::Band &band : page.bands)
            if (band.kind == report::Band::Kind::MasterData && band.visible
                && band.dataLink.compare(link, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

void offerShippedLayout(ReportDesigner &designer, const char *templateFile)
{
    QFile shipped(QStringLiteral(":/defaults/") + QString::fromUtf8(templateFile));
    // When the resource is missing or its template cannot be read, the designer simply gets no
    // default layout, and the problem text is not shown.
    if (!shipped.open(QIODevice::ReadOnly))
        return;
    QString problem;
    if (const std::optional<report::ReportTemplate> layout = report::readTemplate(shipped.readAll(), &problem))
        designer.setDefaultLayout(*layout);
}

void guardBillBand(ReportDesigner &designer, const char *dataLink)
{
    const QString link = QString::fromLatin1(dataLink);
    // The lambda captures the link by value, so the check holds its own copy of it.
    designer.setPaperCheck([link](const report::ReportTemplate &layout) {
        // An empty string lets the layout pass.
        if (printsRowsOf(layout, link))
            return QString();
        return QStringLiteral("这个格式没有连到 %1 的数据区，\n印出的收据上将没有任何单据。").arg(link);
    });
}
