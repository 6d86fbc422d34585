/*
 * Checks report templates: the built-in layout, lookups by name, XML files that save and load
 * every field, and the refusals a damaged, oversized or ill-linked file earns. Templates are
 * compared through described(), which writes each page, band and object as a line with doubles at
 * 17 digits, so a mismatch names the field. Loading tests build a ReadyEngine first, because a
 * file is checked against the data links and functions the engine already has. A failed load
 * returns one message and leaves the built-in layout in place; a failed save returns a message
 * naming the file and its cause.
 */
#include "platform/report/report_engine.h"
#include "platform/report/expression.h"
#include "platform/report/template_check.h"
#include "platform/report/template_xml.h"
#include "report_builders.h"
#include "small_disk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using report::Band;
using report::ReportObject;

namespace {

QString exact(double value)
{
    // 17 significant digits print any double so that it reads back the same: 0.1 shows as
    // 0.10000000000000001, and two values differing only in the last bit give different lines.
    return QString::number(value, 'g', 17);
}

// Every field of a template, one line each, so that a comparison shows
// which one differs.
QStringList described(const report::ReportTemplate &layout)
{
    QStringList lines;
    for (const report::ReportPage &p : layout.pages) {
        const QMarginsF &m = p.margins;
        lines << QStringLiteral("page %1 %2x%3 margins %4 %5 %6 %7 grows %8")
                     .arg(p.name, exact(p.width), exact(p.height), exact(m.left()), exact(m.top()), exact(m.right()),
                          exact(m.bottom()))
                     .arg(p.growsWithContent);
        for (const Band &b : p.bands) {
            lines << QStringLiteral("band %1 kind %2 height %3 visible %4 link %5")
                         .arg(b.name)
                         .arg(int(b.kind))
                         .arg(exact(b.height))
                         .arg(b.visible)
                         .arg(b.dataLink);
            for (const ReportObject &o : b.objects) {
                const QRectF &r = o.geometry;
                lines << QStringLiteral("object %1 kind %2 rect %3 %4 %5 %6 line %7")
                             .arg(o.name)
                             .arg(int(o.kind))
                             .arg(exact(r.x()), exact(r.y()), exact(r.width()), exact(r.height()), exact(o.lineWidth));
                // Only text objects have a font, alignment, fit and frame; lines and rectangles
                // are described by name, kind, rect and line width alone.
                if (o.kind == ReportObject::Kind::Text)
                    lines << QStringLiteral("  text «%1» format «%2» family «%3» size %4 bold %5 align %6 fit %7"
                                            " italic %8 frame %9%10%11%12 %13")
                                 .arg(o.text, o.displayFormat, o.fontFamily, exact(o.fontSize))
                                 .arg(o.bold)
                                 .arg(int(o.alignment))
                                 .arg(int(o.fit)).arg(o.italic)
                                 .arg(o.frame.left)
                                 .arg(o.frame.top)
                                 .arg(o.frame.right)
                                 .arg(o.frame.bottom)
                                 .arg(exact(o.frame.width));
            }
        }
    }
    return lines;
}

// A receipt-like template that sets every attribute away from its default.
report::ReportTemplate everything()
{
    // A fractional position and a 10.5 point size check that decimals survive; a field name
    // outside ASCII checks the file's encoding.
    ReportObject amount = build::text(QStringLiteral("Memo1"), QRectF(0.5, 1.25, 60, 8), QStringLiteral("[DB1.\"合计金额\"]"),
                                      QStringLiteral("#,##0.00"));
    amount.fontFamily = QStringLiteral("DejaVu Sans");
    amount.fontSize = 10.5;
    amount.bold = true;
    amount.alignment = Qt::AlignRight | Qt::AlignBottom;
    amount.fit = report::TextFit::Wrap;
    amount.frame = {true, false, true, true, 0.5};
    // Leading and trailing spaces, quotes, angle brackets, an ampersand, the CDATA terminator ]]>,
    // a CR LF pair and a tab: each must come back unchanged from the file.
    ReportObject odd = build::text(QStringLiteral("Memo2"), QRectF(0, 10, 190, 20),
                                   QStringLiteral("  \"引号\" <角> & 'it's' ]]>\r\n第二行\t[COUNT()]  "));
    odd.alignment = Qt::AlignHCenter | Qt::AlignTop;
    // An empty text must load back as empty.
    ReportObject empty = build::text(QStringLiteral("Memo3"), QRectF(0, 0, 10, 5), QString());
    // A negative height must come back as written; fileIsReadableXml looks for it as -0.1.
    ReportObject rising = build::shape(ReportObject::Kind::Line, QStringLiteral("Line1"), QRectF(0, 39, 190, -0.1));
    rising.lineWidth = 0.1;
    ReportObject box = build::shape(ReportObject::Kind::Rectangle, QStringLiteral("Shape1"), QRectF(0, 0, 190, 40));

    report::ReportPage receipts = build::page(
        QStringLiteral("Page1"), 210, 480,
        {build::band(Band::Kind::ReportTitle, QStringLiteral("ReportTitle1"), 12.7, {odd}),
         build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), 40, {amount, rising, box},
                     QStringLiteral("DB1")),
         build::band(Band::Kind::ReportSummary, QStringLiteral("ReportSummary1"), 0.1),
         build::band(Band::Kind::PageFooter, QStringLiteral("PageFooter1"), 6, {empty})},
        QMarginsF(0, 7.5, 2.54, 0));
    // bands[2] is ReportSummary1 by the order of the list above; it is hidden so that visible
    // false goes through the file.
    receipts.bands[2].visible = false;
    receipts.growsWithContent = true;
    // A second, landscape page with no bands checks that an empty page is kept.
    report::ReportPage second = build::page(QStringLiteral("Page2"), 297, 210, {});
    report::ReportTemplate t;
    t.pages = {receipts, second};
    return t;
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes, which differ from any saved template.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QVERIFY needs a function returning void; on failure it returns from write() with the calling
    // test already marked failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An engine as the program sets one up before it loads a template: the
// receipt's data links and the capitals function.
struct ReadyEngine {
    // Each dataset is given only its link name; the loading tests need no rows, only the links a
    // file refers to.
    Dataset bills{QStringLiteral("DB1")}, houses{QStringLiteral("YJ1")};
    ReportEngine engine;
    ReadyEngine()
    {
        engine.setDataLink(QStringLiteral("DB1"), &bills);
        engine.setDataLink(QStringLiteral("YJ1"), &houses);
        // The function always returns the same string; only its name matters, so that templates
        // calling it pass the unknown-function check.
        engine.registerFunction(QStringLiteral("大写"), [](const QVariant &) { return QStringLiteral("壹"); });
    }
};

// A template file of one page; `bands` go inside it.
QByteArray onePage(const QByteArray &bands)
{
    // The bands are pasted in as they are, so callers pass well-formed XML or XML broken on
    // purpose.
    return "<?xml version=\"1.0\"?>\n<report>\n<page name=\"Page1\" width=\"210\" height=\"297\">\n" + bands
           + "</page>\n</report>\n";
}

// A master data band over DB1 holding `objects`.
QByteArray receiptBand(const QByteArray &objects)
{
    return "<band kind=\"MasterData\" name=\"MasterData1\" height=\"40\" link=\"DB1\">\n" + objects + "</band>\n";
}

QByteArray textObject(const QByteArray &content, const QByteArray &attributes = QByteArray(), int number = 1)
{
    // Every object has the rect 0 0 10 5; only the number in its name tells objects apart, so
    // numbers within one file must differ to avoid the duplicate-name refusal.
    return "<text name=\"Memo" + QByteArray::number(number) + "\" rect=\"0 0 10 5\"" + attributes + ">" + content
           + "</text>\n";
}

QByteArray textObjects(int count, const QByteArray &content = "x")
{
    // textObjects(3) gives Memo1, Memo2 and Memo3, each holding content.
    QByteArray objects;
    for (int i = 1; i <= count; ++i)
        objects += textObject(content, QByteArray(), i);
    return objects;
}

// The refusal of one more than `most` of something a template holds.
QString overLimit(const char *what, int most)
{
    // For most = 5000 the message counts 5001 against a limit of 5000.
    return QStringLiteral("%1太多（%2个，最多%3个）").arg(QString::fromUtf8(what)).arg(most + 1).arg(most);
}

// The capitals of a field, called `depth - 1` times over: `depth` deep.
QByteArray nested(int depth)
{
    // nested(3) gives two calls around one field, three levels deep; &lt; and &gt; become the
    // angle brackets of the field reference once the XML is read.
    return "[" + QByteArray("大写(").repeated(depth - 1) + "&lt;DB1.\"押金\"&gt;" + QByteArray(")").repeated(depth - 1)
           + "]";
}

} // namespace

class TstReportTemplate : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void builtInLayout()
    {
        const report::ReportTemplate t = report::ReportTemplate::builtIn();
        QCOMPARE(t.pages.size(), size_t(1));
        const report::ReportPage &p = t.pages[0];
        QCOMPARE(p.width, 210.0);
        QCOMPARE(p.height, 120.0);
        QCOMPARE(p.margins, QMarginsF(10, 10, 10, 10));
        QCOMPARE(p.bands.size(), size_t(2));
        const Band &title = p.bands[0];
        QCOMPARE(title.kind, Band::Kind::ReportTitle);
        QCOMPARE(title.objects.size(), size_t(1));
        QVERIFY(title.objects[0].text.isEmpty());
        QVERIFY(title.objects[0].bold);
        QCOMPARE(title.objects[0].alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(title.objects[0].frame.bottom);
        const Band &footer = p.bands[1];
        QCOMPARE(footer.kind, Band::Kind::PageFooter);
        QCOMPARE(footer.objects.size(), size_t(1));
        QVERIFY(footer.objects[0].text.isEmpty());
        QCOMPARE(footer.objects[0].alignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // A new engine starts with it.
        ReportEngine engine;
        QCOMPARE(described(engine.layout()), described(t));
    }

    void namedObjects_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // page, band, object or none
        QTest::newRow("page") << "Page1" << "page";
        QTest::newRow("second page") << "Page2" << "page";
        QTest::newRow("master band") << "MasterData1" << "band";
        QTest::newRow("summary") << "ReportSummary1" << "band";
        QTest::newRow("text") << "Memo1" << "object";
        QTest::newRow("line") << "Line1" << "object";
        QTest::newRow("unknown") << "MasterData2" << "none";
        QTest::newRow("other case") << "memo1" << "none";
    }

    void namedObjects()
    {
        QFETCH(QString, name);
        QFETCH(QString, found);
        ReportEngine engine;
        engine.layout() = everything();
        // Each lookup finds only its own kind, and names match case for case: memo1 finds nothing
        // though Memo1 exists.
        QCOMPARE(engine.findPage(name) != nullptr, found == QLatin1String("page"));
        QCOMPARE(engine.findBand(name) != nullptr, found == QLatin1String("band"));
        QCOMPARE(engine.findObject(name) != nullptr, found == QLatin1String("object"));
        if (found == QLatin1String("band")) {
            // What is found is the template itself: a change shows in it.
            engine.findBand(name)->visible = !engine.findBand(name)->visible;
            // The layout now differs from a fresh everything(), which shows that findBand returns
            // a pointer into the engine's layout, not a copy.
            QCOMPARE(described(engine.layout()) == described(everything()), false);
        }
    }

    void roundTripKeepsEveryField()
    {
        ReportEngine engine;
        engine.layout() = everything();
        // A file name outside ASCII checks that such paths are saved to and loaded from.
        const QString path = dir.filePath(QStringLiteral("收据.fr3"));
        // An empty message means success, for saveToFile and loadFromFile alike.
        QCOMPARE(engine.saveToFile(path), QString());
        // Loaded into a ReadyEngine because the DB1 band and fields must resolve for the load to
        // be accepted.
        ReadyEngine ready;
        ReportEngine &loaded = ready.engine;
        QCOMPARE(loaded.loadFromFile(path), QString());
        QCOMPARE(loaded.fileName(), path);
        QCOMPARE(described(loaded.layout()), described(everything()));
        // The heights the number of receipts per page is worked out from.
        QCOMPARE(loaded.findPage(QStringLiteral("Page1"))->height, 480.0);
        QCOMPARE(loaded.findBand(QStringLiteral("MasterData1"))->height, 40.0);
        // Saving what was loaded writes the same bytes.
        const QString again = dir.filePath(QStringLiteral("again.fr3"));
        QCOMPARE(loaded.saveToFile(again), QString());
        QCOMPARE(bytesOf(again), bytesOf(path));
    }

    void fileIsReadableXml()
    {
        const QString xml = QString::fromUtf8(report::writeTemplate(everything()));
        QVERIFY(xml.contains(
            QStringLiteral("<band kind=\"MasterData\" name=\"MasterData1\" height=\"40\" link=\"DB1\">\n")));
        QVERIFY(xml.contains(QStringLiteral("<page name=\"Page1\" width=\"210\" height=\"480\"")));
        QVERIFY(xml.contains(QStringLiteral("<line name=\"Line1\" rect=\"0 39 190 -0.1\" line-width=\"0.1\"/>")));
        QVERIFY2(xml.contains(QStringLiteral(">[DB1.\"合计金额\"]</text>")), qPrintable(xml));
        // One element a line: a change to one object is a change to its line.
        QCOMPARE(xml.count(QStringLiteral("\n  <page ")), 2);
        // Pages are indented two spaces and texts six, under report, page and band; everything()
        // has two pages and three texts.
        QCOMPARE(xml.count(QStringLiteral("\n      <text ")), 3);
    }

    void missingFileKeepsBuiltInLayout()
    {
        ReportEngine engine;
        engine.layout() = everything();
        const QString path = dir.filePath(QStringLiteral("无此文件.fr3"));
        // A missing file is not an error: the message is empty, yet the layout falls back to
        // builtIn() and the file name is still recorded.
        QCOMPARE(engine.loadFromFile(path), QString());
        QCOMPARE(engine.fileName(), path);
        QCOMPARE(described(engine.layout()), described(report::ReportTemplate::builtIn()));
    }

    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("told"); // part of the message
        const QByteArray head = "<?xml version=\"1.0\"?>\n<report>\n<page name=\"Page1\" width=\"210\" height=\"297\">\n";
        const QByteArray tail = "</page>\n</report>\n";
        QTest::newRow("empty file") << QByteArray() << "第1行：不是有效的XML";
        QTest::newRow("not XML") << QByteArray("收据\x01\x02") << "第1行：不是有效的XML";
        QTest::newRow("cut short") << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4\">")
                                   << "不是有效的XML";
        QTest::newRow("tags crossed") << QByteArray("<report>\n<page name=\"P\" width=\"1\" height=\"1\">\n</report>")
                                      << "第3行：不是有效的XML";
        QTest::newRow("other program's format") << QByteArray("<?xml version=\"1.0\"?>\n<TfrxReport Version=\"4\"/>")
                                                << "第2行：根元素应为<report>，却是<TfrxReport>";
        QTest::newRow("unknown element") << QByteArray(head + "<picture/>\n" + tail) << "第4行：<page>中不能有<picture>";
        QTest::newRow("object outside a band") << QByteArray(head + "<text name=\"M\" rect=\"0 0 1 1\"/>\n" + tail)
                                               << "<page>中不能有<text>";
        QTest::newRow("unknown band kind")
            << QByteArray(head + "<band kind=\"Header\" name=\"B\" height=\"4\"/>\n" + tail)
            << "第4行：属性“kind”的值“Header”无效";
        QTest::newRow("missing height") << QByteArray(head + "<band kind=\"MasterData\" name=\"B\"/>\n" + tail)
                                        << "<band>缺少属性“height”";
        // A misspelt attribute is refused even when the right one is also present: unknown
        // attributes are errors, not skipped.
        QTest::newRow("misspelt attribute")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" heigth=\"4\" height=\"4\"/>\n" + tail)
            << "<band>没有属性“heigth”";
        QTest::newRow("height not a number")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4mm\"/>\n" + tail)
            << "属性“height”的值“4mm”无效";
        QTest::newRow("negative height")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"-4\"/>\n" + tail)
            << "属性“height”的值“-4”无效";
        QTest::newRow("rect of three numbers")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4\">\n<text name=\"M\" rect=\"0 0 1\"/>\n"
                          "</band>\n" + tail)
            << "第5行：属性“rect”的值“0 0 1”无效";
        QTest::newRow("unknown alignment")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4\">\n"
                          "<text name=\"M\" rect=\"0 0 1 1\" align=\"middle\"/>\n</band>\n" + tail)
            << "属性“align”的值“middle”无效";
        QTest::newRow("bold is yes")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4\">\n"
                          "<text name=\"M\" rect=\"0 0 1 1\" bold=\"yes\"/>\n</band>\n" + tail)
            << "属性“bold”的值“yes”无效";
        // Names are unique across pages, bands and objects alike: a band may not reuse the page's
        // name.
        QTest::newRow("name used twice")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"Page1\" height=\"4\"/>\n" + tail)
            << "第4行：名称“Page1”重复";
        QTest::newRow("markup in a text")
            << QByteArray(head + "<band kind=\"MasterData\" name=\"B\" height=\"4\">\n"
                          "<text name=\"M\" rect=\"0 0 1 1\">a<b>b</b></text>\n</band>\n" + tail)
            << "文字中不能有<b>";
        QTest::newRow("page without size") << QByteArray("<report>\n<page name=\"P\" height=\"1\"/>\n</report>")
                                           << "第2行：<page>缺少属性“width”";
        // A second root element after the first is not valid XML.
        QTest::newRow("text after the end") << QByteArray("<report/>\n<report/>") << "不是有效的XML";

        // Files that would crash, freeze or fill the memory of the program,
        // and names the engine does not know.
        // Each a step past a limit the loading enforces, and told with it.
        QTest::newRow("expression nested 2,000 deep")
            << onePage(receiptBand(textObject(nested(2000))))
            << QStringLiteral("文字“Memo1”中的表达式嵌套太深（最多%1层）").arg(report::deepestNesting);
        // The text alone is largestTemplateFile bytes, so the markup around it takes the file just
        // over the limit.
        QTest::newRow("file over 2 MB")
            << onePage(receiptBand(textObject(QByteArray(report::largestTemplateFile, 'x'))))
            << QStringLiteral("文件太大（2.0 MB，最多%1 MB）").arg(report::largestTemplateFile / (1024 * 1024));
        QTest::newRow("5,001 objects") << onePage(receiptBand(textObjects(report::mostObjects + 1)))
                                       << overLimit("对象", report::mostObjects);
        // mostBands + 1 page header bands on one page, and mostPages + 1 empty pages, each one
        // past its limit.
        QByteArray bands, pages;
        for (int i = 1; i <= report::mostBands + 1; ++i)
            bands += "<band kind=\"PageHeader\" name=\"B" + QByteArray::number(i) + "\" height=\"1\"/>\n";
        for (int i = 1; i <= report::mostPages + 1; ++i)
            pages += "<page name=\"P" + QByteArray::number(i) + "\" width=\"1\" height=\"1\"/>\n";
        QTest::newRow("1,001 bands") << onePage(bands) << overLimit("区域", report::mostBands);
        QTest::newRow("101 pages") << QByteArray("<report>\n" + pages + "</report>") << overLimit("页面", report::mostPages);
        QTest::newRow("text of 10,001 characters")
            << onePage(receiptBand(textObject(QByteArray(report::longestText + 1, 'x'))))
            << QStringLiteral("文字“Memo1”太长（%1个字符，最多%2个）").arg(report::longestText + 1).arg(report::longestText);
        // mostTextCharacters / longestText texts at the longest allowed length reach the total
        // exactly, and one more text of one character goes one past it: with 100,000 and 10,000
        // that is ten full texts and Memo11.
        QTest::newRow("texts of 100,001 characters in all")
            << onePage(receiptBand(textObjects(report::mostTextCharacters / report::longestText,
                                               QByteArray(report::longestText, 'x'))
                                   + textObject("x", QByteArray(), report::mostTextCharacters / report::longestText + 1)))
            << QStringLiteral("文字太多（共%1个字符，最多%2个）").arg(report::mostTextCharacters + 1).arg(report::mostTextCharacters);
        // Each [PAGE#] counts as one expression, so mostExpressions + 1 objects of one each cross
        // that limit.
        QTest::newRow("2,001 expressions") << onePage(receiptBand(textObjects(report::mostExpressions + 1, "[PAGE#]")))
                                           << overLimit("表达式", report::mostExpressions);
        QTest::newRow("format of 10,000 zeros")
            << onePage(receiptBand(textObject("[DB1.\"合计金额\"]", " format=\"" + QByteArray(10000, '0') + "\"")))
            << QStringLiteral("文字“Memo1”的格式太长（10000个字符，最多%1个）").arg(report::longestFormat);
        // Any entity definition is refused: this one would only make each format 12,000 zeros, yet
        // it earns the same message as the row of 20 GB below.
        QByteArray zeros = "<?xml version=\"1.0\"?>\n<!DOCTYPE report [\n<!ENTITY z \"" + QByteArray(4000, '0')
                           + "\">\n]>\n<report>\n<page name=\"Page1\" width=\"210\" height=\"297\">\n";
        QByteArray formatted;
        for (int i = 1; i <= 100; ++i)
            formatted += textObject("[DB1.\"合计金额\"]", " format=\"&z;&z;&z;\"", i);
        zeros += receiptBand(formatted) + "</page>\n</report>\n";
        QTest::newRow("format of 12,000 zeros by an entity, 100 times") << zeros << "文件中不能定义实体";
        // Sizes are checked against their ranges: 5000 mm for pages, margins and bands, 500 points
        // for type, 50 mm for frame and line widths.
        QTest::newRow("page 10 km wide")
            << QByteArray("<report>\n<page name=\"Page1\" width=\"10000000\" height=\"297\"/>\n</report>")
            << "页面“Page1”的尺寸超出范围（最大5000毫米）";
        QTest::newRow("margins 10 km")
            << QByteArray("<report>\n<page name=\"Page1\" width=\"210\" height=\"297\" margins=\"0 1e7 0 0\"/>\n</report>")
            << "页面“Page1”的页边距超出范围（最大5000毫米）";
        QTest::newRow("band 10 km high")
            << onePage("<band kind=\"PageHeader\" name=\"PageHeader1\" height=\"1e7\"/>\n")
            << "区域“PageHeader1”的高度超出范围（最大5000毫米）";
        QTest::newRow("object 10 km away")
            << onePage(receiptBand("<rect name=\"Shape1\" rect=\"1e7 0 1 1\"/>\n")) << "对象“Shape1”的位置或大小超出范围";
        QTest::newRow("type of a million points") << onePage(receiptBand(textObject("x", " font-size=\"1e6\"")))
                                                  << "文字“Memo1”的字号1000000超出范围（最大500磅）";
        QTest::newRow("frame a metre wide") << onePage(receiptBand(textObject("x", " frame=\"left\" frame-width=\"1000\"")))
                                            << "文字“Memo1”的框线宽度超出范围（最大50毫米）";
        QTest::newRow("line a metre wide")
            << onePage(receiptBand("<line name=\"Line1\" rect=\"0 0 1 0\" line-width=\"1000\"/>\n"))
            << "对象“Line1”的线宽超出范围（最大50毫米）";
        // Entities b to k each hold ten references to the one before, so &k; stands for 10^10
        // copies of ha, 2×10^10 characters; the message shows the definitions are refused.
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE report [\n<!ENTITY a \"ha\">\n";
        for (char c = 'b'; c <= 'k'; ++c)
            laughs += QByteArray("<!ENTITY ") + c + " \"" + QByteArray("&") .append(char(c - 1)).append(";").repeated(10) + "\">\n";
        laughs += "]>\n<report>\n<page name=\"Page1\" width=\"210\" height=\"297\">\n" + receiptBand(textObject("&k;"))
                  + "</page>\n</report>\n";
        QTest::newRow("entities expanding to 20 GB") << laughs << "文件中不能定义实体";
        // A master data band needs a link, and the link must be one the engine has; ReadyEngine
        // has DB1 and YJ1 only.
        QTest::newRow("master data band without a link")
            << onePage("<band kind=\"MasterData\" name=\"MasterData1\" height=\"40\"/>\n")
            << "数据区“MasterData1”没有连到数据";
        QTest::newRow("master data band on a link not set")
            << onePage("<band kind=\"MasterData\" name=\"MasterData1\" height=\"40\" link=\"XX\"/>\n")
            << "数据区“MasterData1”连到的数据“XX”不存在";
        QTest::newRow("unknown function") << onePage(receiptBand(textObject("[FOO(&lt;DB1.\"押金\"&gt;)]")))
                                          << "文字“Memo1”中有未知函数“FOO”";
        // Function names are checked at every depth: SUM2 is found inside a known function.
        QTest::newRow("unknown function inside a known one")
            << onePage(receiptBand(textObject("[大写(SUM2(&lt;DB1.\"押金\"&gt;))]"))) << "未知函数“SUM2”";
        // A field on a link the engine lacks is refused even inside a known function such as SUM.
        QTest::newRow("field of a link not set") << onePage(receiptBand(textObject("合计[SUM(&lt;DB9.\"押金\"&gt;)]")))
                                                 << "文字“Memo1”读取的数据“DB9”不存在";
    }

    void damagedFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, told);
        const QString path = dir.filePath(QStringLiteral("收据.fr3"));
        write(path, content);
        ReadyEngine ready;
        ReportEngine &engine = ready.engine;
        // Starting from everything() makes the fall back to builtIn() show in the comparison.
        engine.layout() = everything();
        const QString message = engine.loadFromFile(path);
        // Every refusal has the same frame: the file name with native separators, the cause, and a
        // closing note that the built-in layout will be used.
        QVERIFY2(message.startsWith(QStringLiteral("报表格式文件“%1”已损坏，无法读取（").arg(QDir::toNativeSeparators(path))),
                 qPrintable(message));
        QVERIFY2(message.contains(told), qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("）。将使用内置格式。")), qPrintable(message));
        // The file name is recorded even though loading failed.
        QCOMPARE(engine.fileName(), path);
        QCOMPARE(described(engine.layout()), described(report::ReportTemplate::builtIn()));
    }

    void soundTemplatesLoad_data()
    {
        QTest::addColumn<QString>("file"); // in the assets folder
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("shipped receipt") << "收据.fr3" << QByteArray();
        QTest::newRow("shipped deposit receipt") << "押金.fr3" << QByteArray();
        // Each row stays within the limits that the refused rows above step past: 5000 objects,
        // 10,000 characters in one text and the total, mostExpressions expressions.
        QTest::newRow("nested 32 deep") << "" << onePage(receiptBand(textObject(nested(32))));
        QTest::newRow("5,000 objects") << "" << onePage(receiptBand(textObjects(5000)));
        QTest::newRow("text of 10,000 characters") << "" << onePage(receiptBand(textObject(QByteArray(10000, 'x'))));
        QTest::newRow("100,000 characters of text in all")
            << "" << onePage(receiptBand(textObjects(report::mostTextCharacters / report::longestText,
                                                     QByteArray(report::longestText, 'x'))));
        QTest::newRow("2,000 expressions") << "" << onePage(receiptBand(textObjects(report::mostExpressions, "[PAGE#]")));
        // The format is 100 characters: ¥#,##0.00 is nine characters and 91 x's follow.
        QTest::newRow("format of 100 characters")
            << "" << onePage(receiptBand(textObject("[DB1.\"合计金额\"]", " format=\"¥#,##0.00" + QByteArray(91, 'x') + "\"")));
        // Link, field reference, functions and page variables written in another case still
        // resolve, unlike the name lookups on the engine, which match case.
        QTest::newRow("names in another case")
            << "" << onePage("<band kind=\"MasterData\" name=\"MasterData1\" height=\"40\" link=\"db1\">\n"
                             + textObject("[大写(SUM(&lt;Db1.\"押金\"&gt;))] [page#]/[TotalPages#] [Count()]") + "</band>\n");
    }

    void soundTemplatesLoad()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        // ASSETS_DIR names the folder of shipped templates; rows without a file write their
        // content to a temporary file instead.
        QString path = QStringLiteral(ASSETS_DIR "/") + file;
        if (file.isEmpty()) {
            path = dir.filePath(QStringLiteral("sound.fr3"));
            write(path, content);
        }
        ReadyEngine ready;
        QCOMPARE(ready.engine.loadFromFile(path), QString());
        QVERIFY(ready.engine.findPage(QStringLiteral("Page1")));
        // A loaded template also passes checkTemplate against the engine's links and functions.
        QCOMPARE(ready.engine.checkTemplate(ready.engine.layout()), QString());
    }

    // Something other than a file under the template's name is named for
    // what it is; a pipe is never opened (that would wait for a writer).
    void notARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("a folder") << "folder" << "这是一个文件夹";
        QTest::newRow("a pipe") << "fifo" << "这是一个管道（FIFO），不是普通文件";
        QTest::newRow("a device") << "device" << "这是一个设备，不是普通文件";
    }
    void notARegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        const QString path = dir.filePath(kind + QStringLiteral("-押金.fr3"));
        // The path in the file system's encoding, since mkfifo takes a C string.
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        ReportEngine engine;
        const QString message = engine.loadFromFile(path);
        // Opening fails before any parsing, so the message says the file cannot be opened rather
        // than that it is damaged.
        QCOMPARE(message, QStringLiteral("报表格式文件“%1”无法打开（%2）。将使用内置格式。").arg(QDir::toNativeSeparators(path), told));
        QCOMPARE(described(engine.layout()), described(report::ReportTemplate::builtIn()));
    }

    // A save that fails names the file and the cause; a full disk leaves
    // the template there as it was, never cut short.
    void failedSaveNamesTheFile_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<QString>("cause");
        QTest::newRow("folder missing") << false << "文件或文件夹不存在";
        QTest::newRow("full disk") << true << "磁盘已满";
    }
    void failedSaveNamesTheFile()
    {
        QFETCH(bool, fullDisk);
        QFETCH(QString, cause);
        std::unique_ptr<SmallDisk> disk;
        // This folder is never created, which gives the missing-folder cause.
        QString path = dir.filePath(QStringLiteral("无此文件夹/收据.fr3"));
        const QByteArray before = "<the user's own layout/>";
        if (fullDisk) {
            disk = std::make_unique<SmallDisk>(SmallDisk::Kind::Empty);
            // Where mounting is not permitted the row is skipped with SmallDisk's reason.
            if (!disk->isMounted())
                QSKIP(SmallDisk::notAllowed);
            path = disk->filePath(QStringLiteral("收据.fr3"));
            // A file with known bytes is written before the disk is filled, so a save on the full
            // disk can be checked to leave it untouched.
            write(path, before);
            disk->fill();
        }
        ReportEngine engine;
        engine.layout() = everything();
        const QString message = engine.saveToFile(path);
        QCOMPARE(message, QStringLiteral("报表格式文件“%1”无法保存：%2").arg(QDir::toNativeSeparators(path), cause));
        if (fullDisk) {
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), before);
        } else {
            // With no folder, no file appears at all.
            QVERIFY(!QFileInfo::exists(path));
        }
    }
};

// QTEST_GUILESS_MAIN builds a QCoreApplication: loading and saving templates need no widgets,
// unlike the preview tests.
QTEST_GUILESS_MAIN(TstReportTemplate)
#include "tst_report_template.moc"
