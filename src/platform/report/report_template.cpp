#include "platform/report/report_template.h"

namespace report {

ReportTemplate ReportTemplate::builtIn()
{
    ReportObject title;
    title.name = QStringLiteral("Memo1");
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
    page.height = 120;
    page.bands = {titleBand, footer};

    ReportTemplate layout;
    layout.pages.push_back(page);
    return layout;
}

} // namespace report
