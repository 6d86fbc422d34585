/*
 * Tests the message boxes by driving real dialogs. Before each Msg helper is called, a callback is
 * registered with onNextModal. The callback inspects the open box and answers it with a click or
 * key. The test then compares the helper's return value. The checks cover which button or key
 * gives which result, how text breaks, centres and scrolls (measured from rendered pixels),
 * plain-text display, placement on screen, the drag strip, the rounded mask, the close area's
 * hover look and a scripted answerer. After each test, cleanup fails the run if a registered
 * callback was never used.
 */
#include "modal_driver.h"
#include "platform/ui/close_area.h"
#include "dialogs/message_box.h"
#include "message_script.h"
#include "dialogs/msg_form.h"
#include "platform/ui/skin_panel.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// A pixel counts as text when it is darker than gray 110 and not fully transparent. For example,
// an opaque pixel of gray 100 counts, but a black pixel with alpha 0 does not. This finds drawn
// glyphs without knowing the label's colours.
bool isInk(QRgb pixel)
{
    return qGray(pixel) < 110 && qAlpha(pixel) > 0;
}

// The box around the dark text pixels of a rendered label.
QRect inkBounds(QWidget &label)
{
    // The label is rendered as it stands now. Each ink pixel is merged as a 1x1 rect, and since
    // merging with a null QRect yields the other rect, a label with no ink returns an empty rect.
    const QImage image = label.grab().toImage();
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Where the next message box stands while it is open.
QRect nextMessagePlace()
{
    // This stays a null rect if the callback never runs. The callback only records the frame
    // geometry; nothing in it answers the box.
    QRect placed;
    onNextModal([&](QDialog &box) { placed = box.frameGeometry(); });
    // The text is fixed, because only the box's position is measured.
    MsgInfo(QStringLiteral("已保存"));
    return placed;
}

// Any kind other than info, save or confirm goes to MsgQuestionDefaultNo, so the "question" rows
// reach it by default.
int ask(const QString &kind, const QString &text)
{
    if (kind == QLatin1String("info"))
        return MsgInfo(text);
    if (kind == QLatin1String("save"))
        return MsgSaveChanges(text);
    return kind == QLatin1String("confirm") ? MsgConfirm(text) : MsgQuestionDefaultNo(text);
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // This runs after every data row. A true result from dropPendingModals means a callback
    // registered by the test was left unused.
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void results_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("result");
        // An info box answers 6 for its button, Enter and Escape alike. Only the close area, with
        // either mouse button, gives 0.
        QTest::newRow("info: 确定") << "info" << "BitBtn3" << 6;
        QTest::newRow("info: Enter") << "info" << "enter" << 6;
        QTest::newRow("info: Escape") << "info" << "escape" << 6;
        QTest::newRow("info: close area") << "info" << "close" << 0;
        QTest::newRow("info: close area, right button") << "info" << "close-right" << 0;
        QTest::newRow("confirm: 是") << "confirm" << "BitBtn1" << 6;
        QTest::newRow("confirm: 否") << "confirm" << "BitBtn2" << 0;
        QTest::newRow("confirm: Enter") << "confirm" << "enter" << 6;
        QTest::newRow("confirm: Escape") << "confirm" << "escape" << 0;
        QTest::newRow("confirm: close area") << "confirm" << "close" << 0;
        QTest::newRow("question: 是") << "question" << "BitBtn1" << 6;
        QTest::newRow("question: 否") << "question" << "BitBtn2" << 0;
        // Unlike confirm, Enter on a question box answers 0, the same as 否.
        QTest::newRow("question: Enter answers 否") << "question" << "enter" << 0;
        QTest::newRow("question: Escape") << "question" << "escape" << 0;
        QTest::newRow("save: 保存") << "save" << "BitBtn1" << 6;
        // Only the save box has three outcomes: 6, 7 and 0.
        QTest::newRow("save: 不保存") << "save" << "BitBtn2" << 7;
        QTest::newRow("save: 取消") << "save" << "BitBtn6" << 0;
        QTest::newRow("save: Enter saves") << "save" << "enter" << 6;
        QTest::newRow("save: Escape goes back") << "save" << "escape" << 0;
        QTest::newRow("save: close area goes back") << "save" << "close" << 0;
    }
    void results()
    {
        QFETCH(QString, kind);
        QFETCH(QString, action);
        QFETCH(int, result);
        // An info box shows only BitBtn3. The other kinds show BitBtn1 and BitBtn2, and save also
        // shows BitBtn6.
        const bool info = kind == QLatin1String("info");
        bool acted = false;
        onNextModal([&](QDialog &box) {
            // The title reads 确认 only for confirm; every other kind shows 提示.
            QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Label44"))->text(),
                     kind == QLatin1String("confirm") ? QStringLiteral("确认") : QStringLiteral("提示"));
            QCOMPARE(box.findChild<QWidget *>(QStringLiteral("Panel2"))->isVisible(), false);
            QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->isVisible(), !info);
            QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("BitBtn2"))->isVisible(), !info);
            QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->isVisible(), info);
            const bool three = kind == QLatin1String("save");
            QCOMPARE(box.findChild<QPushButton *>(QStringLiteral("BitBtn6"))->isVisible(), three);
            if (three) {
                QStringList captions;
                for (const char *name : {"BitBtn1", "BitBtn2", "BitBtn6"})
                    captions << box.findChild<QPushButton *>(QLatin1String(name))->text();
                QCOMPARE(captions, QStringList({"保存", "不保存", "取消"}));
            }
            // This is set only after all the checks pass. A failing QCOMPARE returns from the
            // callback early, so acted stays false and the check after the call fails too.
            acted = true;
            auto *closeArea = box.findChild<CloseArea *>(QStringLiteral("Label37"));
            if (action == QLatin1String("enter"))
                QTest::keyClick(keyTarget(box), Qt::Key_Return);
            else if (action == QLatin1String("escape"))
                QTest::keyClick(keyTarget(box), Qt::Key_Escape);
            else if (action == QLatin1String("close"))
                QTest::mouseClick(closeArea, Qt::LeftButton);
            else if (action == QLatin1String("close-right"))
                QTest::mouseClick(closeArea, Qt::RightButton);
            else
                QTest::mouseClick(box.findChild<QPushButton *>(action), Qt::LeftButton);
            // This is checked inside the callback, right after the action and before the helper
            // returns.
            QVERIFY2(!box.isVisible(), "the box must close");
        });
        QCOMPARE(ask(kind, QStringLiteral("要继续吗？")), result);
        QVERIFY(acted);
    }

    // The callers break lines with "\r"; the label must show them as lines,
    // centred both ways, and nothing may be cut off.
    void textWrapsAndCentres_data()
    {
        QTest::addColumn<QString>("text");
        // shown is the input with each "\r" or "\r\n" turned into one "\n". lines is how many
        // drawn lines the ink must span.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << "保存成功！" << "保存成功！" << 1;
        QTest::newRow("carriage return") << "提示：\r系统至少要保留一个帐号！" << "提示：\n系统至少要保留一个帐号！" << 2;
        QTest::newRow("CR LF is one break") << "错误信息:\r\nno such table" << "错误信息:\nno such table" << 2;
        // The input has no break, yet three lines are expected: all of them come from wrapping.
        QTest::newRow("long line wraps")
            << "该房屋还有未结清的租金单据，删除后这些单据将无法再按房屋查询，请先处理单据后再删除房屋资料。"
            << "该房屋还有未结清的租金单据，删除后这些单据将无法再按房屋查询，请先处理单据后再删除房屋资料。" << 3;
        const QString uncounted = QStringLiteral(
            "单据 000010、000012 已经打印，但打印次数没能记入数据文件：\r数据文件“/home/landlord/Data.dx”正被另一个"
            "程序使用，等了5秒仍未让出。请等它用完或关闭它之后再试。\r程序记着这些次数，会在下次保存或打印时再记入。");
        // Every CR becomes LF to form the expected text. Seven lines are expected, and by the
        // row's name the box must shrink its type to fit.
        QTest::newRow("too long for the box: smaller type") << uncounted << QString(uncounted).replace(QLatin1Char(0x0d), QLatin1Char(0x0a)) << 7;
    }
    void textWrapsAndCentres()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        onNextModal([&](QDialog &box) {
            auto *label = box.findChild<QLabel *>(QStringLiteral("Label1"));
            // Lines are broken where they fit; the text's own breaks stay.
            QCOMPARE(QString(label->text()).remove(u'\n'), QString(shown).remove(u'\n'));
            // Wrapping may add breaks but must not lose the text's own, so the count can only
            // grow.
            QVERIFY(label->text().count(u'\n') >= shown.count(u'\n'));
            // The label is at least as tall as its wrapped text needs at its current width, so no
            // line falls below its bottom edge.
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
            const QRect ink = inkBounds(*label);
            // The label must actually have drawn something, otherwise the bounds checks below
            // would test nothing.
            QVERIFY(!ink.isEmpty());
            // Inside the label with room to spare: nothing clipped.
            QVERIFY2(ink.left() > 0 && ink.top() > 0 && ink.right() < label->width() - 1
                         && ink.bottom() < label->height() - 1,
                     qPrintable(QStringLiteral("ink %1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
            // Full-width punctuation inks only the left half of its cell,
            // so allow half a character of slack.
            const QPoint centre = ink.center() - label->rect().center();
            // For example, ink centred at (105,40) in a label centred at (100,40) is off by 5,0
            // and passes.
            QVERIFY2(qAbs(centre.x()) <= 7 && qAbs(centre.y()) <= 4,
                     qPrintable(QStringLiteral("off centre by %1,%2").arg(centre.x()).arg(centre.y())));
            const int lineHeight = label->fontMetrics().lineSpacing();
            // Ink height is rounded to whole lines. With lineSpacing 20, an ink height of 50 gives
            // (50+10)/20 = 3 lines. Rounding absorbs glyphs inking less than the full spacing.
            QCOMPARE((ink.height() + lineHeight / 2) / lineHeight, lines);
            QTest::keyClick(keyTarget(box), Qt::Key_Return);
        });
        // The return value is ignored; this row tests only how the text looks.
        MsgInfo(text);
    }

    // A long engine text (the problems of a damaged file) is shown whole:
    // the box grows, and past the screen's height its text scrolls; the
    // buttons stay below the text, in the box, on the screen.
    void longMessageShownWhole_data()
    {
        QTest::addColumn<int>("problems");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a few: the box grows") << 4 << false;
        QTest::newRow("a hundred: the text scrolls") << 100 << true;
    }
    void longMessageShownWhole()
    {
        QFETCH(int, problems);
        QFETCH(bool, scrolls);
        QStringList found;
        // Each problem is a distinct phrase, so the text grows with the row's count: 4 problems
        // fit in a taller box, while 100 must scroll.
        for (int i = 0; i < problems; ++i)
            found << QStringLiteral("Tree %1 page %2 cell 3: 2nd reference to page %3").arg(i + 2).arg(100 + i).arg(900 + i);
        const QString text = QStringLiteral("数据文件“/home/landlord/租房/Data.dx”已损坏（") + found.join(QStringLiteral("；"))
                             + QStringLiteral("）。\r最新的完好备份是2026-12-13 10:45做的。是否用它恢复数据？");
        bool shown = false;
        onNextModal([&](QDialog &box) {
            auto *form = static_cast<TMsgForm1 *>(&box);
            QLabel *label = form->Label1;
            // Spaces, CRs and newlines are stripped from both sides. Wherever the box breaks
            // lines, the comparison still proves the whole text is there.
            const auto bare = [](QString t) { return t.remove(u' ').remove(u'\n').remove(u'\r'); };
            QCOMPARE(bare(label->text()), bare(text));
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
            auto *area = box.findChild<QScrollArea *>(QStringLiteral("MessageArea"));
            // A scroll area named MessageArea exists only when the text is too tall to show
            // unscrolled.
            QCOMPARE(area != nullptr, scrolls);
            // Layout checks use the scroll area when there is one, and the label otherwise.
            QWidget *textArea = scrolls ? static_cast<QWidget *>(area) : label;
            if (scrolls)
                QVERIFY(area->verticalScrollBar()->maximum() > 0);
            // The box must be taller than its normal client height in both rows, since long text
            // makes it grow.
            QVERIFY(box.height() > TMsgForm1::clientHeight);
            QVERIFY(form->Panel1->rect().contains(textArea->geometry()));
            for (QPushButton *button : {form->BitBtn1, form->BitBtn2}) {
                QVERIFY(button->y() > textArea->geometry().bottom());
                QVERIFY(form->Panel1->rect().contains(button->geometry()));
            }
            // The box's whole frame, decorations included, must fit within the screen's available
            // area.
            QVERIFY(box.screen()->availableGeometry().contains(box.frameGeometry()));
            shown = true;
            // Escape answers a question box with 0, which the helper's result confirms below.
            QTest::keyClick(keyTarget(box), Qt::Key_Escape);
        });
        QCOMPARE(MsgQuestionDefaultNo(text), 0);
        QVERIFY(shown);
    }

    // Neither box lets the text become markup.
    void textIsShownAsTyped()
    {
        onNextModal([](QDialog &box) {
            auto *label = box.findChild<QLabel *>(QStringLiteral("Label1"));
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QCOMPARE(label->text(), QStringLiteral("<b>A101</b>"));
            // What is drawn is the whole text, tags included: markup would
            // show only "A101", about half as wide.
            const QFontMetrics metrics = label->fontMetrics();
            const int typed = metrics.horizontalAdvance(QStringLiteral("<b>A101</b>"));
            // For example, if the typed text measures 80 pixels, the ink must be wider than 60.
            // Markup would draw only "A101" and fall short.
            QVERIFY2(inkBounds(*label).width() > typed * 3 / 4,
                     qPrintable(QStringLiteral("ink %1 of %2").arg(inkBounds(*label).width()).arg(typed)));
        });
        MsgInfo(QStringLiteral("<b>A101</b>"));
    }

    // A message stands in the middle of the main window, or of the screen
    // when no window is on show.
    void placement_data()
    {
        QTest::addColumn<bool>("mainWindowShown");
        QTest::newRow("over the main window") << true;
        QTest::newRow("no window on show") << false;
    }
    void placement()
    {
        QFETCH(bool, mainWindowShown);
        MainWindowStandIn main;
        main.move(40, 30);
        if (mainWindowShown) {
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
        }
        const QRect placed = nextMessagePlace();
        const QRect over = mainWindowShown ? main.frameGeometry() : main.screen()->availableGeometry();
        QVERIFY2(centredOver(placed, over), qPrintable(QStringLiteral("box at %1,%2, middle of %3,%4 %5x%6")
                                                           .arg(placed.x()).arg(placed.y()).arg(over.x())
                                                           .arg(over.y()).arg(over.width()).arg(over.height())));
    }

    // Over a main window dragged half off the screen, the message stays on
    // it, as close to the window's middle as it can.
    void staysOnTheScreen()
    {
        MainWindowStandIn main;
        const QRect room = main.screen()->availableGeometry();
        // The window's left edge is 300 pixels from the screen's right. A box centred over the
        // window would cross the edge, so it must be pushed left until its right edge meets the
        // screen's.
        main.move(room.right() - 300, 40);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        const QRect placed = nextMessagePlace();
        QVERIFY(room.contains(placed));
        QCOMPARE(placed.right(), room.right());
        // Only the horizontal position is clamped; vertically the box still centres on the window.
        QCOMPARE(placed.center().y(), main.frameGeometry().center().y());
    }

    // Only the left button in the top 30 pixels moves the window; a press
    // on the title label counts wherever it lands on the label.
    void dragStrip_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("moves");
        QTest::newRow("top edge") << "form" << int(Qt::LeftButton) << 0 << true;
        // The strip covers rows 0 to 29; row 30 is the first outside it.
        QTest::newRow("last row of the strip") << "form" << int(Qt::LeftButton) << 29 << true;
        QTest::newRow("just below the strip") << "form" << int(Qt::LeftButton) << 30 << false;
        QTest::newRow("on the panel") << "form" << int(Qt::LeftButton) << 120 << false;
        QTest::newRow("right button in the strip") << "form" << int(Qt::RightButton) << 10 << false;
        QTest::newRow("title label") << "Label44" << int(Qt::LeftButton) << 12 << true;
        // Rows 12 and 24 are in the title label's own coordinates, and a press anywhere on it
        // starts a drag.
        QTest::newRow("title label, lowest row") << "Label44" << int(Qt::LeftButton) << 24 << true;
        QTest::newRow("title label, right button") << "Label44" << int(Qt::RightButton) << 12 << false;
    }
    void dragStrip()
    {
        QFETCH(QString, pressed);
        QFETCH(int, button);
        QFETCH(int, y);
        QFETCH(bool, moves);
        TMsgForm1 form;
        form.move(300, 200);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Press, move and release positions are given in the target's own coordinates.
        QWidget *target = pressed == QLatin1String("form") ? static_cast<QWidget *>(&form) : form.Label44;
        const auto b = Qt::MouseButton(button);
        const QPoint start = form.pos();
        // The pointer moves by (25,12). A drag must move the form by the same offset, and any
        // other press must leave it still.
        QTest::mousePress(target, b, {}, QPoint(60, y));
        QTest::mouseMove(target, QPoint(85, y + 12));
        QTest::mouseRelease(target, b, {}, QPoint(85, y + 12));
        QCOMPARE(form.pos(), moves ? start + QPoint(25, 12) : start);
    }

    // The corners are cut along a 20 x 20 ellipse, the sides are kept, and
    // the outline reaches one pixel past the right and bottom edges.
    void roundedOutline_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("inside");
        QTest::newRow("top left corner") << QPoint(0, 0) << false;
        // The form is 414 x 249, so (413,248) is its last pixel and lies in a cut corner.
        QTest::newRow("bottom right corner") << QPoint(413, 248) << false;
        QTest::newRow("inside the top left curve") << QPoint(3, 3) << true;
        QTest::newRow("outside the top left curve") << QPoint(1, 3) << false;
        QTest::newRow("middle of the top edge") << QPoint(207, 0) << true;
        QTest::newRow("middle of the left edge") << QPoint(0, 124) << true;
        // The mask includes column 414, one past the form's width, but not column 415.
        QTest::newRow("one past the right edge") << QPoint(414, 124) << true;
        QTest::newRow("two past the right edge") << QPoint(415, 124) << false;
    }
    void roundedOutline()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, inside);
        TMsgForm1 form;
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        // The mask points above assume this exact size.
        QCOMPARE(form.size(), QSize(414, 249));
        QCOMPARE(form.mask().contains(point), inside);
    }

    void closeAreaLightsUpUnderThePointer()
    {
        TMsgForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // This grabs the close area's part of the form, before any hover, to compare against the
        // hot look.
        const QImage normal = form.grab(form.Label37->geometry()).toImage();
        // A synthetic enter event at (13,12) sets the hot state without moving a real pointer.
        QEnterEvent enter(QPointF(13, 12), QPointF(13, 12), form.Label37->mapToGlobal(QPointF(13, 12)));
        QApplication::sendEvent(form.Label37, &enter);
        QVERIFY(form.Label37->isHot());
        const QImage hot = form.grab(form.Label37->geometry()).toImage();
        // At (6,12), the hot look must be more than 40 units redder than the normal one.
        QVERIFY(qRed(hot.pixel(6, 12)) > qRed(normal.pixel(6, 12)) + 40);
        // Pressing returns it to the normal look before the release closes.
        QTest::mousePress(form.Label37, Qt::LeftButton);
        QVERIFY(!form.Label37->isHot());
        // A leave event after the press must also leave it not hot.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form.Label37, &leave);
        QVERIFY(!form.Label37->isHot());
    }

    void answererStandsInForTheWindow()
    {
        {
            ModalWatch watch;
            // Scripted with {0}, the first box answers 0 and the two after answer 6. titles and
            // texts record each box's title and text, with the "\r" kept as given.
            MessageScript script({0});
            QCOMPARE(MsgConfirm(QStringLiteral("删除?\r确定")), 0);
            QCOMPARE(MsgInfo(QStringLiteral("已保存")), 6);
            QCOMPARE(MsgConfirm(QStringLiteral("再来?")), 6);
            QCOMPARE(script.titles, QStringList({"确认", "提示", "确认"}));
            QCOMPARE(script.texts, QStringList({"删除?\r确定", "已保存", "再来?"}));
            // The test expects the watch to have seen no dialog while the script answered.
            QCOMPARE(watch.seen(), 0);
        }
        // Without a script the window is back: Enter answers it with 6.
        onNextModal([](QDialog &box) { QTest::keyClick(keyTarget(box), Qt::Key_Return); });
        // The script has gone out of scope here, so the box is answered from the callback.
        QCOMPARE(MsgConfirm(QStringLiteral("真的吗?")), 6);
    }

    void screenshots()
    {
        // Screenshots are written only when SCREENSHOT_DIR names a folder; otherwise the test is
        // skipped.
        if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
            QSKIP("SCREENSHOT_DIR is not set");
        onNextModal([](QDialog &box) {
            saveScreenshot(box, QStringLiteral("message.png"));
        });
        MsgInfo(QStringLiteral("提示：\r系统至少要保留一个帐号！"));
        onNextModal([](QDialog &box) {
            saveScreenshot(box, QStringLiteral("confirm.png"));
            auto *closeArea = box.findChild<CloseArea *>(QStringLiteral("Label37"));
            // The same enter event as in the hover test lights the close area, so the second
            // screenshot shows the confirm box's hover look.
            QEnterEvent enter(QPointF(13, 12), QPointF(13, 12), closeArea->mapToGlobal(QPointF(13, 12)));
            QApplication::sendEvent(closeArea, &enter);
            saveScreenshot(box, QStringLiteral("confirm_close_hover.png"));
        });
        MsgConfirm(QStringLiteral("确定要删除这张租金单据吗？"));
        onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("save_changes.png")); });
        MsgSaveChanges(QStringLiteral("【房屋资料】已修改，尚未保存。\r是否保存?"));
        onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("history_follows.png")); });
        MsgYesNoCancel(QStringLiteral("地址“幸福里3栋101”\r改为“幸福里3栋102”。\r它的12张单据和2位租户\r是否随之改为新地址?"));
        onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("address_taken.png")); });
        MsgInfo(QStringLiteral("错误信息:\r另一套房屋也用地址“幸福里3栋101”，\r单据和租户过去会与它的混在一起。\r请换一个地址，或答“否”只改房屋。"));
    }
};

// QTEST_MAIN creates a QApplication, which every test here needs because they show widgets.
QTEST_MAIN(TestMessageBox)
#include "tst_message_box.moc"
