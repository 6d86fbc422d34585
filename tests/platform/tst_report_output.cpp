/*
 * Checks a report engine's output end to end: PDF export, printing, the fallback when no printer
 * is found, a print check that can refuse, long texts in small boxes, and messages for exports
 * that fail. PDFs are read back with the poppler tools pdftotext and pdfinfo through QProcess, and
 * tests that need them skip when they are not on PATH. initTestCase fills a bills table once, and
 * engine() links it as DB1 to each template built here. The printer source and no-printer fallback
 * are static engine hooks, so cleanup resets them after every test and fails if a dialog handler
 * set up by a test was never used.
 */
#include "platform/report/report_engine.h"
#include "modal_driver.h"
#include "pdf_words.h"
#include "report_builders.h"
#include "small_disk.h"

#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using report::Band;
using report::ReportObject;

namespace {

// What a poppler tool prints about a file; a null string when the tool is
// not installed.
QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    // A missing tool gives a null string, while a failing run gives a non-null marker, so callers
    // can tell the two cases apart.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QString();
    QProcess process;
    process.start(program, arguments);
    // A timeout or a nonzero exit returns "<tool failed: stderr>", so a search of the output fails
    // and the failure message shows the cause.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// With "-" as the output name, pdftotext writes to stdout, and -enc UTF-8 matches the fromUtf8
// decoding in popplerOutput.
QString pdfText(const QString &path)
{
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                       QStringLiteral("-")});
}

// Each page's size in millimetres, as the PDF gives it.
QList<QSizeF> pdfPageSizes(const QString &path)
{
    // Without -f and -l, pdfinfo reports only one page size; with the range 1 to 999 it prints a
    // "Page N size:" line for each page.
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                   QStringLiteral("-l"), QStringLiteral("999"), path});
    QList<QSizeF> sizes;
    // MultilineOption lets ^ match at every output line. Points become millimetres at 25.4/72, so
    // 595.28 pt gives 210 mm. A null output from a missing tool yields an empty list.
    const QRegularExpression line(QStringLiteral("^Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch &m : line.globalMatch(info))
        sizes << QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
    return sizes;
}

// Hides build::text for unqualified calls in this file: the same box, plus a frame set to {true,
// true, true, true, 0.3}. Calls written as build::text stay unframed.
ReportObject text(const QString &name, const QRectF &rect, const QString &content, const QString &format = QString())
{
    ReportObject o = build::text(name, rect, content, format);
    o.frame = {true, true, true, true, 0.3};
    return o;
}

// A receipt of a bill: captions, amounts and a total, framed, 90 mm high.
report::ReportTemplate receipt(bool grows = false)
{
    ReportObject title = build::text(QStringLiteral("Title"), QRectF(0, 0, 190, 12), QStringLiteral("收款收据"));
    title.fontSize = 18;
    title.bold = true;
    title.alignment = Qt::AlignCenter;
    // A second font family, so the read-back also covers a text drawn outside the default font.
    ReportObject foreign = text(QStringLiteral("Foreign"), QRectF(0, 62, 190, 8), QStringLiteral("金额合计（DejaVu）"));
    foreign.fontFamily = QStringLiteral("DejaVu Sans");
    // Bill 2 has NULL here and bills 3 and 4 have an empty remark, so the placeholder must cope
    // with both.
    ReportObject remark = text(QStringLiteral("Remark"), QRectF(0, 70, 190, 14),
                               QStringLiteral("备注：[DB1.\"备注\"]"));
    remark.fit = report::TextFit::Wrap;
    remark.alignment = Qt::AlignLeft | Qt::AlignTop;
    // Offsets are millimetres inside a 190 mm band: rows step by 8 down to 62, the remark spans 70
    // to 84 and the cut line lies at 88, all within the band's 90.
    std::vector<ReportObject> objects{
        title,
        build::text(QStringLiteral("Address"), QRectF(0, 14, 120, 8), QStringLiteral("住址：[DB1.\"住址\"]")),
        build::text(QStringLiteral("Day"), QRectF(120, 14, 70, 8), QStringLiteral("[DB1.\"租金日期\"]"),
                    QStringLiteral("yyyy年MM月dd日")),
        text(QStringLiteral("C1"), QRectF(0, 22, 95, 8), QStringLiteral("项目")),
        text(QStringLiteral("C2"), QRectF(95, 22, 95, 8), QStringLiteral("金额")),
        text(QStringLiteral("C3"), QRectF(0, 30, 95, 8), QStringLiteral("水费")),
        text(QStringLiteral("W"), QRectF(95, 30, 95, 8), QStringLiteral("[DB1.\"水费金额\"]"), QStringLiteral("#,##0.00")),
        text(QStringLiteral("C4"), QRectF(0, 38, 95, 8), QStringLiteral("电费")),
        text(QStringLiteral("E"), QRectF(95, 38, 95, 8), QStringLiteral("[DB1.\"电费金额\"]"), QStringLiteral("#,##0.00")),
        text(QStringLiteral("C5"), QRectF(0, 46, 95, 8), QStringLiteral("合计")),
        text(QStringLiteral("T"), QRectF(95, 46, 95, 8), QStringLiteral("[DB1.\"合计金额\"]"), QStringLiteral("#,##0.00")),
        text(QStringLiteral("Words"), QRectF(0, 54, 190, 8), QStringLiteral("大写：[DB1.\"合计大写\"]")),
        foreign,
        remark,
        build::shape(ReportObject::Kind::Line, QStringLiteral("Cut"), QRectF(0, 88, 190, 0)),
    };
    // Counting from 0 in the list above, 6, 8 and 10 are W, E and T, the three amount cells.
    // Reordering the list would right-align other objects instead.
    objects[6].alignment = objects[8].alignment = objects[10].alignment = Qt::AlignRight | Qt::AlignVCenter;
    // A4 portrait: one 90 mm master band per DB1 row, then a 6 mm footer showing the page number
    // and page total.
    report::ReportPage page = build::page(
        QStringLiteral("Page1"), 210, 297,
        {build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), 90, objects, QStringLiteral("DB1")),
         build::band(Band::Kind::PageFooter, QStringLiteral("PageFooter1"), 6,
                     {build::text(QStringLiteral("Page"), QRectF(0, 0, 190, 6), QStringLiteral("第[PAGE#]页 共[TOTALPAGES#]页"))})});
    // bands[1] is the page footer built just above.
    page.bands[1].objects[0].alignment = Qt::AlignCenter;
    page.growsWithContent = grows;
    return build::single(page);
}

// A text over one row of L, framed, between two framed neighbours that a
// text drawn past its box would run into.
report::ReportTemplate betweenNeighbours(const QSizeF &box, report::TextFit fit, Qt::Alignment alignment,
                                         const QString &format)
{
    ReportObject target = text(QStringLiteral("Target"), QRectF(QPointF(10, 0), box), QStringLiteral("[L.\"v\"]"), format);
    target.fit = fit;
    target.alignment = alignment;
    target.fontSize = 10;
    return build::single(build::page(
        QStringLiteral("Page1"), 210, 297,
        {build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), box.height(),
                     {text(QStringLiteral("Left"), QRectF(0, 0, 10, box.height()), QStringLiteral("左")), target,
                      text(QStringLiteral("Right"), QRectF(10 + box.width(), 0, 10, box.height()), QStringLiteral("右"))},
                     QStringLiteral("L"))}));
}

// Appends whole copies until the text is long enough, then cuts it. A 19-character piece with
// characters = 60 takes four copies (76) and keeps 60.
QString repeated(const QString &piece, int characters)
{
    QString text;
    while (text.size() < characters)
        text += piece;
    return text.left(characters);
}

} // namespace

// Each test function builds its own engine, and exported files go into the temporary folder.
class TstReportOutput : public QObject {
    Q_OBJECT
    TestDatabase database;
    QTemporaryDir dir;
    // Created in initTestCase and reused by every engine() call, so engine() is usable only after
    // it.
    std::unique_ptr<QueryDataset> bills;

    // Returns an engine already prepared, so callers can read pageCount and prepared() or go
    // straight to export and print.
    std::unique_ptr<ReportEngine> engine(const report::ReportTemplate &layout)
    {
        auto e = std::make_unique<ReportEngine>();
        e->layout() = layout;
        e->setDataLink(QStringLiteral("DB1"), bills.get());
        e->prepare();
        return e;
    }

    static void requirePoppler()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("needs pdftotext and pdfinfo (poppler-utils)");
    }

    // Requires the same number of pages and each size within 0.5 mm, which absorbs rounding in
    // pdfinfo's point values and in the mm conversion.
    static void compareSizes(const QList<QSizeF> &pdf, const report::PreparedReport &prepared)
    {
        // prepared.pages is indexed with size_t below, so its size is cast to compare with the
        // QList's qsizetype.
        QCOMPARE(pdf.size(), qsizetype(prepared.pages.size()));
        for (qsizetype i = 0; i < pdf.size(); ++i) {
            const QSizeF want = prepared.pages[size_t(i)].size;
            QVERIFY2(qAbs(pdf[i].width() - want.width()) <= 0.5 && qAbs(pdf[i].height() - want.height()) <= 0.5,
                     qPrintable(QStringLiteral("page %1: %2 x %3 mm, prepared %4 x %5 mm")
                                    .arg(i + 1)
                                    .arg(pdf[i].width())
                                    .arg(pdf[i].height())
                                    .arg(want.width())
                                    .arg(want.height())));
        }
    }

private slots:
    void initTestCase()
    {
        // The amounts exercise formatting (12.5 to 12.50, 0.1 to 0.10, 1234.5 to 1,234.50). Bill
        // 2's date carries a time part, and the remarks cover text, NULL and empty.
        database.db().execute(QStringLiteral(
            "CREATE TABLE bills (IDS INTEGER, 住址 TEXT, 租金日期 DATETIME, 水费金额 REAL, 电费金额 REAL,"
            " 合计金额 REAL, 合计大写 TEXT, 备注 TEXT);"
            "INSERT INTO bills VALUES (1, 'A101', '2011-04-01', 12.5, 422, 1234.5, ' 壹 仟 贰 佰 叁 拾 肆 元 伍 角',"
            " '押一付三，水电按月结清，金额以收据为准。');"
            "INSERT INTO bills VALUES (2, 'B202', '2011-05-01 00:00:00', 33.3, 0.1, 800, ' 捌 佰 元 整', NULL);"
            "INSERT INTO bills VALUES (3, 'C303', '2011-06-01', 0, 0, 0, ' 零 元 整', '');"
            "INSERT INTO bills VALUES (4, 'D404', '2011-07-01', 1, 2, 3, ' 叁 元 整', '');"));
        // Ordered by IDS, so the bills come out in the order the page assertions expect.
        bills = build::rows(database, QStringLiteral("SELECT * FROM bills ORDER BY IDS"));
    }

    void cleanup()
    {
        // The hooks are static and their lambdas capture locals of the finished test, so leaving
        // them set would call into dead stack frames later.
        ReportEngine::setPrinterSource({});
        ReportEngine::setNoPrinterFallback({});
        // onNextModal registers a handler for the next dialog, and one left over means the
        // expected dialog never appeared.
        QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened");
    }

    void pdfTextReadsBackExactly()
    {
        requirePoppler();
        auto e = engine(receipt());
        const QString path = dir.filePath(QStringLiteral("收据.pdf"));
        QCOMPARE(e->exportPdf(path), QString());
        const QString text = pdfText(path);
        // The list covers bills 1 and 2 and both footers, so four 90 mm receipts must fill exactly
        // two A4 pages.
        for (const char *expected : {"收款收据", "住址：A101", "2011年04月01日", "项目", "金额", "水费", "电费", "合计",
                                     "12.50", "422.00", "1,234.50", "800.00", "0.10", "壹 仟 贰 佰 叁 拾 肆 元 伍 角",
                                     "金额合计（DejaVu）", "押一付三", "第1页 共2页", "第2页 共2页"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(QString::fromUtf8(expected) + "\n" + text));
        // No character read back as a look-alike radical (金 as U+2FA6, 水 as U+2F54).
        for (QChar c : text)
            QVERIFY2(c.unicode() < 0x2F00 || c.unicode() > 0x2FDF, qPrintable(text));
        // Keeps a copy of the receipt when SCREENSHOT_DIR is set. The old copy is removed first
        // because QFile::copy does not overwrite.
        const QString keep = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/report-receipt.pdf"));
            QFile::copy(path, keep + QStringLiteral("/report-receipt.pdf"));
        }
    }

    void pdfPagesHaveTheirPreparedSizes()
    {
        requirePoppler();
        report::ReportTemplate layout = receipt();
        report::ReportTemplate grows = receipt(true);
        // The second page is 148 mm wide and grows with its content, so its height comes from its
        // bands rather than from A4.
        grows.pages[0].name = QStringLiteral("Page2");
        grows.pages[0].width = 148;
        layout.pages.push_back(grows.pages[0]);
        // A landscape page with no bands must still produce one page.
        layout.pages.push_back(build::page(QStringLiteral("Page3"), 297, 210, {}));
        // Suffixes every object name with its page's name, so copies of the receipt on different
        // pages do not share names.
        for (report::ReportPage &page : layout.pages)
            for (report::Band &band : page.bands)
                for (ReportObject &object : band.objects)
                    object.name += page.name;
        auto e = engine(layout);
        // A4 twice (four receipts of 90 mm), one page of four receipts
        // and a footer, landscape A4.
        QCOMPARE(e->pageCount(), 4);
        // pages[2] is the first page from Page2, after two A4 pages from Page1. Its height is 10 +
        // 4 * 90 + 6 + 10 = 386 mm: four receipts, the footer and the two 10 mm terms.
        QCOMPARE(e->prepared().pages[2].size, QSizeF(148, 10 + 4 * 90 + 6 + 10));
        const QString path = dir.filePath(QStringLiteral("sizes.pdf"));
        QCOMPARE(e->exportPdf(path), QString());
        compareSizes(pdfPageSizes(path), e->prepared());
    }

    void printsOnThePrinterGiven()
    {
        requirePoppler();
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        int asked = 0;
        // The source hands out a printer writing to a PDF, so the print can be read back like an
        // export.
        ReportEngine::setPrinterSource([path] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
        // Counts fallback calls; with a printer available the fallback must never run.
        ReportEngine::setNoPrinterFallback([&asked] {
            ++asked;
            return QString();
        });
        // The growing template gives non-A4 pages, so compareSizes shows the printout took each
        // prepared page size.
        auto e = engine(receipt(true));
        QSignalSpy printed(e.get(), &ReportEngine::afterPrint);
        QVERIFY(e->print());
        QCOMPARE(printed.count(), 1);
        QCOMPARE(asked, 0);
        compareSizes(pdfPageSizes(path), e->prepared());
        QVERIFY(pdfText(path).contains(QStringLiteral("1,234.50")));
    }

    void withoutPrinter_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("PDF saved instead") << true;
        QTest::newRow("declined") << false;
    }

    void withoutPrinter()
    {
        QFETCH(bool, accepted);
        const QString path = dir.filePath(accepted ? QStringLiteral("instead.pdf") : QStringLiteral("declined.pdf"));
        int asked = 0;
        // A null printer means no printer is available. The fallback then returns a path to save a
        // PDF instead, or an empty string to decline.
        ReportEngine::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
        ReportEngine::setNoPrinterFallback([&] {
            ++asked;
            return accepted ? path : QString();
        });
        auto e = engine(receipt());
        QSignalSpy printed(e.get(), &ReportEngine::afterPrint);
        // print succeeds, and afterPrint fires, only when the fallback gave a path. The fallback
        // is asked exactly once either way.
        QCOMPARE(e->print(), accepted);
        QCOMPARE(asked, 1);
        QCOMPARE(printed.count(), accepted ? 1 : 0);
        QCOMPARE(QFileInfo::exists(path), accepted);
        // Only the size check needs pdfinfo, so the rest of the test runs without poppler.
        if (accepted && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            compareSizes(pdfPageSizes(path), e->prepared());
    }

    void nothingPreparedPrintsNothing()
    {
        int asked = 0;
        // The fallback returns a path, so if it were consulted it would make print succeed.
        ReportEngine::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
        ReportEngine::setNoPrinterFallback([&asked] {
            ++asked;
            return QStringLiteral("x.pdf");
        });
        // Never prepared, so print fails before asking for any printer or fallback. exportPdf
        // returns a non-empty message and writes no file.
        ReportEngine e;
        QSignalSpy printed(&e, &ReportEngine::afterPrint);
        QVERIFY(!e.print());
        QCOMPARE(asked, 0);
        QCOMPARE(printed.count(), 0);
        const QString path = dir.filePath(QStringLiteral("empty.pdf"));
        QVERIFY(!e.exportPdf(path).isEmpty());
        QVERIFY(!QFileInfo::exists(path));
    }

    void longTextsShowWhole_data()
    {
        QTest::addColumn<QString>("value"); // an SQL expression
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<report::TextFit>("fit");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("runsOn"); // too long for any size: below its box
        using report::TextFit;
        const int right = Qt::AlignRight | Qt::AlignVCenter, left = Qt::AlignLeft | Qt::AlignVCenter,
                  topLeft = Qt::AlignLeft | Qt::AlignTop;
        // 60, 300 and 2000 characters. The pieces contain no single quote, so wrapping them in
        // quotes below forms a valid SQL string literal.
        const QString address = repeated(QStringLiteral("广东省深圳市南山区科技园北区清华信息港"), 60);
        const QString remark = repeated(QStringLiteral("押一付三，水电按月结清，逾期按日加收滞纳金。Deposit returned on leaving. "), 300);
        const QString endless = repeated(remark, 2000);
        QTest::newRow("address of 60 characters") << "'" + address + "'" << "" << QSizeF(72, 6) << TextFit::Shrink
                                                  << left << address << false;
        // "0.##" shows fraction digits only when they are nonzero, so the value is shown as given
        // and must shrink into 24 mm.
        QTest::newRow("reading 123456789012.5") << "123456789012.5" << "0.##" << QSizeF(24, 6) << TextFit::Shrink
                                                << right << "123456789012.5" << false;
        QTest::newRow("amount 99999999999.99") << "99999999999.99" << "0.00" << QSizeF(32, 6) << TextFit::Shrink
                                               << right << "99999999999.99" << false;
        // Grouping turns 14 characters into 17, all of which must fit a 15 mm cell.
        QTest::newRow("amount grouped, in a cell of 15 mm") << "99999999999.99" << "#,##0.00" << QSizeF(15, 6)
                                                           << TextFit::Shrink << right << "99,999,999,999.99" << false;
        QTest::newRow("remark of 300 characters") << "'" + remark + "'" << "" << QSizeF(170, 10) << TextFit::Wrap
                                                  << topLeft << remark << false;
        // A run of digits with no spaces must still break within the box.
        QTest::newRow("number wrapped in a narrow box") << "'123456789012345678901234567890'" << "" << QSizeF(24, 6)
                                                        << TextFit::Wrap << right
                                                        << "123456789012345678901234567890" << false;
        QTest::newRow("remark too long for any size") << "'" + endless + "'" << "" << QSizeF(170, 10) << TextFit::Wrap
                                                      << topLeft << endless << true;
        // Three hundred characters on a single 72 mm line, too long at any font size.
        QTest::newRow("address too long for any size")
            << "'" + address.repeated(5) + "'" << "" << QSizeF(72, 6) << TextFit::Shrink << left << address.repeated(5)
            << true;
    }

    // Each text reads back whole from its own box: not cut, not drawn past
    // the box into its neighbours.
    void longTextsShowWhole()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QSizeF, box);
        QFETCH(report::TextFit, fit);
        QFETCH(int, alignment);
        QFETCH(QString, shown);
        QFETCH(bool, runsOn);
        // This test needs only pdftotext, not pdfinfo.
        if (!hasPdfToText())
            QSKIP("needs pdftotext (poppler-utils)");
        // A one-row dataset whose column v holds the value of the SQL expression.
        auto row = build::rows(database, QStringLiteral("SELECT ") + value + QStringLiteral(" AS v"));
        ReportEngine e;
        e.layout() = betweenNeighbours(box, fit, Qt::Alignment(alignment), format);
        e.setDataLink(QStringLiteral("L"), row.get());
        e.prepare();
        // Index 1 is Target, between Left and Right in band order. The exact text shows the
        // prepared output neither cut nor elided it.
        QCOMPARE(e.prepared().pages.at(0).texts.at(1).text, shown);
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        QCOMPARE(e.exportPdf(path), QString());
        // Each fault describes a text read back cut or outside its box. runsOn allows a text to
        // continue below its box.
        const QStringList faults = textsNotShownWhole(pdfWords(path), 0, e.prepared().pages[0], runsOn);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void printCheck_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("refused") << "格式中没有数据区。";
        QTest::newRow("allowed") << "";
    }

    // A refusal is shown, and nothing goes to the printer or counts.
    void printCheck()
    {
        QFETCH(QString, refusal);
        int printers = 0;
        // Counts printer requests. this is captured for dir, which outlives the hook because
        // cleanup resets the hook.
        ReportEngine::setPrinterSource([&printers, this] {
            ++printers;
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(QStringLiteral("checked.pdf")));
            return printer;
        });
        auto e = engine(receipt());
        int asked = 0;
        // The check belongs to this engine rather than to a static hook, so cleanup does not reset
        // it.
        e->setPrintCheck([&] {
            ++asked;
            return refusal;
        });
        QSignalSpy printed(e.get(), &ReportEngine::afterPrint);
        QString warned;
        // A dialog is expected only on refusal. The handler records the message box text, and
        // cleanup fails if the dialog never opened.
        if (!refusal.isEmpty())
            onNextModal([&warned](QDialog &box) { warned = static_cast<QMessageBox &>(box).text(); });
        // The check runs once either way, but a refusal stops print before any printer is
        // requested or afterPrint fires.
        QCOMPARE(e->print(), refusal.isEmpty());
        QCOMPARE(asked, 1);
        QCOMPARE(warned, refusal);
        QCOMPARE(printers, refusal.isEmpty() ? 1 : 0);
        QCOMPARE(printed.count(), refusal.isEmpty() ? 1 : 0);
    }

    // A PDF that cannot be written names the file and the cause; on a full
    // disk no file cut short is left under the name.
    void failedExportNamesTheFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder missing") << false << "文件或文件夹不存在";
        QTest::newRow("full disk") << true << "磁盘已满";
    }
    void failedExportNamesTheFile()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, cause);
        // The folder does not exist inside the temporary folder, so the export cannot create the
        // file.
        QString path = dir.filePath(QStringLiteral("无此文件夹/收据.pdf"));
        std::unique_ptr<SmallDisk> disk;
        if (fullDisk) {
            disk = std::make_unique<SmallDisk>(SmallDisk::Kind::Full);
            // When the disk cannot be mounted the test skips with SmallDisk::notAllowed.
            if (!disk->isMounted())
                QSKIP(SmallDisk::notAllowed);
            path = disk->filePath(QStringLiteral("收据.pdf"));
        }
        auto e = engine(receipt());
        const QString message = e->exportPdf(path);
        // The message names the path with native separators, followed by the cause.
        QCOMPARE(message, QStringLiteral("无法写入PDF文件“%1”：%2").arg(QDir::toNativeSeparators(path), cause));
        // Neither a cut-short file nor an empty one may remain under the name.
        QVERIFY(!QFileInfo::exists(path));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstReportOutput)
#include "tst_report_output.moc"
