/*
 * Describes the two layout files to the companion-file handling: their names, a size cap and a
 * read check.
 */
#include "core/receipt_layouts.h"

#include "core/database_file.h"
#include "platform/report/template_check.h"
#include "platform/report/template_xml.h"

Companions receiptLayouts()
{
    Companions layouts;
    layouts.names = {QString::fromUtf8(dataFile::receiptLayout), QString::fromUtf8(dataFile::depositLayout)};
    layouts.largestBytes = report::largestTemplateFile;
    layouts.problemOf = [](const QByteArray &bytes) {
        QString problem;
        // An empty text means the template read whole; otherwise it holds readTemplate's problem.
        return report::readTemplate(bytes, &problem) ? QString() : problem;
    };
    return layouts;
}
