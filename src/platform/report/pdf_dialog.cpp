/*
 * Save dialogs for PDF output: one asks for a path and adds .pdf to a name without a suffix, the
 * other first asks whether to save a PDF because no printer was found.
 */
#include "platform/report/pdf_dialog.h"

#include "platform/ui/user_message.h"

#include <QFileDialog>
#include <QFileInfo>

namespace report {

QString askPdfPath(QWidget *parent, const QString &suggested)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF"), suggested,
                                                QStringLiteral("PDF文件 (*.pdf)"));
    // Only a name with no suffix at all gets .pdf; "a.txt" is kept as it is.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

QString askPdfInsteadOfPrinter(QWidget *parent, const QString &suggested)
{
    if (!userMessage::ask(parent, QStringLiteral("打印"),
                          QStringLiteral("没有找到可以使用的打印机。\n要把报表保存为PDF文件吗？")))
        return QString();
    return askPdfPath(parent, suggested);
}

} // namespace report
