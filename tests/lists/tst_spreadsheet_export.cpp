/*
 * Exercises TDBGridEhToExcel, which writes the rows a DataGrid shows over a QueryDataset into a
 * .xls or .xlsx file, and the ExportProgressWindow it shows while it works. Each test builds a
 * ShownList over the report_bills table seeded once in initTestCase, calls ExportToFile and checks
 * the ExportResult, the messages captured by MessageScript, the paths handed to the file opener
 * and the bytes written, read back through SheetRecords or through Python. A fixed application
 * clock and a recording file opener are installed for the whole run and removed in
 * cleanupTestCase. init empties the recorded paths before each test. The xlrd tests fail rather
 * than skip when no interpreter with xlrd is found, while fullDisk skips when SmallDisk cannot
 * mount.
 */
#include "dialogs/message_box.h"
#include "lists/dbgrid_eh_to_excel.h"
#include "lists/report/report_columns.h"
#include "lists/export_progress_window.h"
#include "lists/file_opener.h"
#include "message_script.h"
#include "python_script.h"
#include "modal_driver.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "sheet_records.h"
#include "small_disk.h"
#include "test_database.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// Only the field and title are set; an empty title makes the exported title row show the field
// name instead, as reportLayout checks.
GridColumn column(const QString &field, const QString &title = QString())
{
    GridColumn c;
    c.field = field;
    c.title = title;
    return c;
}

// Selects every bill plus three usage columns, each this month's reading minus last month's; with
// the seeded readings they come to 10, 200 and 0.5 for every bill. The order text is appended
// unquoted.
QString reportQuery(const QString &order = QStringLiteral("单号"))
{
    return QStringLiteral("SELECT *, 水费本月读数 - 水费上月读数 AS 水费实用, 电费本月读数 - 电费上月读数 AS 电费实用,"
                          " 燃气本月读数 - 燃气上月读数 AS 燃气实用 FROM report_bills ORDER BY ")
           + order;
}

// Takes the column by value and returns the changed copy, so it can wrap column() inline.
GridColumn withFooter(GridColumn c, GridFooter::Kind kind, const QString &text = QString())
{
    c.footer.kind = kind;
    c.footer.text = text;
    return c;
}

// A grid over the rows of a statement, as a page would show them.
struct ShownList {
    // Declared before grid, so the grid is destroyed first and never outlives the dataset it
    // points to.
    QueryDataset table{QStringLiteral("list")};
    DataGrid grid;
    // Counts after-scroll callbacks; currentRecordAndSortOrderStay resets it and expects the
    // export to leave it at zero.
    int scrolls = 0;
    ShownList(Connection &db, const QString &sql, std::vector<GridColumn> columns)
    {
        table.setConnection(&db);
        table.setCommandText(sql);
        grid.setColumns(std::move(columns));
        grid.setDataset(&table);
        table.open();
        // Hooked after open(), so any scroll from opening is not counted.
        table.setAfterScroll([this](Dataset &) { ++scrolls; });
    }
};

// Returns an empty array when the file cannot be opened, and the byte comparisons then fail on
// that.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only if every byte was written; used to plant existing files that the export must keep
// or replace.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The report's five bills, numbers 121 to 125, one of them (123) with a
// NULL 网费 and the tenant name 欧阳锋; a fixed clock of 2011-04-15 10:00.
class TstSpreadsheetExport : public QObject {
    Q_OBJECT
    TestDatabase database;
    // Every target path lies here, and the folder is removed with the test object; names are
    // reused across tests and data rows.
    QTemporaryDir folder;
    // Paths the export asked to open, recorded instead of opened.
    QStringList opened;

    QString target(const QString &name) const { return folder.filePath(name); }

    // The exporter keeps a raw pointer to grid, so the grid must outlive it; header texts such as
    // TitleName are set by the caller afterwards.
    std::unique_ptr<TDBGridEhToExcel> exporter(DataGrid &grid, const QString &path)
    {
        auto e = std::make_unique<TDBGridEhToExcel>();
        e->DBGridEh = &grid;
        e->FileName = path;
        return e;
    }

private slots:
    void initTestCase()
    {
        // All target paths depend on the temporary folder existing.
        QVERIFY(folder.isValid());
        // Fixes the clock so the time in the header is predictable; headerTexts changes it briefly
        // and sets it back.
        AppClock::setFixed(QDateTime(QDate(2011, 4, 15), QTime(10, 0)));
        // Replaces opening a written file with recording its path, so tests can check that only a
        // written file is opened.
        setFileOpener([this](const QString &path) { opened << path; });
        // Seeds five bills, 121 to 125, through a recursive CTE: water readings differ by 10,
        // electricity by 200 and gas by 0.5, 网费 is 40 except NULL for 123, and 合计金额 is 1000 plus
        // the number, so its footer sum is 1121 + 1122 + 1123 + 1124 + 1125 = 5615.
        database.db().execute(QStringLiteral(
            "CREATE TABLE report_bills (单号 INTEGER, 住址 TEXT, 租户姓名 TEXT, 租金日期 DATETIME,"
            " 至租金日期 DATETIME, 水费本月读数 REAL, 水费上月读数 REAL, 电费本月读数 REAL, 电费上月读数 REAL,"
            " 燃气本月读数 REAL, 燃气上月读数 REAL, 水费单价 REAL, 电费单价 REAL, 燃气单价 REAL, 水费金额 REAL,"
            " 电费金额 REAL, 燃气金额 REAL, 房租 REAL, 卫生费 REAL, 电视费 REAL, 管理费 REAL, 网费 REAL,"
            " 其他费用 REAL, 合计金额 REAL, 备注 TEXT, 开票人 TEXT, 收款人 TEXT, 添加日期 DATETIME);"
            "WITH RECURSIVE n(i) AS (SELECT 121 UNION ALL SELECT i + 1 FROM n WHERE i < 125)"
            " INSERT INTO report_bills SELECT i, 'A' || i || '室', CASE i WHEN 123 THEN '欧阳锋' ELSE '租户' || i END,"
            " '2011-03-01', '2011-03-31', 110 + i, 100 + i, 1200, 1000, 50.5, 50, 2.5, 0.8, 3, 25, 160, 1.5,"
            " 800, 10, 20, 30, CASE i WHEN 123 THEN NULL ELSE 40 END, 0, 1000 + i, '', '张三', '李四',"
            " '2011-04-01 09:30:00' FROM n;"));
    }
    void cleanupTestCase()
    {
        // Undoes both global hooks so nothing after this test object sees the recording opener or
        // the fixed clock.
        setFileOpener({});
        AppClock::useSystemClock();
    }
    // Runs before each test function and each data row, so every check of opened sees only that
    // test's exports.
    void init() { opened.clear(); }

    void reportLayout()
    {
        // reportColumns gives the full 28-column report layout with its footers.
        ShownList list(database.db(), reportQuery(), reportColumns());
        const QString path = target(QStringLiteral("租金报表.xls"));
        // Captures any message box; the check below expects none at all.
        MessageScript messages;
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        QCOMPARE(messages.texts, QStringList());
        // A written file is handed to the opener exactly once.
        QCOMPARE(opened, QStringList{path});

        const QByteArray bytes = readAll(path);
        // BIFF8, the workbook part first: its start and code page (UTF-16).
        QVERIFY(bytes.startsWith(QByteArray::fromHex("0908100000060500" "0000000000000000" "06000000" "42000200B004")));
        // The stream ends on the same end record type that closes both the workbook part and the
        // sheet.
        QVERIFY(bytes.endsWith(QByteArray::fromHex("0A000000")));
        const SheetRecords sheet = SheetRecords::read(bytes);
        QVERIFY(sheet.complete);
        QList<quint16> types;
        for (const SheetRecord &record : sheet.records)
            types << record.type;
        // Start, code page, font, 16 cell formats, the sheet's place, end;
        // the sheet: start, column width, the cells, end.
        const int workbookRecords = 3 + 16 + 2;
        QCOMPARE(types.mid(0, 3), (QList<quint16>{0x0809, 0x0042, 0x0031}));
        QCOMPARE(types.count(0x00E0), 16);
        QCOMPARE(types.mid(workbookRecords - 2, 4), (QList<quint16>{0x0085, 0x000A, 0x0809, 0x0055}));
        QCOMPARE(types.last(), quint16(0x000A));
        // 21 workbook records, the sheet's start and column width, one record per cell in order,
        // then the end: any other record would break the count.
        QCOMPARE(sheet.records.size(), workbookRecords + 2 + sheet.order.size() + 1); // nothing but cells between
        // The sheet's place is where its start record stands.
        int sheetStart = 0;
        // Each record takes a 4-byte header plus its data, so summing over the 21 workbook records
        // gives the byte offset of the sheet's start.
        for (int r = 0; r < workbookRecords; ++r)
            sheetStart += 4 + int(sheet.records.at(r).data.size());
        // The first four bytes of the sheet's place record must hold that offset, little-endian.
        QCOMPARE(qFromLittleEndian<quint32>(sheet.records.at(workbookRecords - 2).data.constData()), quint32(sheetStart));
        for (const QPair<int, int> &place : sheet.order)
            QCOMPARE(sheet.cells.value(place).formatIndex, 15);
        // Row by row, left to right.
        QList<QPair<int, int>> sorted = sheet.order;
        // Pairs sort by row, then column, so equality means the cells were written in reading
        // order with no row revisited.
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sheet.order, sorted);

        // Header block.
        QVERIFY(sheet.has(0, 3));
        QCOMPARE(sheet.at(0, 3).textLength, 0);
        QCOMPARE(sheet.order.count({0, 3}), 1);
        QCOMPARE(sheet.text(1, 0), QStringLiteral("制表人："));
        // The time comes from the fixed clock, seconds included.
        QCOMPARE(sheet.text(1, 5), QStringLiteral("制表时间：2011-04-15 10:00:00"));
        // Titles.
        const std::vector<GridColumn> columns = reportColumns();
        // Row 2 is the single title row; a column without a title shows its field name.
        for (int c = 0; c < 28; ++c) {
            const GridColumn &shown = columns[size_t(c)];
            QCOMPARE(sheet.text(2, c), shown.title.isEmpty() ? shown.field : shown.title);
        }
        // Bills: numbers as numbers, whatever their display format.
        for (int bill = 0; bill < 5; ++bill) {
            // Data rows are 3 to 7: two header rows and one title row come first.
            const int row = 3 + bill;
            QVERIFY(sheet.at(row, 0).number);
            QCOMPARE(sheet.at(row, 0).value, 121.0 + bill);
            QCOMPARE(sheet.text(row, 1), QStringLiteral("A%1室").arg(121 + bill));
            QCOMPARE(sheet.text(row, 3), QStringLiteral("2011-03-01"));
            QCOMPARE(sheet.at(row, 6).value, 10.0);  // computed by the query
            // 燃气实用 is 50.5 − 50 = 0.5 for every bill.
            QCOMPARE(sheet.at(row, 10).value, 0.5);
            // 合计金额 is 1000 plus the bill number, e.g. 1121 for bill 121.
            QCOMPARE(sheet.at(row, 23).value, 1121.0 + bill);
            QCOMPARE(sheet.text(row, 27), QStringLiteral("2011-04-01 09:30:00"));
            for (int c = 0; c < 28; ++c)
                QVERIFY2(sheet.has(row, c), qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(c)));
        }
        // Row 5 is bill 123; its three CJK characters take three UTF-16 units, and the record is 9
        // + 2 × 3 = 15 bytes.
        const SheetCell chinese = sheet.at(5, 2);
        QCOMPARE(chinese.text, QStringLiteral("欧阳锋"));
        QCOMPARE(chinese.textLength, 3);
        QCOMPARE(chinese.recordLength, 15);
        // The NULL 网费 becomes an empty text cell of the bare 9-byte length, not a number.
        const SheetCell nullAmount = sheet.at(5, 21);
        QVERIFY(!nullAmount.number);
        QCOMPARE(nullAmount.recordLength, 9);
        QCOMPARE(nullAmount.textLength, 0);
        QCOMPARE(sheet.at(4, 21).value, 40.0);

        // Footer.
        QCOMPARE(sheet.text(8, 0), QStringLiteral("汇总"));
        QCOMPARE(sheet.text(8, 1), QStringLiteral("单据数量:"));
        QVERIFY(sheet.at(8, 2).number);
        QCOMPARE(sheet.at(8, 2).value, 5.0);
        // These columns have no summing footer and come out as empty texts.
        for (int c : {3, 4, 5, 7, 9, 11, 12, 13, 24, 25, 26, 27}) {
            QVERIFY(!sheet.at(8, c).number);
            QCOMPARE(sheet.at(8, c).textLength, 0);
        }
        // Five bills at 10 each of 水费实用.
        QCOMPARE(sheet.at(8, 6).value, 50.0);
        QCOMPARE(sheet.at(8, 21).value, 160.0); // the NULL counts nothing
        // 1121 + 1122 + 1123 + 1124 + 1125 = 5615.
        QCOMPARE(sheet.at(8, 23).value, 5615.0);
        // Nothing is written after the footer.
        QCOMPARE(sheet.lastRow(), 8);
    }

    // One cell of the first data row (row 3) for each kind of field.
    void cellKinds_data()
    {
        // units is the number of UTF-16 units in the text, and -1 where the cell is a number and
        // the text checks are skipped.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("number");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        const QString bills = QStringLiteral("SELECT * FROM report_bills WHERE 单号 = 123");
        // The display format pads with zeros, yet the cell holds the plain number 123.
        QTest::newRow("zero-padded bill number") << bills << "单号" << "000000" << true << 123.0 << "" << -1;
        QTest::newRow("NULL amount") << bills << "网费" << "" << false << 0.0 << "" << 0;
        QTest::newRow("three Chinese characters") << bills << "租户姓名" << "" << false << 0.0 << "欧阳锋" << 3;
        // Dates are written as the text their display format shows, 8 units for yy-MM-dd.
        QTest::newRow("date in its display format") << bills << "租金日期" << "yy-MM-dd" << false << 0.0 << "11-03-01" << 8;
        // Beyond GBK and beyond the first plane: kept, as two units.
        QTest::newRow("rare characters") << "SELECT '王𠀀Ǹ' AS 备注" << "备注" << "" << false << 0.0 << "王𠀀Ǹ" << 4;
        QTest::newRow("fraction") << bills << "燃气本月读数" << "" << true << 50.5 << "" << -1;
        QTest::newRow("computed number") << reportQuery() + " LIMIT 1" << "燃气实用" << "" << true << 0.5 << "" << -1;
        // With no field name the column shows the record's position; the query returns one row, so
        // it reads 1.
        QTest::newRow("no field name: the record's position") << bills << "" << "" << false << 0.0 << "1" << 1;
        QTest::newRow("empty text") << bills << "备注" << "" << false << 0.0 << "" << 0;
    }
    void cellKinds()
    {
        QFETCH(QString, sql);
        QFETCH(QString, field);
        QFETCH(QString, format);
        QFETCH(bool, number);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(int, units);
        // One titled column per data row; its data start at row 3 after two header rows and one
        // title row.
        GridColumn shown = column(field, QStringLiteral("列"));
        shown.displayFormat = format;
        ShownList list(database.db(), sql, {shown});
        const QString path = target(QStringLiteral("kinds.xls"));
        // The same name serves every row, and an existing file would make the export ask about
        // overwriting, as overwrite shows.
        QFile::remove(path);
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        QVERIFY(sheet.has(3, 0));
        const SheetCell cell = sheet.at(3, 0);
        QCOMPARE(cell.number, number);
        if (number) {
            QCOMPARE(cell.value, value);
        } else {
            QCOMPARE(cell.text, text);
            QCOMPARE(cell.textLength, units);
            // A text record is 9 bytes plus two per unit, e.g. 9 + 2 × 4 = 17 for the rare
            // characters.
            QCOMPARE(cell.recordLength, 9 + 2 * units);
        }
    }

    // A number column whose shown text does not convert whole gives 0.
    void numberThatDoesNotConvertGivesZero()
    {
        // SQLite keeps 'abc' as text in the REAL column, so the grid shows a text that is no
        // number beside a real 7.
        database.db().execute(QStringLiteral("CREATE TABLE odd (amount REAL); INSERT INTO odd VALUES ('abc'), (7)"));
        ShownList list(database.db(), QStringLiteral("SELECT * FROM odd"), {column(QStringLiteral("amount"))});
        const QString path = target(QStringLiteral("odd.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        QVERIFY(sheet.at(3, 0).number);
        // Row 3 holds 'abc', which gives 0; row 4 holds 7.
        QCOMPARE(sheet.at(3, 0).value, 0.0);
        QCOMPARE(sheet.at(4, 0).value, 7.0);
    }

    // A number is the one the grid shows, to its 15 digits, whether it
    // is read from the shown text or taken straight from the stored value.
    void numbersAreWhatTheGridShows()
    {
        // Values whose stored double and shown text can differ: sums that miss their decimal, many
        // digits, tiny, negative zero, very large numbers and a large integer.
        database.db().execute(QStringLiteral(
            "CREATE TABLE amounts (amount REAL, whole INTEGER);"
            "INSERT INTO amounts VALUES (0.1 + 0.2, 9007199254740993), (1234.56, -7), (-0.05, 0),"
            " (123456789012.34, 1), (99999999999.99, 2), (1.005, 3), (1e300, 4), (2.675, 5), (-0.0, 6),"
            " (1.0 / 3, 7), (0.07, 8)"));
        ShownList list(database.db(), QStringLiteral("SELECT * FROM amounts"),
                       {column(QStringLiteral("amount")), column(QStringLiteral("whole"))});
        const QString path = target(QStringLiteral("amounts.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        // Each cell must equal, bit for bit, the shown text parsed back as a double.
        for (int row = 0; row < list.table.recordCount(); ++row)
            for (int c = 0; c < 2; ++c) {
                const QString shown = list.grid.displayText(row, c);
                QVERIFY(sheet.at(3 + row, c).number);
                // Exactly: QCOMPARE would forgive the last bits.
                QVERIFY2(sheet.at(3 + row, c).value == shown.toDouble(), qPrintable(shown));
            }
        QVERIFY(sheet.at(3, 0).value == 0.3); // not 0.30000000000000004
    }

    // Captions with "|" stand on several title rows; a hidden column takes
    // no place but its caption still counts for the number of rows; a
    // column whose field is missing keeps its place empty.
    void titleRowsHiddenAndMissingColumns()
    {
        // Hidden, but its three caption parts make three title levels while the visible captions
        // need at most two.
        GridColumn hidden = column(QStringLiteral("房租"), QStringLiteral("X|Y|Z"));
        hidden.visible = false;
        ShownList list(database.db(), reportQuery(),
                       {column(QStringLiteral("住址"), QStringLiteral("A|B")), hidden,
                        column(QStringLiteral("nope"), QStringLiteral("C")), column(QStringLiteral("单号"), QStringLiteral("D"))});
        // BuildCells lays out the title block alone: three visible columns over three levels.
        TDBGridEhTitle title;
        title.BuildCells(list.grid);
        QCOMPARE(title.ColCount, 3);
        QCOMPARE(title.LevelCount, 3);

        const QString path = target(QStringLiteral("titles.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        // Levels fill rows 2 to 4; a caption with fewer parts leaves the lower rows as empty
        // texts, so A|B gives A, B and empty, while C and D stand on the top row only.
        const QStringList rows[] = {{"A", "C", "D"}, {"B", "", ""}, {"", "", ""}};
        for (int level = 0; level < 3; ++level)
            for (int c = 0; c < 3; ++c) {
                QVERIFY(sheet.has(2 + level, c));
                QCOMPARE(sheet.text(2 + level, c), rows[level][c]);
            }
        // Only three columns: the hidden one leaves no gap.
        QVERIFY(!sheet.has(2, 3));
        // Data from row 5: the missing field leaves column 1 empty, the
        // next column keeps its place; no footer, the file ends there.
        QCOMPARE(sheet.text(5, 0), QStringLiteral("A121室"));
        QVERIFY(!sheet.has(5, 1));
        QCOMPARE(sheet.at(5, 2).value, 121.0);
        // Five bills in rows 5 to 9; with no footer the last cell written is bill 125's number in
        // column 2.
        QCOMPARE(sheet.lastRow(), 9);
        QCOMPARE(sheet.order.last(), qMakePair(9, 2));
        QCOMPARE(sheet.records.last().type, quint16(0x000A));
    }

    void headerTexts()
    {
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        const QString path = target(QStringLiteral("header.xls"));
        auto e = exporter(list.grid, path);
        // With a title and a date, the title stands on row 0, the date on row 1, maker and time on
        // row 2, titles on row 3 and data from row 4.
        e->TitleName = QStringLiteral("租金报表");
        // Expected back with its leading space.
        e->BeginDate = QStringLiteral(" 2011-03-01");
        // Only spaces, which counts as blank.
        e->EndDate = QStringLiteral("  ");
        e->UserName = QStringLiteral("张三");
        // Midnight makes the time text drop its time part; the clock is set back before any
        // compare, so a failing check does not leave other tests at midnight.
        AppClock::setFixed(QDateTime(QDate(2011, 4, 16), QTime(0, 0)));
        const ExportResult result = e->ExportToFile();
        AppClock::setFixed(QDateTime(QDate(2011, 4, 15), QTime(10, 0)));
        QCOMPARE(result, ExportResult::Written);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        QCOMPARE(sheet.text(0, 3), QStringLiteral("租金报表"));
        QCOMPARE(sheet.text(1, 0), QStringLiteral(" 2011-03-01"));
        QVERIFY(!sheet.has(1, 5)); // a blank end date is left out
        QCOMPARE(sheet.text(2, 0), QStringLiteral("制表人：张三"));
        QCOMPARE(sheet.text(2, 5), QStringLiteral("制表时间：2011-04-16")); // midnight: no time
        QCOMPARE(sheet.text(3, 0), QStringLiteral("单号"));
        QCOMPARE(sheet.at(4, 0).value, 121.0);
    }

    void currentRecordAndSortOrderStay()
    {
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号")), column(QStringLiteral("住址"))});
        // A local descending index on 单号 reverses the order the grid shows.
        DatasetIndex byNumber;
        byNumber.field = QStringLiteral("单号");
        byNumber.descending = true;
        list.table.setLocalIndex(byNumber);
        // Puts the current record on bill 123 in the middle, so a move to the first or last record
        // would show.
        QVERIFY(list.table.locate(QStringLiteral("单号"), 123));
        const int current = list.table.recNo();
        // Clears the scrolls counted while sorting and locating.
        list.scrolls = 0;
        const QString path = target(QStringLiteral("sorted.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        // The export walks every record yet leaves the current one in place and fires no
        // after-scroll.
        QCOMPARE(list.table.recNo(), current);
        QCOMPARE(list.table.field(QStringLiteral("单号")).asInteger(), 123);
        QCOMPARE(list.scrolls, 0);
        const SheetRecords sheet = SheetRecords::read(readAll(path));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(sheet.at(3 + i, 0).value, 125.0 - i);
    }

    // A pending row of an insert is no record: it is not written.
    void pendingRowIsNotWritten()
    {
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        // append() leaves an unposted row in insert state.
        list.table.append();
        const QString path = target(QStringLiteral("pending.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        // Still rows 3 to 7: the five stored bills, and this column has no footer.
        QCOMPARE(SheetRecords::read(readAll(path)).lastRow(), 7);
    }

    void nothingToWrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("name");
        QTest::newRow("closed table") << reportQuery() << false << "closed.xls";
        QTest::newRow("empty table") << "SELECT * FROM report_bills WHERE 0" << true << "empty.xls";
        QTest::newRow("blank name") << reportQuery() << true << "  ";
    }
    void nothingToWrite()
    {
        QFETCH(QString, sql);
        QFETCH(bool, open);
        QFETCH(QString, name);
        ShownList list(database.db(), sql, {column(QStringLiteral("单号"))});
        // Closing after construction gives a dataset that was opened and then closed.
        if (!open)
            list.table.close();
        MessageScript messages;
        // A blank name stays as it is instead of becoming a path into the folder, so the exporter
        // sees only spaces.
        const QString path = name.trimmed().isEmpty() ? name : target(name);
        // Each case returns quietly: no message, no file, nothing opened.
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::NothingToWrite);
        QCOMPARE(messages.texts, QStringList());
        QVERIFY(name.trimmed().isEmpty() || !QFile::exists(path));
        QCOMPARE(opened, QStringList());
    }

    void overwrite_data()
    {
        QTest::addColumn<int>("answer");
        // MsgNone as the scripted answer is expected to leave the file alone.
        QTest::newRow("否 keeps the file") << int(MsgNone);
        QTest::newRow("是 replaces it") << int(MsgYes);
    }
    void overwrite()
    {
        QFETCH(int, answer);
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        const QString path = target(QStringLiteral("existing.xls"));
        QVERIFY(writeFile(path, "old contents"));
        // Scripts the answer to the overwrite question.
        MessageScript messages({answer});
        const ExportResult result = exporter(list.grid, path)->ExportToFile();
        QCOMPARE(messages.titles, QStringList{QStringLiteral("提示")});
        // The question names the full path.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("已存在文件（") + path + QStringLiteral("），是否覆盖？")});
        if (answer == MsgYes) {
            QCOMPARE(result, ExportResult::Written);
            // The old bytes are replaced by the five bills in rows 3 to 7.
            QCOMPARE(SheetRecords::readFile(path).lastRow(), 7);
            QCOMPARE(opened, QStringList{path});
        } else {
            QCOMPARE(result, ExportResult::Declined);
            QCOMPARE(readAll(path), QByteArray("old contents"));
            QCOMPARE(opened, QStringList());
        }
    }

    // Each failure is named with the file; nothing is left under the name
    // (an existing file stays as it was) and nothing is opened.
    void fileProblems_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("existing"); // "dir", "readonly" or none
        QTest::addColumn<QString>("reason");
        QTest::newRow("path is a folder") << "a folder.xls" << "dir" << "这是一个文件夹";
        QTest::newRow("read-only file") << "readonly.xls" << "readonly" << "只读";
        QTest::newRow("folder missing") << "no such folder/x.xls" << "" << "不存在";
        // An absolute path is used as given, in a system folder where files cannot be created.
        QTest::newRow("folder not writable") << "/proc/tenvora-export.xls" << "" << "无法创建文件";
    }
    void fileProblems()
    {
        QFETCH(QString, path);
        QFETCH(QString, existing);
        QFETCH(QString, reason);
        // Relative names go into the test folder.
        const QString file = path.startsWith(QLatin1Char('/')) ? path : target(path);
        if (existing == QLatin1String("dir"))
            QVERIFY(QDir().mkpath(file));
        if (existing == QLatin1String("readonly")) {
            QVERIFY(writeFile(file, "kept"));
            // Leaves the planted file readable only.
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        }
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        // Answers yes to any overwrite question, so the failure comes from the file system, not
        // from a refusal.
        MessageScript messages({MsgYes}); // overwrite: yes
        QCOMPARE(exporter(list.grid, file)->ExportToFile(), ExportResult::Failed);
        QVERIFY(!messages.texts.isEmpty());
        const QString told = messages.texts.last();
        // The last message must name both the file and the cause.
        QVERIFY2(told.contains(file) && told.contains(reason), qPrintable(told));
        QCOMPARE(opened, QStringList());
        if (existing == QLatin1String("readonly"))
            QCOMPARE(readAll(file), QByteArray("kept"));
        else if (existing == QLatin1String("dir"))
            QVERIFY(QFileInfo(file).isDir());
        else
            QVERIFY(!QFileInfo::exists(file));
        // No temporary file is left beside it either.
        const QDir beside = QFileInfo(file).absoluteDir();
        // Matches names like x.xls.something, hidden ones included, in the target's folder.
        QCOMPARE(beside.entryList({QStringLiteral("*.xls.*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A disk that fills up, where the file goes or where a workbook is
    // built first, is named with the file and the cause in words: never
    // a file written short and told as written (a temporary folder that
    // fills while the rows go in would lose rows and still give a
    // workbook), nothing left under the name, nothing opened.
    void fullDisk_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows"); // 0: the report's five bills
        QTest::addColumn<QString>("fills"); // "target", "temporary" or "temporary on the way"
        QTest::newRow("xls, its last bytes at the end") << "满.xls" << 0 << "target";
        QTest::newRow("xls, a block on the way") << "满.xls" << 5000 << "target";
        QTest::newRow("xlsx") << "满.xlsx" << 0 << "target";
        QTest::newRow("xlsx, a block on the way") << "满.xlsx" << 5000 << "target";
        QTest::newRow("xlsx, the temporary folder full") << "满.xlsx" << 0 << "temporary";
        QTest::newRow("xlsx, the temporary folder full, many rows") << "满.xlsx" << 5000 << "temporary";
        QTest::newRow("xlsx, the temporary folder fills with the rows") << "满.xlsx" << 20000 << "temporary on the way";
    }
    void fullDisk()
    {
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(QString, fills);
        // Both temporary cases send the workbook's temporary build to the small disk while the
        // target stays in the test folder.
        const bool temporaryFolder = fills.startsWith(QLatin1String("temporary"));
        // Only the case that fills on the way starts with free space and lets the rows fill it.
        const bool fullAtOnce = fills != QLatin1String("temporary on the way");
        SmallDisk disk(fullAtOnce ? SmallDisk::Kind::Full : SmallDisk::Kind::Empty);
        // Without a mountable small disk the test is skipped with SmallDisk's reason.
        if (!disk.isMounted())
            QSKIP(SmallDisk::notAllowed);
        const QString file = temporaryFolder ? target(name) : disk.filePath(name);
        // Each generated address is 'A', a 40-digit zero-padded number and 室, 42 characters, so
        // 5000 or 20000 rows take room while being written.
        const QString manyRows = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ")
                                 + QString::number(rows)
                                 + QStringLiteral(") SELECT i AS 单号, 'A' || printf('%040d', i) || '室' AS 住址 FROM n");
        ShownList list(database.db(), rows > 0 ? manyRows : reportQuery(),
                       {column(QStringLiteral("单号")), column(QStringLiteral("住址"))});
        // Kept to restore the environment after the export; a null value means TMPDIR was unset
        // and is unset again.
        const QByteArray temporary = qgetenv("TMPDIR");
        if (temporaryFolder)
            qputenv("TMPDIR", QFile::encodeName(disk.path()));
        MessageScript messages;
        const ExportResult result = exporter(list.grid, file)->ExportToFile();
        // Restored before any check, so a failing compare still leaves the environment as found.
        if (temporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporary);
        QCOMPARE(result, ExportResult::Failed);
        // Exactly one message: the failure, with no second report.
        QCOMPARE(messages.texts.size(), 1);
        const QString told = messages.texts.first();
        QVERIFY2(told.contains(file) && told.contains(QStringLiteral("磁盘已满")), qPrintable(told));
        if (temporaryFolder)
            QVERIFY2(told.contains(QStringLiteral("临时文件夹“") + disk.path()), qPrintable(told));
        QCOMPARE(opened, QStringList());
        QVERIFY(!QFileInfo::exists(file));
        // A full disk keeps only its filler; the disk that started empty must be empty again, so
        // no temporary work remains.
        QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 fullAtOnce ? QStringList{QStringLiteral("filler")} : QStringList());
    }

    // A sheet the ".xls" form cannot hold is refused before anything is
    // asked or written; ".xlsx" takes it.
    void tooLargeForXls_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("told");
        // 65,532 records + header 2 + title 1 + footer 1 = 65,536 rows: fits.
        // One more does not.
        const QString rows = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) SELECT i AS 单号 FROM n");
        // 65533 + 2 + 1 + 1 = 65537 rows, one over 65536, so the message gives both counts.
        QTest::newRow("65,533 records") << rows.arg(65533) << "列表共 65533 条记录，连同表头和合计共 65537 行";
        // The second record's text is 4108 characters; it lies in row 5 counting from 1, after two
        // header rows, one title row and the first record.
        QTest::newRow("text over 4,107 characters")
            << QStringLiteral("SELECT 1 AS 单号 UNION ALL SELECT '%1'").arg(QString(4108, QChar(0x4E2D)))
            << "第 5 行第 1 列（单号）的文字超出 .xls 文件一个单元格最多 4107 个字的限制";
    }
    void tooLargeForXls()
    {
        QFETCH(QString, sql);
        QFETCH(QString, told);
        // The count footer adds the row that the 65537 total includes.
        GridColumn counted = withFooter(column(QStringLiteral("单号")), GridFooter::Kind::Count);
        ShownList list(database.db(), sql, {counted});
        const QString path = target(QStringLiteral("large.xls"));
        // The file exists and a yes is scripted, yet the single message is the refusal: no
        // overwrite question comes first.
        QVERIFY(writeFile(path, "old"));
        {
            MessageScript messages({MsgYes});
            QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Refused);
            QCOMPARE(messages.texts.size(), 1);
            // The message also points to .xlsx.
            QVERIFY2(messages.texts.first().contains(told) && messages.texts.first().contains(QLatin1String(".xlsx")),
                     qPrintable(messages.texts.first()));
            QCOMPARE(readAll(path), QByteArray("old"));
            QCOMPARE(opened, QStringList());
        }
        const QString xlsx = target(QStringLiteral("large.xlsx"));
        QFile::remove(xlsx);
        MessageScript none;
        QCOMPARE(exporter(list.grid, xlsx)->ExportToFile(), ExportResult::Written);
        QCOMPARE(none.texts, QStringList());
        // An .xlsx is a zip archive, which begins with PK.
        QVERIFY(readAll(xlsx).startsWith("PK"));
    }

    // The largest sheet the ".xls" form holds: 65,536 rows, the last one
    // a text of 4,107 characters, whose record is as long as a record may
    // be. xlrd reads it whole (it reads an older form's file as one of at
    // most 16,384 rows).
    void largestXlsSheet()
    {
        // 65532 numbered records plus a text of 4106 CJK characters and an x, 4107 units; with two
        // header rows, one title row and no footer that is 65536 rows, 0 to 65535.
        const QString rows = QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 65532)"
            " SELECT i AS 单号 FROM n UNION ALL SELECT '%1'").arg(QString(4106, QChar(0x4E2D)) + QLatin1Char('x'));
        ShownList list(database.db(), rows, {column(QStringLiteral("单号"))});
        const QString path = target(QStringLiteral("full.xls"));
        MessageScript messages;
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        QCOMPARE(messages.texts, QStringList());
        const SheetRecords sheet = SheetRecords::readFile(path);
        QVERIFY(sheet.complete);
        QCOMPARE(sheet.lastRow(), 65535);
        // Row 65534 holds the last numbered record, 65532 + 2.
        QCOMPARE(sheet.at(65534, 0).text, QStringLiteral("65532"));
        QCOMPARE(sheet.at(65535, 0).textLength, 4107);
        // 9 + 2 × 4107 = 8223 bytes.
        QCOMPARE(sheet.at(65535, 0).recordLength, 8223);

        const QString python = pythonWithXlrd();
        if (python.isEmpty())
            QFAIL("python3-xlrd is not installed: scripts/install-deps.sh installs it");
        const QString script = QStringLiteral(
            "import sys, xlrd\n"
            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
            "print(s.nrows, s.cell_value(3, 0), s.cell_value(16386, 0), s.cell_value(65534, 0), len(s.cell_value(65535, 0)))\n");
        // xlrd must see all 65536 rows; row r holds record r − 2, so row 16386 holding 16384 shows
        // it read beyond 16,384 rows.
        QCOMPARE(pythonPrints(python, script, {path}).trimmed(), QStringLiteral("65536 1 16384 65532 4107"));
    }

    void progressWindow()
    {
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        auto e = exporter(list.grid, target(QStringLiteral("progress.xls")));
        QSize size;
        QString note;
        QRect gauge;
        int maximum = 0;
        bool shown = false;
        // Runs while the export paints its window.
        QTimer::singleShot(0, [&] {
            // progressWindow() is null when no window is showing, and the checks then fail on the
            // defaults.
            if (ExportProgressWindow *window = e->progressWindow()) {
                shown = window->isVisible();
                size = window->size();
                note = window->note()->text();
                gauge = QRect(window->gauge()->mapTo(window, QPoint()), window->gauge()->size());
                // The gauge's maximum is the record count, 5 here.
                maximum = window->gauge()->maximum();
            }
        });
        // The last the window shows: busy while the file is put together.
        QString lastNote;
        bool lastBusy = false;
        QTimer watch;
        // Interval 0 fires on every pass of the event loop the export allows, so the values kept
        // are those of the last pass.
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            if (ExportProgressWindow *window = e->progressWindow()) {
                lastNote = window->note()->text();
                lastBusy = window->gauge()->busy();
            }
        });
        watch.start();
        QCOMPARE(e->ExportToFile(), ExportResult::Written);
        watch.stop();
        QCOMPARE(lastNote, QStringLiteral("正在写入文件，请稍候......"));
        QVERIFY(lastBusy);
        QVERIFY(shown);
        QCOMPARE(size, QSize(300, 100));
        QCOMPARE(note, QStringLiteral("正在导出数据，请稍候......"));
        QCOMPARE(gauge, QRect(20, 50, 260, 13));
        QCOMPARE(maximum, 5);
        // The window is gone once the export returns.
        QVERIFY(!e->progressWindow());
    }

    // Events let through by the progress window may reopen or close the
    // table: the export stops and says so instead of writing what it
    // finds then.
    void tableChangedOnTheWay_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("closed") << false;
        QTest::newRow("reopened") << true;
    }
    void tableChangedOnTheWay()
    {
        QFETCH(bool, reopen);
        ShownList list(database.db(), reportQuery(), {column(QStringLiteral("单号"))});
        const QString path = target(QStringLiteral("changed.xls"));
        MessageScript messages;
        // Runs at the first events the export lets through, after it has started on the rows.
        QTimer::singleShot(0, [&] {
            list.table.close();
            // Reopening counts as a change too, even though the same rows come back.
            if (reopen)
                list.table.open();
        });
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Failed);
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(path) && messages.texts.first().contains(QStringLiteral("列表已改变")),
                 qPrintable(messages.texts.first()));
        // No partial file is left under the name.
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(opened, QStringList());
    }

    // During a long export the gauge moves and the system's events are
    // seen to, but not for every record: at most every 50 ms, and at the end.
    void gaugeMovesAtIntervals()
    {
        // A window for 100 records.
        ExportProgressWindow window(100);
        window.start();
        QVERIFY(window.isVisible());
        QCOMPARE(window.gauge()->text(), QStringLiteral("0%"));
        bool eventsSeen = false;
        QTimer::singleShot(0, [&] { eventsSeen = true; });
        // An advance within 50 ms of start neither moves the gauge nor lets events through.
        window.advance(10);
        QCOMPARE(window.gauge()->value(), 0);
        QVERIFY(!eventsSeen);
        // After more than 50 ms the next advance updates the gauge and processes events, so the
        // queued timer has run.
        QTest::qSleep(60);
        window.advance(20);
        QCOMPARE(window.gauge()->value(), 20);
        QCOMPARE(window.gauge()->text(), QStringLiteral("20%"));
        QVERIFY(eventsSeen);
        // Blue on white in a window framed in black.
        const QImage gauge = window.gauge()->grab().toImage();
        // Column 4 lies in the filled 20%, column 250 in the empty part.
        QCOMPARE(QColor(gauge.pixel(4, 6)), QColor(Qt::blue));
        QCOMPARE(QColor(gauge.pixel(250, 6)), QColor(Qt::white));
        const QImage whole = window.grab().toImage();
        // Both corners belong to the black frame; the middle does not.
        QCOMPARE(QColor(whole.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(whole.pixel(299, 99)), QColor(Qt::black));
        QVERIFY(QColor(whole.pixel(150, 30)) != QColor(Qt::black));
        saveScreenshot(window, QStringLiteral("export-progress.png"));
        // Where the figure stands on the blue it is white, beside it black:
        // never black on blue.
        QTest::qSleep(60);
        window.advance(47);
        const QImage half = window.gauge()->grab().toImage();
        int whiteOnBlue = 0, blackOnWhite = 0;
        for (int x = 1; x < half.width() - 1; ++x) {
            for (int y = 1; y < half.height() - 1; ++y) {
                const QColor pixel(half.pixel(x, y));
                // The gauge has a one-pixel border and 47% of the inner width is filled, e.g. for
                // 260 pixels x below 1 + 258 × 47 / 100 = 122.
                const bool onBlue = x < 1 + (half.width() - 2) * 47 / 100;
                // A pixel with HSV value below 60 counts as dark.
                QVERIFY2(!(onBlue && pixel.value() < 60), qPrintable(QStringLiteral("dark at %1,%2").arg(x).arg(y)));
                whiteOnBlue += onBlue && pixel == QColor(Qt::white);
                blackOnWhite += !onBlue && pixel == QColor(Qt::black);
            }
        }
        QVERIFY(whiteOnBlue > 0);
        QVERIFY(blackOnWhite > 0);
        saveScreenshot(window, QStringLiteral("export-progress-half.png"));
        // 100 of 100 fills the gauge.
        window.advance(100);
        QCOMPARE(window.gauge()->value(), 100);
        // Putting the file together tells no progress: busy, not 100%.
        window.finishing();
        // finishing() switches to the busy state and the writing note, the last state
        // progressWindow saw.
        QVERIFY(window.gauge()->busy());
        QCOMPARE(window.note()->text(), QStringLiteral("正在写入文件，请稍候......"));
        saveScreenshot(window, QStringLiteral("export-progress-finishing.png"));
    }

    // Another reader takes the file: xlrd, with its own idea of the format.
    void xlrdReadsTheFile()
    {
        // Fails rather than skips when no interpreter with xlrd is found.
        const QString python = pythonWithXlrd();
        if (python.isEmpty())
            QFAIL("python3-xlrd is not installed: scripts/install-deps.sh installs it");
        ShownList list(database.db(), reportQuery(), reportColumns());
        const QString path = target(QStringLiteral("xlrd.xls"));
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        const QString script = QStringLiteral(
            "import sys, xlrd\n"
            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
            "print(s.nrows, s.cell_value(1, 0), s.cell_value(5, 2), s.cell_value(3, 0), s.cell_value(8, 2),"
            " s.cell_value(8, 23), s.cell_type(5, 21), s.cell_value(2, 1))\n");
        // 9 rows; xlrd reads numbers as floats, hence 121.0, 5.0 and 5615.0.
        QCOMPARE(pythonPrints(python, script, {path}).trimmed(),
                 QStringLiteral("9 制表人： 欧阳锋 121.0 5.0 5615.0 1 住址")); // 1: an (empty) text cell
    }

    void xlsxHoldsTheSameCells()
    {
        ShownList list(database.db(), reportQuery(), reportColumns());
        const QString path = target(QStringLiteral("租金报表.xlsx"));
        MessageScript messages;
        QCOMPARE(exporter(list.grid, path)->ExportToFile(), ExportResult::Written);
        QCOMPARE(opened, QStringList{path});
        // The sheet XML is joined with the shared strings when present, so a text is found
        // wherever it is stored; True only if every argument occurs.
        const QString script = QStringLiteral(
            "import sys, zipfile\n"
            "z = zipfile.ZipFile(sys.argv[1])\n"
            "xml = z.read('xl/worksheets/sheet1.xml').decode('utf-8')\n"
            "if 'xl/sharedStrings.xml' in z.namelist(): xml += z.read('xl/sharedStrings.xml').decode('utf-8')\n"
            "print(all(t in xml for t in sys.argv[2:]))\n");
        // A4 is row 3, column 0, the first bill; C9 is row 8, column 2, the footer's count of 5.
        QCOMPARE(pythonPrints(QStringLiteral("python3"), script,
                           {path, QStringLiteral("制表人："), QStringLiteral("欧阳锋"), QStringLiteral("单据数量:"),
                            QStringLiteral("r=\"A4\""), QStringLiteral("<v>121</v>"), QStringLiteral("<v>5615</v>"),
                            QStringLiteral("r=\"C9\""), QStringLiteral("<v>5</v>")})
                     .trimmed(),
                 QStringLiteral("True"));
    }
};

// QTEST_MAIN creates the application the widgets need and runs each private slot in declaration
// order.
QTEST_MAIN(TstSpreadsheetExport)
#include "tst_spreadsheet_export.moc"
