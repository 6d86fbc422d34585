/*
 * Runs a grid export from the user's side. ExportGridToXls gets a path from the installed chooser
 * or from a save dialog, hands the grid and path to a TDBGridEhToExcel, and logs the result under
 * the given name with a text from exportLogText. The dialog keeps the folder of the last chosen
 * file in a static for the rest of the run. An empty path ends everything before the exporter is
 * made.
 */
#include "lists/grid_export.h"

#include "core/data_module.h"
#include "lists/dbgrid_eh_to_excel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QStandardPaths>

namespace {

const QString xlsFilter = QStringLiteral("Excel (*.xls)");
const QString xlsxFilter = QStringLiteral("Excel 工作簿 (*.xlsx)");

// The folder of the last export, so that a second one lands beside it.
QString &lastFolder()
{
    // Starts at the user's documents folder and becomes the chosen file's folder after each
    // accepted dialog.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString askWithDialog(QWidget *parent, const QString &suggestedName)
{
    QFileDialog dialog(parent, QStringLiteral("导出Excel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({xlsFilter, xlsxFilter});
    // A name typed without a suffix gets .xls; the filterSelected handler below switches this to
    // .xlsx when that filter is picked.
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    // The exporter asks before it overwrites; one question is enough.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A remembered folder that no longer exists is not used, and the dialog opens at its own
    // default.
    if (QDir(lastFolder()).exists())
        dialog.setDirectory(lastFolder());
    dialog.selectFile(suggestedName);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter == xlsxFilter ? QStringLiteral("xlsx") : QStringLiteral("xls"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    // Remembered only on accept, so a cancelled dialog keeps the previous folder.
    lastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

SaveFileChooser &chooser()
{
    static SaveFileChooser current;
    return current;
}

} // namespace

void setSaveFileChooser(SaveFileChooser replacement)
{
    chooser() = std::move(replacement);
}

namespace {

// Turns a result into the log text, adding the file name for every result but NothingToWrite;
// Written with 12 records and path /x/a.xls gives "导出 12 条记录：a.xls".
QString exportLogText(ExportResult result, int records, const QString &path)
{
    // The file's name last: a long one is what the log's width cuts.
    const QString file = QStringLiteral("：") + QFileInfo(path).fileName();
    switch (result) {
    case ExportResult::Written:
        return QStringLiteral("导出 ") + QString::number(records) + QStringLiteral(" 条记录") + file;
    case ExportResult::NothingToWrite:
        return QStringLiteral("列表为空，没有导出");
    case ExportResult::Declined:
        return QStringLiteral("没有覆盖已有的文件，没有导出") + file;
    case ExportResult::Refused:
        return QStringLiteral("列表超出文件格式的限制，没有导出") + file;
    case ExportResult::Failed:
        break;
    }
    // Failed, and any value outside the enum, ends up here.
    return QStringLiteral("文件没有写成，导出失败") + file;
}

} // namespace

void ExportGridToXls(DataGrid &grid, const QString &name, TDM1 &dm, QWidget *parent)
{
    // An installed chooser takes the dialog's place; an empty answer from either means no export
    // and no log row.
    const QString path = chooser() ? chooser()(parent, name) : askWithDialog(parent, name);
    if (path.isEmpty())
        return;
    TDBGridEhToExcel exporter;
    exporter.DBGridEh = &grid;
    exporter.FileName = path;
    const ExportResult result = exporter.ExportToFile();
    // Only the Written text uses the record count.
    dm.AddLog(name, QString(), exportLogText(result, exporter.recordsWritten(), path), QStringLiteral("导出xls"));
}
