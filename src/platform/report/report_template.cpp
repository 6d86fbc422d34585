/*
 * Builds the default template and looks up pages, bands and objects by name by walking pages, then
 * bands, then objects in order. The first match is returned, and the result points into the
 * template's vectors, so it holds only while those vectors are not resized.
 */
#include "platform/report/report_template.h"

namespace report {

ReportTemplate ReportTemplate::builtIn()
{
    ReportObject title;
    title.name = QStringLiteral("Memo1");
    // 190 mm is the 210 mm page less its two default 10 mm margins.
    title.geometry = QRectF(0, 0, 190, 8);
    title.alignment = Qt::AlignCenter;
    title.bold = true;
    title.frame.bottom = true;

    ReportObject footerText;
    footerText.name = QStringLiteral("Memo2");
    footerText.geometry = QRectF(0, 0, 190, 6);
    footerText.alignment = Qt::AlignCenter;

    Band titleBand;
    titleBand.kind = Band::Kind::ReportTitle;
    titleBand.name = QStringLiteral("ReportTitle1");
    titleBand.height = 10;
    titleBand.objects.push_back(title);

    Band footer;
    footer.kind = Band::Kind::PageFooter;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 6;
    footer.objects.push_back(footerText);

    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.width = 210;
    // 120 mm high, not the A4 default of 297 mm.
    page.height = 120;
    page.bands = {titleBand, footer};

    ReportTemplate layout;
    layout.pages.push_back(page);
    return layout;
}

ReportPage *findPage(ReportTemplate &layout, const QString &name)
{
    for (ReportPage &page : layout.pages)
        if (page.name == name)
            return &page;
    return nullptr;
}

Band *findBand(ReportTemplate &layout, const QString &name)
{
    for (ReportPage &page : layout.pages)
        for (Band &band : page.bands)
            if (band.name == name)
                return &band;
    return nullptr;
}

Band *bandOf(ReportTemplate &layout, const QString &objectName)
{
    for (ReportPage &page : layout.pages)
        for (Band &band : page.bands)
            for (const ReportObject &object : band.objects)
                if (object.name == objectName)
                    return &band;
    return nullptr;
}

ReportObject *findObject(ReportTemplate &layout, const QString &name)
{
    // Finds the object's band first, then the object again within that band.
    if (Band *band = bandOf(layout, name))
        for (ReportObject &object : band->objects)
            if (object.name == name)
                return &object;
    return nullptr;
}

const Band *findBand(const ReportTemplate &layout, const QString &name)
{
    // The const overloads reuse the non-const search; nothing is written through the pointer.
    return findBand(const_cast<ReportTemplate &>(layout), name);
}

const ReportObject *findObject(const ReportTemplate &layout, const QString &name)
{
    return findObject(const_cast<ReportTemplate &>(layout), name);
}

} // namespace report
