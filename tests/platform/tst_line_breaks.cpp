/*
 * Checks balancedLines, which splits a message into lines no wider than the message box's text
 * area for the given font metrics. The data-driven test runs real messages at two type sizes and
 * walks the returned lines back through the original text. It checks that lines occur in order,
 * that only whitespace and paragraph ends fall between them, and that each break respects
 * punctuation, word, path and quote rules. noLoneParticle checks that a two-line wrap is evened
 * out.
 */
#include "platform/ui/line_breaks.h"
#include "platform/ui/skin.h"

#include <QtTest>

#include <QFontMetrics>
#include <QTextBoundaryFinder>

namespace {

// The room of the message box's text.
constexpr int boxWidth = 251;

// closing characters may not begin a line and opening ones may not end one, in both CJK and ASCII
// forms.
const QString closing = QStringLiteral("，。、；：？！）」』》〉】〕”’…%)]}");
const QString opening = QStringLiteral("“‘（「『《〈【〔([{");

bool isWordChar(QChar c)
{
    // ASCII letters, digits and _-.: form one word, so names and times such as 10:45 are not split
    // inside.
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || QStringLiteral("_-.:").contains(c));
}

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

// Counts user-perceived characters, so an emoji made of a surrogate pair counts once;
// toNextBoundary returns -1 at the end, which ends the loop, and empty text gives 0.
int graphemeCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The text between the nearest quotes round `at`, or empty outside quotes.
QString quotedAround(const QString &text, qsizetype at)
{
    // Inside quotes means the last opening quote before `at` is later than the last closing one; a
    // missing closing quote after `at` also gives empty.
    const qsizetype open = text.lastIndexOf(u'“', at - 1);
    if (open < 0 || text.lastIndexOf(u'”', at - 1) > open)
        return {};
    const qsizetype close = text.indexOf(u'”', at);
    return close < 0 ? QString() : text.mid(open + 1, close - open - 1);
}

} // namespace

class TstLineBreaks : public QObject {
    Q_OBJECT
private slots:
    // Messages of the program, broken for the message box in its normal
    // and its smallest type: every line fits, breaks fall where a reader
    // expects them, and nothing but a space at a break is lost.
    void messagesBreakWhereAReaderExpects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("wordWiderThanLine");
        const struct {
            const char *name, *text;
            bool tooWide;
        } messages[] = {
            {"restore question", "用2026-12-13 10:45的备份恢复数据吗？\n现在的数据先做一份备份，然后被替换：那次备份以后的修改将不在恢复的数据里。", false},
            {"restored, two paths",
             "已用备份“/home/landlord/租房/备份/Data_2026-12-13_104500.dx”恢复数据。原来的数据已备份，并改名保留为"
             "“/home/landlord/租房/Data.dx.恢复前-20261213-104500”。\n请重新登录。",
             false},
            {"damaged, engine words", "数据文件“/home/landlord/Data.dx”已损坏，读不出来（database disk image is malformed）。", false},
            {"backslash path", "数据文件“C:\\Users\\landlord\\Documents\\租房\\Data.dx”正被另一个程序使用，等了5秒仍未让出。", false},
            {"clauses", "该房屋还有未结清的租金单据，删除后这些单据将无法再按房屋查询，请先处理单据后再删除房屋资料。", false},
            {"quoted address", "地址“幸福里3栋101”\n改为“幸福里3栋102”。\n它的12张单据和2位租户\n是否随之改为新地址?", false},
            {"month run refused", "“幸福里3栋101”的单据不能保存：\n“电费金额”的数值太大，数据文件只能保存到 -999999999999.99。\n本月开单一张也没有保存，请改正后再保存全部。", false},
            {"emoji kept whole", "租户“😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀”的备注里有表情符号。", false},
            {"a word wider than the line", "文件名“abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij.dx”太长。", true},
            {"empty lines", "\n\n", false},
            {"a button's name in quotes",
             "这个格式没有连到 DB1 的数据区，\n印出的收据上将没有任何单据。\n仍然保存吗？（可用“恢复默认格式”找回）", false},
        };
        // Each message runs at 13 and 10 pixels, giving rows such as "clauses, 10 px".
        for (const auto &m : messages)
            for (int pixels : {13, 10})
                QTest::addRow("%s, %d px", m.name, pixels) << QString::fromUtf8(m.text) << pixels << m.tooWide;
    }
    void messagesBreakWhereAReaderExpects()
    {
        QFETCH(QString, text);
        QFETCH(int, pixels);
        QFETCH(bool, wordWiderThanLine);
        const QFontMetrics metrics(skin::font(pixels, true));
        const QStringList lines = balancedLines(text, metrics, boxWidth);
        const QStringList paragraphs = text.split(u'\n');

        // at is the position in text just after the previous line; paragraph counts the paragraph
        // ends reached.
        qsizetype at = 0;
        int paragraph = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString &line = lines[i];
            const QString why = QStringLiteral("line %1 “%2” of\n%3").arg(i).arg(line, lines.join(u'\n'));
            // A single grapheme may be wider than the box and is exempt from the width check.
            if (graphemeCount(line) > 1)
                QVERIFY2(metrics.horizontalAdvance(line) <= boxWidth, qPrintable(why));
            // Each line must occur at or after the end of the previous one; -1 from indexOf fails
            // the check.
            const qsizetype start = text.indexOf(line, at);
            QVERIFY2(start >= at, qPrintable(why));
            // Only spaces and paragraph ends lie between two lines.
            QVERIFY2(text.mid(at, start - at).trimmed().isEmpty(), qPrintable(why));
            at = start + line.size();
            // A line that ends its paragraph or the text is not a chosen break: the newline is
            // stepped over and no break rules apply.
            if (at >= text.size() || text.at(at) == u'\n') {
                ++paragraph;
                at += 1;
                continue;
            }
            if (text.at(at).isSpace())
                continue; // a break at a space
            // A break inside a paragraph with no space: the characters on either side are checked
            // against the punctuation sets and word characters.
            const QChar before = text.at(at - 1), after = text.at(at);
            QVERIFY2(!closing.contains(after), qPrintable(why));
            QVERIFY2(!opening.contains(before), qPrintable(why));
            // Skipped for the message whose ASCII word is wider than the line, which can only be
            // cut inside that word.
            if (!wordWiderThanLine)
                QVERIFY2(!(isWordChar(before) && isWordChar(after)), qPrintable(why));
            // Inside a quoted path the break must follow / or \; inside other quoted text a break
            // is allowed only when the quote has more than 12 graphemes.
            const QString quoted = quotedAround(text, at);
            if (!wordWiderThanLine && (quoted.contains(u'/') || quoted.contains(u'\\')))
                QVERIFY2(isSeparator(before), qPrintable(why));
            else if (!wordWiderThanLine)
                QVERIFY2(quoted.isEmpty() || graphemeCount(quoted) > 12, qPrintable(why)); // a short name stays whole
            // No paragraph ends in a line of a lone word.
            const qsizetype nextEnd = text.indexOf(lines.value(i + 1), at) + lines.value(i + 1).size();
            // nextEnd is where the next line ends in the text; when it ends a paragraph, that line
            // must have more than two graphemes.
            if (nextEnd >= text.size() || text.at(nextEnd) == u'\n')
                QVERIFY2(graphemeCount(lines.value(i + 1)) > 2, qPrintable(why));
        }
        // "\n\n" splits into three paragraphs, so even empty ones must each be closed, and the
        // whole text consumed.
        QCOMPARE(paragraph, int(paragraphs.size()));
        QVERIFY(at >= text.size());
    }

    // Where a plain wrap would leave "吗？" alone on a line, the lines are
    // evened out.
    void noLoneParticle()
    {
        const QFontMetrics metrics(skin::font(13, true));
        const QString question = QStringLiteral("用2026-12-13 10:45的备份恢复数据吗？");
        // Just 2 pixels wider than the question without its last two characters, so a plain wrap
        // would leave only 吗？ on the second line.
        const int width = metrics.horizontalAdvance(question.chopped(2)) + 2;
        const QStringList lines = balancedLines(question, metrics, width);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.join(QString()).remove(u' '), QString(question).remove(u' '));
        // The second line holds more than two graphemes and the widths of the two lines differ by
        // less than half the box.
        QVERIFY2(graphemeCount(lines[1]) > 2, qPrintable(lines.join(u'|')));
        const int first = metrics.horizontalAdvance(lines[0]), second = metrics.horizontalAdvance(lines[1]);
        QVERIFY2(qAbs(first - second) < width / 2, qPrintable(lines.join(u'|')));
    }
};

QTEST_MAIN(TstLineBreaks)
#include "tst_line_breaks.moc"
