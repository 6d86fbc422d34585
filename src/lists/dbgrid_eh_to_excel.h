#pragma once
#include "lists/dbgrid_eh_title.h"
#include "lists/export_columns.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class DataGrid;
class Dataset;
class ExportProgressWindow;
class SheetWriter;

enum class ExportResult { Written, NothingToWrite, Declined, Refused, Failed };

// Writes what a grid shows into a spreadsheet file and opens the file: a
// header block (title, dates, who made it and when), the column titles,
// one row per record of the grid's table in the order on show, and the
// footer row when the grid has one. A name ending in ".xlsx" gives an
// Office Open XML workbook; any other name the binary ".xls" form. The table's current record and order stay as they were.
//
// One exporter serves one export: set the fields, call ExportToFile().
class TDBGridEhToExcel : public QObject {
    Q_OBJECT
public:
    explicit TDBGridEhToExcel(QObject *owner = nullptr);
    ~TDBGridEhToExcel() override;

    DataGrid *DBGridEh = nullptr;
    bool ShowProgress = true;
    QString TitleName, BeginDate, EndDate, UserName, FileName;

    // NothingToWrite: closed or empty table, blank name (no message).
    // Declined: overwrite refused. Refused: the list does not fit the
    // format; Failed: the file could not be written. Both tell the user
    // why (MsgInfo); no partial file remains. Written: file complete and
    // opened, with recordsWritten() records.
    ExportResult ExportToFile();
    int recordsWritten() const { return recordsWritten_; }

    // One cell at the current row and column, during an export; neither
    // moves the position.
    void WriteLabelCell(const QString &text);
    void WriteNumberCell(double value);

    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    // The progress window while an export shows it.
    ExportProgressWindow *progressWindow() const { return progress_.get(); }

private:
    // The sheet is walked twice: first only measuring its texts against
    // the format's limits, then writing.
    enum class Pass { Check, Write };

    ExportResult write();
    QString sheetTooLarge(int records);
    // False when the table changed or went away under the export.
    bool walkSheet(Pass pass);
    void writeHeader();
    void writeTitles();
    bool writeRecords();
    void writeFooter();
    bool tableStillThere() const;
    QString whereText(int row, int column) const;

    QPointer<DataGrid> grid_;
    QPointer<Dataset> table_;
    bool tableChanged_ = false;
    std::vector<ExportColumn> columns_;
    TDBGridEhTitle title_;
    SheetWriter *writer_ = nullptr;
    Pass pass_ = Pass::Write;
    QString tooLong_; // where the first text too long for a cell stands
    std::unique_ptr<ExportProgressWindow> progress_;
    int recordsWritten_ = 0;
    int row_ = 0;
    int column_ = 0;
    int titleRow_ = 0; // the first row below the header block
};
