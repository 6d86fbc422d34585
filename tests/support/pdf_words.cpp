/*
 * Checks printed reports by reading the words of a PDF, with their positions, from pdftotext -bbox
 * and converting those positions from points to millimetres. While a PdfPrinter lives,
 * ReportEngine prints to a PDF file. pdfLineOf gathers the words at the same height as a given
 * word. textsNotShownWhole gives each word to the smallest drawn-text box that holds its centre.
 * It then reports words outside every box, words spilling past their box, and boxes whose words do
 * not spell their text.
 */
#include "pdf_words.h"

#include "platform/report/report_engine.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace {

// One point is 1/72 inch, so 72 points become 25.4 mm.
constexpr double mmPerPoint = 25.4 / 72;

QString withoutBlanks(const QString &text)
{
    QString kept;
    for (QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}

// Words in reading order: lines from the top, words from the left.
void sortByLines(QList<PdfWord> &words)
{
    // Sorting by the height of each word's centre makes every line a contiguous run.
    std::sort(words.begin(), words.end(),
              [](const PdfWord &a, const PdfWord &b) { return a.rect.center().y() < b.rect.center().y(); });
    QList<PdfWord> sorted;
    for (qsizetype start = 0; start < words.size();) {
        qsizetype end = start + 1;
        const double middle = words[start].rect.center().y();
        // A word joins the line while its centre lies less than half the first word's height below
        // the first word's centre. With a first word centred at 10 and 4 high, a word centred at
        // 11.9 joins the line, and one centred at 12 starts the next.
        while (end < words.size() && words[end].rect.center().y() - middle < words[start].rect.height() / 2)
            ++end;
        QList<PdfWord> line = words.mid(start, end - start);
        std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.rect.x() < b.rect.x(); });
        sorted << line;
        start = end;
    }
    words = sorted;
}

QString unescaped(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    // &amp; is replaced last, so that "&amp;lt;" becomes "&lt;" and not "<".
    return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

} // namespace

PdfPrinter::PdfPrinter(const QString &paper) : paper(paper)
{
    // Each print gets a new printer that writes to the same file.
    ReportEngine::setPrinterSource([paper] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(paper);
        return printer;
    });
    // The print dialog of the preview's 打印 takes the printer as it is.
    ReportEngine::setPrinterChoice([](QPrinter &, QWidget *) { return true; });
}

PdfPrinter::~PdfPrinter()
{
    // Clearing both hooks keeps later prints from writing to this file.
    ReportEngine::setPrinterSource({});
    ReportEngine::setPrinterChoice({});
}

bool hasPdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QList<PdfWord> pdfWords(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                               path, QStringLiteral("-")});
    // A failure or a timeout gives an empty list, the same result as a PDF with no words.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    // Starts at -1 so that the first page tag raises it to 0, which makes page numbers zero-based.
    int page = -1;
    for (const QRegularExpressionMatch &m : tag.globalMatch(html)) {
        // The expression matches either a page tag or a word. Page tags only advance the page
        // count.
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.append({page, QRectF(from * mmPerPoint, to * mmPerPoint),
                      unescaped(m.captured(5))});
    }
    return words;
}

QStringList pdfLineOf(const QList<PdfWord> &words, int page, const QString &text)
{
    // When several words match, the first one found sets the line.
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const PdfWord &w) { return w.page == page && w.text == text; });
    if (found == words.end())
        return {};
    QList<PdfWord> line;
    for (const PdfWord &word : words)
        if (word.page == page && qAbs(word.rect.center().y() - found->rect.center().y()) < found->rect.height() / 2)
            line << word;
    std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.rect.x() < b.rect.x(); });
    QStringList texts;
    for (const PdfWord &word : line)
        texts << word.text;
    return texts;
}

QStringList textsNotShownWhole(const QList<PdfWord> &words, int page, const report::PreparedPage &prepared, bool below)
{
    const auto area = [&](const report::DrawnText &text) {
        QRectF r = text.rect;
        // With below set, the box reaches down to the bottom of the page, so text may run on below
        // its box.
        if (below)
            r.setBottom(prepared.size.height());
        return r;
    };
    std::vector<QList<PdfWord>> inside(prepared.texts.size());
    QStringList faults;
    for (const PdfWord &word : words) {
        if (word.page != page)
            continue;
        const report::DrawnText *owner = nullptr;
        size_t at = 0;
        for (size_t i = 0; i < prepared.texts.size(); ++i) {
            const report::DrawnText &text = prepared.texts[i];
            const QRectF r = area(text);
            // Boxes with empty text are skipped. When boxes are nested, the one with the smallest
            // area wins, so a word inside an inner box belongs to that box.
            if (!text.text.isEmpty() && r.contains(word.rect.center())
                && (!owner || r.width() * r.height() < area(*owner).width() * area(*owner).height())) {
                owner = &text;
                at = i;
            }
        }
        // A little for the rounding of the PDF's coordinates and of the
        // font's box, far less than a character.
        constexpr double slack = 0.5;
        if (!owner)
            faults << QStringLiteral("outside every box: ") + word.text;
        else if (!area(*owner).adjusted(-slack, -slack, slack, slack).contains(word.rect))
            faults << QStringLiteral("past the box of ") + owner->text + QStringLiteral(": ") + word.text;
        else
            inside[at] << word;
    }
    for (size_t i = 0; i < prepared.texts.size(); ++i) {
        // Spaces are ignored in the comparison, so the words "合计" and "100" in a box whose text is
        // "合计 100" both give "合计100" and match.
        sortByLines(inside[i]);
        QString shown;
        for (const PdfWord &word : inside[i])
            shown += word.text;
        if (withoutBlanks(shown) != withoutBlanks(prepared.texts[i].text))
            faults << prepared.texts[i].text + QStringLiteral(": ") + shown;
    }
    return faults;
}
