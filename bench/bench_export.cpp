// Times the spreadsheet export of a list of 65,532 records in 28 columns
// (the report's shape: a zero-padded number, texts, dates and amounts;
// with the header block, the title row and the footer row that is the
// 65,536 rows an ".xls" sheet holds at most),
// beside a plain loop that fwrite()s the same records, built beforehand, to
// a file: what the exporter adds to the bare writing shows as the ratio.
//   QT_QPA_PLATFORM=offscreen bench_export
// Each figure is the median of repeated runs after one warm-up run.

#include "bench_support.h"
#include "lists/dbgrid_eh_to_excel.h"
#include "lists/file_opener.h"
#include "platform/dataset/dataset.h"
#include "platform/db/connection.h"
#include "platform/grid/data_grid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>

namespace {

constexpr int records = 65532;
constexpr int runs = 7;

const char *const texts[] = {"住址", "租户姓名", "备注"};
const char *const dates[] = {"租金日期", "至租金日期", "添加日期"};

// 单号, three texts, three dates and 21 amounts: 28 columns.
QString createTable()
{
    QString columns = QStringLiteral("单号 INTEGER");
    QString values = QStringLiteral("i");
    for (const char *text : texts) {
        columns += QStringLiteral(", %1 TEXT").arg(QString::fromUtf8(text));
        values += QStringLiteral(", '%1' || i").arg(QString::fromUtf8(text) + QStringLiteral("甲乙丙"));
    }
    for (const char *date : dates) {
        columns += QStringLiteral(", %1 DATETIME").arg(QString::fromUtf8(date));
        values += QStringLiteral(", date('2011-01-01', '+' || (i % 3000) || ' days')");
    }
    for (int amount = 0; amount < 21; ++amount) {
        columns += QStringLiteral(", 金额%1 REAL").arg(amount);
        values += QStringLiteral(", i * 0.25 + %1").arg(amount);
    }
    return QStringLiteral("CREATE TABLE bills (%1);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
                          " INSERT INTO bills SELECT %3 FROM n;")
        .arg(columns)
        .arg(records)
        .arg(values);
}

std::vector<GridColumn> gridColumns(const Dataset &table)
{
    std::vector<GridColumn> columns;
    for (const QString &field : table.fieldNames()) {
        GridColumn c;
        c.field = field;
        c.footer.kind = field.startsWith(QStringLiteral("金额")) ? GridFooter::Kind::Sum : GridFooter::Kind::None;
        columns.push_back(c);
    }
    columns[0].displayFormat = QStringLiteral("000000");
    columns[0].footer = {GridFooter::Kind::Text, QStringLiteral("汇总"), Qt::AlignLeft};
    columns[1].footer.kind = GridFooter::Kind::Count;
    return columns;
}

// The file's records, each as its own block of bytes.
std::vector<QByteArray> splitRecords(const QByteArray &file)
{
    std::vector<QByteArray> split;
    for (qsizetype at = 0; at + 4 <= file.size();) {
        const qsizetype length = 4 + qFromLittleEndian<quint16>(file.constData() + at + 2);
        split.push_back(file.mid(at, length));
        at += length;
    }
    return split;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    Connection db(folder.filePath(QStringLiteral("bench.dx")), "bench", Connection::OpenMode::CreateIfMissing);
    db.execute(createTable());

    QueryDataset table(QStringLiteral("bills"));
    table.setConnection(&db);
    table.setCommandText(QStringLiteral("SELECT * FROM bills ORDER BY 单号"));
    table.open();
    DataGrid grid;
    grid.setColumns(gridColumns(table));
    grid.setDataset(&table);
    setFileOpener([](const QString &) {});

    const QString path = folder.filePath(QStringLiteral("list.xls"));
    const auto exportList = [&] {
        QFile::remove(path); // no overwrite question
        TDBGridEhToExcel exporter;
        exporter.DBGridEh = &grid;
        exporter.FileName = path;
        require(exporter.ExportToFile() == ExportResult::Written, QStringLiteral("the export to .xls failed"));
    };
    exportList();
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        qFatal("no file written");
    const std::vector<QByteArray> prebuilt = splitRecords(written.readAll());

    const QByteArray plainPath = QFile::encodeName(folder.filePath(QStringLiteral("plain.xls")));
    const auto writeRecords = [&] {
        FILE *out = std::fopen(plainPath.constData(), "wb");
        if (!out)
            qFatal("cannot write the baseline file");
        for (const QByteArray &record : prebuilt)
            std::fwrite(record.constData(), 1, size_t(record.size()), out);
        std::fclose(out);
    };

    std::printf("%d records x %zu columns, %zu records in the file (%lld bytes)\n", records,
                grid.columns().size(), prebuilt.size(), qlonglong(written.size()));
    printTimings("export to .xls, progress window shown, beside fwrite of the same records",
                 compare(runs, exportList, writeRecords));

    const QString xlsxPath = folder.filePath(QStringLiteral("list.xlsx"));
    const Timings xlsx = measure(3, [&] {
        QFile::remove(xlsxPath);
        TDBGridEhToExcel exporter;
        exporter.DBGridEh = &grid;
        exporter.FileName = xlsxPath;
        require(exporter.ExportToFile() == ExportResult::Written, QStringLiteral("the export to .xlsx failed"));
    });
    printTimings("export to .xlsx (libxlsxwriter)", xlsx);
    return benchStatus();
}
