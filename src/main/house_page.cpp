/*
 * The houses page: it builds its button bar and runs the deposit receipt's preview and designer
 * through `frxReport2`. Both handlers do nothing while that pointer is null.
 */
#include "main/house_page.h"

#include "main/button_bar.h"
#include "platform/report/report_engine.h"

HousePage::HousePage(TDM1 &dataModule, QWidget *parent) : MainPage(dataModule, parent)
{
    setObjectName(QStringLiteral("TabSheet3"));
    Panel2 = makeButtonBar(this, "Panel2");
}

void HousePage::BitBtn25Click()
{
    if (!frxReport2)
        return;
    frxReport2->prepare();
    frxReport2->showReport();
}

void HousePage::BitBtn26Click()
{
    if (!frxReport2)
        return;
    // Without a designer callback the layout is not edited, but the report is still prepared.
    if (openDesigner)
        openDesigner(*frxReport2);
    frxReport2->prepare();
}
