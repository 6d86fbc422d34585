/*
 * Exports the grid's dataset to an .xlsx or .xls file through one sheet writer. ExportToFile
 * checks that there is something to write, watches the dataset for changes and calls write. write
 * checks the sheet's size, asks about an existing file, opens the file and walks the sheet. The
 * same walk (header, title rows, records, footer) runs twice: a Check pass that only measures
 * texts against the cell limit, then a Write pass that sends cells to the writer. The row and
 * column cursors, the pass and the writer are members shared by the walk's steps. The file is
 * written through QSaveFile, which replaces the target only on commit.
 */
#include "lists/dbgrid_eh_to_excel.h"

#include "dialogs/message_box.h"
#include "lists/export_progress_window.h"
#include "lists/file_opener.h"
#include "lists/sheet_file_problem.h"
#include "lists/shown_number.h"
#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/files/file_problem.h"
#include "platform/grid/data_grid.h"
#include "platform/sheet/biff_writer.h"
#include "platform/sheet/xlsx_writer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

namespace {

// The hourglass for as long as the export runs, whichever way it ends.
class WaitCursor {
public:
    // Override cursors stack: the constructor pushes the hourglass and the destructor pops it, so
    // every return from ExportToFile restores the cursor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// A message or question shown during the export, under the normal
// pointer: the hourglass would say the program is still busy.
int withArrow(int (*show)(const QString &), const QString &text)
{
    // The arrow is pushed over the hourglass and popped afterwards, which leaves the hourglass for
    // the rest of the export.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = show(text);
    QGuiApplication::restoreOverrideCursor();
    return answer;
}

bool isXlsx(const QString &path)
{
    // Only a name ending in .xlsx, in any case, picks the xlsx writer; every other name is written
    // as .xls.
    return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

// The rows of the table that are records: a pending row of an insert is not.
int storedRecords(const Dataset &table)
{
    // A storedRow below 0 marks a row that is not stored: 10 rows with one pending insert count 9.
    int records = 0;
    for (int row = 0; row < table.recordCount(); ++row)
        if (table.storedRow(row) >= 0)
            ++records;
    return records;
}

} // namespace

TDBGridEhToExcel::TDBGridEhToExcel(QObject *owner) : QObject(owner) {}

TDBGridEhToExcel::~TDBGridEhToExcel() = default;

ExportResult TDBGridEhToExcel::ExportToFile()
{
    grid_ = DBGridEh;
    // Taken once per export; tableStillThere later compares the grid's dataset against this
    // table_.
    table_ = grid_ ? grid_->dataset() : nullptr;
    recordsWritten_ = 0;
    // No open table, no stored record, or a blank file name ends the export before any cursor
    // change or message.
    if (!table_ || !table_->isOpen() || storedRecords(*table_) == 0 || FileName.trimmed().isEmpty())
        return ExportResult::NothingToWrite;

    const WaitCursor wait;
    tableChanged_ = false;
    // Any rowsAboutToChange during the export sets tableChanged_, so tableStillThere fails and the
    // walk gives up; the connection lasts only for this export.
    const QMetaObject::Connection watch
        = connect(table_, &Dataset::rowsAboutToChange, this, [this] { tableChanged_ = true; });
    const ExportResult result = write();
    disconnect(watch);
    progress_.reset();
    // writer_ points at write's local writer, which no longer exists, so it is cleared before
    // returning.
    writer_ = nullptr;
    return result;
}

ExportResult TDBGridEhToExcel::write()
{
    // Columns and title cells are built first, because the size check counts the title rows and
    // walks the columns.
    columns_ = exportColumns(*grid_, *table_);
    title_.BuildCells(*grid_);

    // The writer only gathers records until the file is open.
    QSaveFile file(FileName);
    std::unique_ptr<SheetWriter> writer;
    if (isXlsx(FileName))
        writer = std::make_unique<XlsxWriter>(file);
    else
        writer = std::make_unique<BiffWriter>(file);
    writer_ = writer.get();

    // The size check runs its own Check walk through writer_, so writer_ is set first; a sheet
    // that is too large is refused before any question about overwriting.
    if (const QString tooLarge = sheetTooLarge(storedRecords(*table_)); !tooLarge.isEmpty()) {
        withArrow(MsgInfo, tooLarge);
        return ExportResult::Refused;
    }
    // Asked first: a folder, or a file that cannot be replaced, is not
    // offered for overwriting.
    if (const QString problem = sheetFileProblem(FileName); !problem.isEmpty()) {
        withArrow(MsgInfo, problem);
        return ExportResult::Failed;
    }
    if (QFileInfo::exists(FileName)) {
        // 否 is the default here, so only 是 overwrites; Enter, 否, Escape and the close area all
        // decline.
        if (withArrow(MsgQuestionDefaultNo, QStringLiteral("已存在文件（") + FileName + QStringLiteral("），是否覆盖？"))
            != MsgYes)
            return ExportResult::Declined;
    }

    // The progress window exists before the file is opened, so a failed open resets it before
    // showing the message.
    if (ShowProgress) {
        progress_ = std::make_unique<ExportProgressWindow>(storedRecords(*table_), grid_->window());
        progress_->start();
    }
    // QSaveFile writes to a temporary file; the target is replaced only by a successful commit.
    if (const QString cause = fileProblem::open(file, QIODevice::WriteOnly); !cause.isEmpty()) {
        progress_.reset();
        withArrow(MsgInfo, sheetFileNotCreated(FileName, cause));
        return ExportResult::Failed;
    }
    const bool walked = walkSheet(Pass::Write);
    if (walked && progress_)
        progress_->finishing();
    // The first failing step names the reason: a changed list, then the writer's finish, then the
    // commit. finish runs only after a full walk, and commit only after finish succeeded.
    const QString reason = !walked            ? QStringLiteral("导出时列表已改变")
                           : !writer->finish() ? writer->errorString()
                                               : fileProblem::commit(file);
    progress_.reset();
    if (!reason.isEmpty()) {
        // cancelWriting discards the temporary file, so any existing file stays as it was.
        file.cancelWriting();
        withArrow(MsgInfo, sheetFileNotWritten(FileName, reason));
        return ExportResult::Failed;
    }
    recordsWritten_ = storedRecords(*table_);
    openWithAssociatedApp(FileName);
    return ExportResult::Written;
}

// Whether the sheet fits the format, told before anything is written.
QString TDBGridEhToExcel::sheetTooLarge(int records)
{
    const bool xlsx = isXlsx(FileName);
    const QString format = xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    const QString instead = xlsx ? QString() : QStringLiteral("\r请把文件名改为以 .xlsx 结尾再导出。");
    const bool datesRow = !BeginDate.trimmed().isEmpty() || !EndDate.trimmed().isEmpty();
    // Rows: the title line and the 制表人 line, a dates line if either date is given, the title rows,
    // one row per record, and a footer. For example, 65530 records with one date, one title level
    // and a footer make 2+1+1+65530+1 = 65535.
    const qint64 rows = 2 + (datesRow ? 1 : 0) + title_.LevelCount + qint64(records) + (grid_->hasFooter() ? 1 : 0);
    if (rows > writer_->maxRows())
        return QStringLiteral("列表共 %1 条记录，连同表头和合计共 %2 行，超出 %3 文件最多 %4 行的限制，没有导出。")
                   .arg(records).arg(rows).arg(format).arg(writer_->maxRows())
               + instead;
    tooLong_.clear();
    // The Check walk runs only when the row count fits; it records the place of the first text too
    // long for a cell.
    walkSheet(Pass::Check);
    if (!tooLong_.isEmpty())
        return tooLong_ + QStringLiteral("的文字超出 %1 文件一个单元格最多 %2的限制，没有导出。")
                              .arg(format, writer_->textLimitText())
               + instead;
    return QString();
}

bool TDBGridEhToExcel::walkSheet(Pass pass)
{
    // The cursors restart at 0 on each pass, so both passes reach every cell at the same row and
    // column, and whereText can name it.
    pass_ = pass;
    row_ = 0;
    column_ = 0;
    writeHeader();
    writeTitles();
    // The progress window lets events through, which may reopen or close
    // the table on the way; the rows read so far would then be wrong.
    if (pass == Pass::Write && !tableStillThere())
        return false;
    // The table is checked again after the records, since writeRecords lets events run through the
    // progress window; the footer is written only for an unchanged table.
    if (!writeRecords() || (pass == Pass::Write && !tableStillThere()))
        return false;
    writeFooter();
    return true;
}

void TDBGridEhToExcel::WriteLabelCell(const QString &text)
{
    if (!writer_)
        return;
    if (pass_ == Pass::Write) {
        writer_->writeLabel(row_, column_, text);
    } else if (tooLong_.isEmpty() && text.size() > writer_->textAlwaysFitsLength() && !writer_->textFits(text)) {
        tooLong_ = whereText(row_, column_);
    }
}

void TDBGridEhToExcel::WriteNumberCell(double value)
{
    // Numbers are never measured, so the Check pass skips them.
    if (writer_ && pass_ == Pass::Write)
        writer_->writeNumber(row_, column_, value);
}

QString TDBGridEhToExcel::whereText(int row, int column) const
{
    // Row and column are shown from 1: cell (3, 0) reads 第 4 行第 1 列. From the title rows on, the
    // grid caption of that column is added.
    QString where = QStringLiteral("第 %1 行第 %2 列").arg(row + 1).arg(column + 1);
    if (row >= titleRow_ && column < int(columns_.size())) {
        const GridColumn &shown = grid_->columns()[size_t(columns_[size_t(column)].gridColumn)];
        where += QStringLiteral("（") + shown.caption() + QStringLiteral("）");
    }
    return where;
}

void TDBGridEhToExcel::writeHeader()
{
    // The title goes in column 3 of the first row, the dates line follows only when either date is
    // given, and the maker and time go in columns 0 and 5 of the next row.
    column_ = 3;
    WriteLabelCell(TitleName);
    ++row_;
    if (!BeginDate.trimmed().isEmpty() || !EndDate.trimmed().isEmpty()) {
        if (!BeginDate.trimmed().isEmpty()) {
            column_ = 0;
            WriteLabelCell(BeginDate);
        }
        if (!EndDate.trimmed().isEmpty()) {
            column_ = 5;
            WriteLabelCell(EndDate);
        }
        ++row_;
    }
    column_ = 0;
    WriteLabelCell(QStringLiteral("制表人：") + UserName);
    column_ = 5;
    WriteLabelCell(QStringLiteral("制表时间：") + dateText::dateTimeOmitMidnight(AppClock::now()));
    ++row_;
    // The first title row; whereText adds grid captions only from this row on.
    titleRow_ = row_;
}

void TDBGridEhToExcel::writeTitles()
{
    // One sheet row per level, holding the visible columns in order; TTitleCell is indexed
    // [column][level].
    for (int level = 0; level < title_.LevelCount; ++level) {
        for (column_ = 0; column_ < title_.ColCount; ++column_)
            WriteLabelCell(title_.TTitleCell[column_][level]);
        ++row_;
    }
    column_ = 0;
}

bool TDBGridEhToExcel::writeRecords()
{
    const DataGrid &grid = *grid_;
    const Dataset &table = *table_;
    const int rowsOnShow = table.recordCount();
    int position = 0;
    for (int row = 0; row < rowsOnShow; ++row) {
        const int stored = table.storedRow(row);
        if (stored < 0)
            continue;
        // The first record stays on the row that writeTitles left, and each later one moves down.
        // position counts only stored rows, so pending rows leave no gaps and row numbers run 1,
        // 2, 3.
        if (position++ > 0)
            ++row_;
        column_ = 0;
        for (const ExportColumn &exported : columns_) {
            switch (exported.kind) {
            case ExportColumn::Kind::RowNumber:
                WriteLabelCell(QString::number(position));
                break;
            // Nothing is written, but the column still advances below.
            case ExportColumn::Kind::Missing:
                break;
            case ExportColumn::Kind::Blob:
                WriteLabelCell(QString());
                break;
            case ExportColumn::Kind::Number:
            case ExportColumn::Kind::Text: {
                // A null field gives an empty text cell rather than 0.
                if (table.snapshot().isNull(stored, exported.field)) {
                    WriteLabelCell(QString());
                    break;
                }
                if (exported.kind == ExportColumn::Kind::Number) {
                    // Numbers give no texts to measure.
                    if (pass_ == Pass::Check)
                        break;
                    // A plain number column takes the stored value when shownNumber yields one;
                    // otherwise it falls back to the grid's shown text.
                    if (exported.plain) {
                        if (const std::optional<double> value = shownNumber(table.snapshot().column(exported.field), stored)) {
                            WriteNumberCell(*value);
                            break;
                        }
                    }
                }
                // displayText takes the grid row, not the stored row.
                const QString shown = grid.displayText(row, exported.gridColumn);
                if (exported.kind == ExportColumn::Kind::Text || shown.isEmpty()) {
                    WriteLabelCell(shown);
                } else {
                    bool whole = false;
                    const double value = shown.toDouble(&whole);
                    WriteNumberCell(whole ? value : 0.0);
                }
                break;
            }
            }
            ++column_;
        }
        // Progress advances only on the Write pass, and each advance is followed by a check,
        // because advancing lets events run.
        if (progress_ && pass_ == Pass::Write) {
            progress_->advance(position);
            if (!tableStillThere())
                return false;
        }
    }
    return true;
}

void TDBGridEhToExcel::writeFooter()
{
    if (!grid_->hasFooter())
        return;
    column_ = 0;
    // The footer goes on the row below the last record.
    ++row_;
    for (const ExportColumn &exported : columns_) {
        switch (exported.footer.kind) {
        case GridFooter::Kind::Count:
        case GridFooter::Kind::Sum:
            // An invalid value (nothing computed) reads as 0.
            WriteNumberCell(grid_->footerValue(exported.gridColumn).toDouble());
            break;
        case GridFooter::Kind::Text:
            WriteLabelCell(exported.footer.text);
            break;
        case GridFooter::Kind::None:
            WriteLabelCell(QString());
            break;
        }
        ++column_;
    }
    column_ = 0;
}

bool TDBGridEhToExcel::tableStillThere() const
{
    // The grid must still exist and still show the same dataset, and no rows may have changed
    // since the export began.
    return grid_ && table_ && !tableChanged_ && grid_->dataset() == table_.data();
}
