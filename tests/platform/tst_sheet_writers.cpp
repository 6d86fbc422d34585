/*
 * Tests the two sheet writers, BIFF for ".xls" and XLSX, through the shared SheetWriter interface.
 * Failure and limit tests write into an in-memory QBuffer and check only what finish(), failed()
 * and errorString() report. The round-trip tests write real files and read them back with Python:
 * xlrd for ".xls", and the zip and XML modules for the XLSX cell text.
 */
#include "platform/sheet/biff_writer.h"
#include "platform/sheet/xlsx_writer.h"
#include "python_script.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Any format other than "xlsx" gets a BiffWriter, so "xls" selects BIFF.
std::unique_ptr<SheetWriter> makeWriter(const QString &format, QIODevice &device)
{
    if (format == QLatin1String("xlsx"))
        return std::make_unique<XlsxWriter>(device);
    return std::make_unique<BiffWriter>(device);
}

} // namespace

// A writer never reports a sheet as written when part of it is missing or
// cut short: each of these ends in failure, with a reason.
class TstSheetWriters : public QObject {
    Q_OBJECT
private slots:
    void failures_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("failure");
        // Two formats times three failures give six rows, each named like "xls: text too long".
        for (const char *format : {"xls", "xlsx"}) {
            for (const char *failure : {"device refuses", "row beyond the format", "text too long"})
                QTest::addRow("%s: %s", format, failure) << QString::fromLatin1(format) << QString::fromLatin1(failure);
        }
    }
    void failures()
    {
        QFETCH(QString, format);
        QFETCH(QString, failure);
        QBuffer device;
        // A QBuffer opened ReadOnly refuses every write, so the "device refuses" case fails at the
        // device and not in the writer's own checks.
        QVERIFY(device.open(failure == QLatin1String("device refuses") ? QIODevice::ReadOnly : QIODevice::WriteOnly));
        std::unique_ptr<SheetWriter> writer = makeWriter(format, device);
        writer->writeLabel(0, 0, QStringLiteral("租金报表"));
        writer->writeNumber(1, 0, 5.0);
        if (failure == QLatin1String("row beyond the format")) {
            // Short text fits, so this case can only fail because of the row, or the column for
            // xls.
            QVERIFY(writer->textFits(QStringLiteral("x")));
            // Rows count from zero, so maxRows() is one past the last row; limitsThemselvesFit
            // writes maxRows() - 1 and must succeed.
            writer->writeNumber(writer->maxRows(), 0, 1.0);
            if (format == QLatin1String("xls"))
                writer->writeNumber(0, BiffWriter::columnLimit, 1.0);
        } else if (failure == QLatin1String("text too long")) {
            // One character past the limit, in the unit the format counts.
            const QString tooLong = format == QLatin1String("xlsx") ? QString(XlsxWriter::textCharacterLimit + 1, QLatin1Char('a'))
                                                                    : QString(BiffWriter::textUnitLimit + 1, QChar(0x4E2D));
            QVERIFY(!writer->textFits(tooLong));
            writer->writeLabel(2, 0, tooLong);
        }
        // This write comes after the failure; the writer must still report failure at finish and
        // not recover.
        writer->writeLabel(3, 0, QStringLiteral("after"));
        QVERIFY(!writer->finish());
        QVERIFY(writer->failed());
        QVERIFY(!writer->errorString().isEmpty());
    }

    // The last row and the longest text a format holds are written.
    void limitsThemselvesFit_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }
    void limitsThemselvesFit()
    {
        QFETCH(QString, format);
        QBuffer device;
        QVERIFY(device.open(QIODevice::WriteOnly));
        std::unique_ptr<SheetWriter> writer = makeWriter(format, device);
        // For xls, textUnitLimit - 1 of one character plus one 'x' is meant to land exactly on the
        // limit; the "text too long" case uses textUnitLimit + 1 of the same character.
        const QString longest = format == QLatin1String("xlsx") ? QString(XlsxWriter::textCharacterLimit, QChar(0x4E2D))
                                                                : QString(BiffWriter::textUnitLimit - 1, QChar(0x4E2D)) + 'x';
        QVERIFY(writer->textFits(longest));
        writer->writeLabel(0, 0, longest);
        writer->writeNumber(writer->maxRows() - 1, 0, 1.0);
        QVERIFY2(writer->finish(), qPrintable(writer->errorString()));
        QVERIFY(device.size() > 0);
    }

    // xlrd reads an ".xls" whole at every size the writer allows: it
    // takes a file of an older form than BIFF8 for one of 16,384 rows.
    void xlrdReadsXlsWhole_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("100 rows") << 100 << 3;
        // One row more than 16,384, the size named in the comment above.
        QTest::newRow("16,385 rows") << 16385 << 3;
        // The last cell is then written at row rowLimit - 1 and column columnLimit - 1.
        QTest::newRow("the largest sheet") << BiffWriter::rowLimit << BiffWriter::columnLimit;
    }
    void xlrdReadsXlsWhole()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        const QString python = pythonWithXlrd();
        // A missing xlrd fails the test rather than skipping it.
        if (python.isEmpty())
            QFAIL("python3-xlrd is not installed: scripts/install-deps.sh installs it");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("rows.xls"));
        {
            // The file lives in an inner block so it is closed before the script opens it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            BiffWriter writer(file);
            // The second character lies beyond 16 bits and is stored as a surrogate pair; the
            // script compares it as one code point.
            writer.writeLabel(0, 0, QStringLiteral("王𠀀"));
            for (int row = 1; row < rows; ++row)
                writer.writeNumber(row, 0, row);
            writer.writeLabel(rows - 1, columns - 1, QString(BiffWriter::textUnitLimit, QChar(0x4E2D)));
            QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
        }
        const QString script = QStringLiteral(
            "import sys, xlrd\n"
            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
            "last = s.cell_value(s.nrows - 1, s.ncols - 1)\n"
            "print(s.nrows, s.ncols, s.cell_value(0, 0) == '\\u738b\\U00020000', s.cell_value(s.nrows - 2, 0),"
            " len(last), set(last) == {'\\u4e2d'})\n");
        // For 100 rows and 3 columns the expected line is "100 3 True 98.0 <limit> True": row 98
        // holds the number 98, which xlrd returns as a float.
        QCOMPARE(pythonPrints(python, script, {path}).trimmed(),
                 QStringLiteral("%1 %2 True %3.0 %4 True").arg(rows).arg(columns).arg(rows - 2).arg(BiffWriter::textUnitLimit));
    }

    // A text reads back from the ".xlsx" file exactly as it was written,
    // also where it holds what the format reads as an escaped character
    // ("_xHHHH_"). Read the way readers read it: every "_xHHHH_" of the
    // cell's text is the character HHHH.
    void xlsxTextsReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("an escaped underscore, typed") << "_x005F_";
        QTest::newRow("an escaped letter, typed") << "a_x0041_b";
        // The pattern accepts hex digits in either case but only a lower-case "x", so "_X0041_"
        // must read back literally.
        QTest::newRow("upper case hex and X") << "_x00E9_ _X0041_";
        QTest::newRow("two in a row") << "_x0041__x0042_";
        // Fewer than four hex digits, or a missing underscore, do not make an escape, so these
        // must stay as typed.
        QTest::newRow("too short to be one") << "_x12_ _x123 x0041_";
        QTest::newRow("before a control character") << QStringLiteral("_x1234") + QChar(0x02);
        QTest::newRow("control characters") << QStringLiteral("A") + QChar(0x01) + QStringLiteral("B\tC\nD\rE");
        QTest::newRow("plain text") << "租金 50% O'Brien <&>";
    }
    void xlsxTextsReadBackAsWritten()
    {
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("texts.xlsx"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            XlsxWriter writer(file);
            QVERIFY(writer.textFits(text));
            writer.writeLabel(0, 0, text);
            QVERIFY2(writer.finish(), qPrintable(writer.errorString()));
        }
        const QString script = QStringLiteral(
            "import re, sys, zipfile\n"
            "import xml.etree.ElementTree as tree\n"
            "sheet = tree.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml'))\n"
            "ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'\n"
            "cell = ''.join(t.text or '' for t in sheet.iter(ns + 't'))\n"
            "read = re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), cell)\n"
            "sys.stdout.buffer.write(read.encode('utf-8'))\n");
        // The script writes raw UTF-8 with no newline, so the result is compared untrimmed; plain
        // python3 is enough because only standard modules are used.
        QCOMPARE(pythonPrints(QStringLiteral("python3"), script, {path}), text);
    }
};

// GUILESS: the writers need a core application only, with no widgets.
QTEST_GUILESS_MAIN(TstSheetWriters)
#include "tst_sheet_writers.moc"
