#include "platform/report/pdf_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace report {

QString askPdfPath(QWidget *parent, const QString &suggested)
{
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF"), suggested,
                                                QStringLiteral("PDF文件 (*.pdf)"));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

QString askPdfInsteadOfPrinter(QWidget *parent, const QString &suggested)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("打印"),
                    QStringLiteral("没有找到可以使用的打印机。\n要把报表保存为PDF文件吗？"), QMessageBox::NoButton, parent);
    QPushButton *save = box.addButton(QStringLiteral("保存为PDF"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.exec();
    if (box.clickedButton() != save)
        return QString();
    return askPdfPath(parent, suggested);
}

} // namespace report
