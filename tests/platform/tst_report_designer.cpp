// The designer driven as a user drives it: mouse, keys, its panels, save.
#include "dialogs/message_box.h"
#include "dialogs/program_messages.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_items.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/design_view.h"
#include "platform/report/designer/field_list.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/designer/template_edits.h"
#include "platform/report/report_engine.h"
#include "platform/report/template_xml.h"
#include "report_builders.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using report::ReportObject;
using report::ReportTemplate;

namespace {

// One master band of 40 mm reading "DB1", a field and a title on it.
ReportTemplate smallReceipt()
{
    // Geometries are in mm within the band: Memo1 at 10,5 sized 40×6 and Memo2 at 30,20 sized
    // 60×8, the numbers many tests below compare against.
    return build::single(build::page(
        QStringLiteral("Page1"), 210, 297,
        {build::band(report::Band::Kind::MasterData, QStringLiteral("MasterData1"), 40,
                     {build::text(QStringLiteral("Memo1"), QRectF(10, 5, 40, 6), QStringLiteral("[DB1.\"金额\"]")),
                      build::text(QStringLiteral("Memo2"), QRectF(30, 20, 60, 8), QStringLiteral("收据"))},
                     QStringLiteral("DB1"))}));
}

QByteArray fileBytes(const QString &path)
{
    // Empty bytes when the file cannot be opened, so a missing file differs from any written
    // template.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList preparedTexts(const ReportEngine &engine)
{
    // Every text of every prepared page, in order, for checking that a field was filled with its
    // data value.
    QStringList texts;
    for (const report::PreparedPage &page : engine.prepared().pages)
        for (const report::DrawnText &text : page.texts)
            texts << text.text;
    return texts;
}

} // namespace

class TstReportDesigner : public QObject {
    Q_OBJECT
    TestDatabase database;
    // Built once in initTestCase and linked as DB1 to each engine; kept here so it outlives every
    // engine and designer.
    std::unique_ptr<QueryDataset> rows;
    QTemporaryDir folder;
    // The file the current designer saves to, set by openDesigner or by a test that writes its own
    // file.
    QString path;
    std::unique_ptr<ReportEngine> engine;
    // Built over *engine; cleanup resets it before the engine it refers to.
    std::unique_ptr<ReportDesigner> designer;

    // The designer open on the small receipt, saved in a fresh file.
    void openDesigner(const ReportTemplate &layout = smallReceipt())
    {
        path = folder.filePath(QStringLiteral("收据.fr3"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The template goes to disk and is loaded through loadFromFile, so saves write back to
        // this path and savedLayout reads it.
        file.write(report::writeTemplate(layout));
        file.close();
        engine = std::make_unique<ReportEngine>();
        engine->setDataLink(QStringLiteral("DB1"), rows.get());
        // An empty string from loadFromFile means the file was accepted; a refusal gives text.
        QCOMPARE(engine->loadFromFile(path), QString());
        designer = std::make_unique<ReportDesigner>(*engine);
        designer->resize(1400, 1000);
        designer->show();
        // Mouse and key events need a shown, exposed window.
        QVERIFY(QTest::qWaitForWindowExposed(designer.get()));
    }

    ReportTemplate savedLayout()
    {
        QString problem;
        // Reads the file last saved; an unreadable file gives a default ReportTemplate, in which
        // lookups find nothing.
        std::optional<ReportTemplate> read = report::readTemplate(fileBytes(path), &problem);
        return read ? *read : ReportTemplate();
    }

    // Maps a point in an object's own mm coordinates to viewport pixels: item to scene, then scene
    // to view.
    QPoint onScreen(const QString &object, QPointF inside)
    {
        ObjectItem *item = designer->scene().objectItem(object);
        return designer->view().mapFromScene(item->mapToScene(inside));
    }

    // Reads from the document's layout, not the scene item; an empty QRectF when no object has
    // that name.
    QRectF geometry(const QString &object)
    {
        const ReportObject *found = report::findObject(designer->document().layout(), object);
        return found ? found->geometry : QRectF();
    }

    // Press, four moves, release, all with the same modifiers; a 40-pixel drag passes 10, 20, 30
    // and 40 pixels from the start.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        QWidget *viewport = designer->view().viewport();
        QTest::mousePress(viewport, Qt::LeftButton, keys, from);
        // In steps, as a hand moves.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(viewport, from + (to - from) * step / 4);
        QTest::mouseRelease(viewport, Qt::LeftButton, keys, to);
    }

    // Actions are found by object name; an unknown name gives null.
    QAction *action(const char *name) { return designer->findChild<QAction *>(QLatin1String(name)); }

private slots:
    void initTestCase()
    {
        installProgramMessages();
        database.db().execute(QStringLiteral("CREATE TABLE t (金额 REAL, 住址 TEXT)"));
        database.db().execute(QStringLiteral("INSERT INTO t VALUES (123.5, '东门1号')"));
        // One row: amount 123.5 and address 东门1号, the value the insert-field and preview tests
        // look for.
        rows = build::rows(database, QStringLiteral("SELECT 金额, 住址 FROM t"));
    }

    void cleanup()
    {
        // The designer goes before the engine it refers to; the check fails when a modal dialog
        // was left pending.
        designer.reset();
        engine.reset();
        QVERIFY(!dropPendingModals());
    }

    void showsTheTemplate()
    {
        openDesigner();
        QVERIFY(designer->scene().objectItem(QStringLiteral("Memo1")));
        QVERIFY(designer->scene().bandItem(QStringLiteral("MasterData1")));
        QCOMPARE(designer->windowTitle(), QStringLiteral("格式设计 - 收据.fr3"));
        saveScreenshot(*designer, QStringLiteral("designer.png"));
    }

    void dragMovesAnObjectThenSaveAndReloadFindIt()
    {
        openDesigner();
        // Converts mm to screen pixels: a 20 mm by 10 mm move becomes qRound(20 × scale) by
        // qRound(10 × scale) pixels.
        const double scale = designer->view().pixelsPerMm();
        const QPoint from = onScreen(QStringLiteral("Memo1"), QPointF(20, 3));
        drag(from, from + QPoint(qRound(20 * scale), qRound(10 * scale)));
        QCOMPARE(geometry(QStringLiteral("Memo1")), QRectF(30, 15, 40, 6));
        QVERIFY(designer->document().isModified());
        // A modified document shows " *" at the end of the window title.
        QVERIFY(designer->windowTitle().endsWith(QStringLiteral(" *")));

        QVERIFY(designer->save());
        QVERIFY(!designer->document().isModified());
        // The saved file and the engine both hold the new geometry, so a save also replaces the
        // engine's layout.
        QCOMPARE(report::findObject(savedLayout(), QStringLiteral("Memo1"))->geometry, QRectF(30, 15, 40, 6));
        // What was saved is the report's layout from now on.
        QCOMPARE(engine->findObject(QStringLiteral("Memo1"))->geometry, QRectF(30, 15, 40, 6));
    }

    void clickShiftClickAndRubberBandSelect()
    {
        openDesigner();
        QWidget *viewport = designer->view().viewport();
        // A click selects Memo2, shift-click adds Memo1, and a second shift-click on Memo1 removes
        // it again.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, onScreen(QStringLiteral("Memo2"), QPointF(30, 4)));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, onScreen(QStringLiteral("Memo1"), QPointF(20, 3)));
        // The one picked first leads: aligning takes its edges.
        QCOMPARE(designer->scene().selectedNames(), (QStringList{QStringLiteral("Memo2"), QStringLiteral("Memo1")}));
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, onScreen(QStringLiteral("Memo1"), QPointF(20, 3)));
        QCOMPARE(designer->scene().selectedNames(), QStringList{QStringLiteral("Memo2")});

        // A frame dragged from empty paper round both.
        const QPoint from = onScreen(QStringLiteral("Memo1"), QPointF(-5, -3));
        const QPoint to = onScreen(QStringLiteral("Memo2"), QPointF(65, 10));
        drag(from, to);
        QCOMPARE(designer->scene().selectedNames().size(), 2);
    }

    void undoAndRedoEveryStep()
    {
        openDesigner();
        const QPoint from = onScreen(QStringLiteral("Memo1"), QPointF(20, 3));
        // A 40-pixel drag whose distance in mm depends on the zoom, so only the changed geometry
        // is kept.
        drag(from, from + QPoint(40, 0));
        const QRectF moved = geometry(QStringLiteral("Memo1"));
        QVERIFY(moved != QRectF(10, 5, 40, 6));
        action("deleteAction")->trigger();
        QVERIFY(!designer->scene().objectItem(QStringLiteral("Memo1")));

        // Undo takes back the delete, then the move, leaving the document unmodified; redo replays
        // them in the same order.
        action("undoAction")->trigger();
        QCOMPARE(geometry(QStringLiteral("Memo1")), moved);
        QVERIFY(designer->scene().objectItem(QStringLiteral("Memo1")));
        action("undoAction")->trigger();
        QCOMPARE(geometry(QStringLiteral("Memo1")), QRectF(10, 5, 40, 6));
        QVERIFY(!designer->document().isModified());
        action("redoAction")->trigger();
        QCOMPARE(geometry(QStringLiteral("Memo1")), moved);
        action("redoAction")->trigger();
        QVERIFY(!designer->scene().objectItem(QStringLiteral("Memo1")));
    }

    void gripsResizeAndTheLowerEdgeSetsABandsHeight()
    {
        openDesigner();
        // A selected object shows grips; the lower-right one sits at its 40,6 corner.
        designer->scene().selectNames({QStringLiteral("Memo1")});
        const double scale = designer->view().pixelsPerMm();
        // The lower right grip, 10 mm further right and 4 mm lower.
        const QPoint grip = onScreen(QStringLiteral("Memo1"), QPointF(40, 6));
        drag(grip, grip + QPoint(qRound(10 * scale), qRound(4 * scale)));
        // The position stays 10,5 while the size grows from 40×6 to 50×10.
        QCOMPARE(geometry(QStringLiteral("Memo1")), QRectF(10, 5, 50, 10));

        designer->scene().clearSelection();
        BandItem *band = designer->scene().bandItem(QStringLiteral("MasterData1"));
        // 150,40 lies on the lower edge of the 40 mm band, clear of objects; dragging it down 25
        // mm gives 40 + 25 = 65.
        const QPoint edge = designer->view().mapFromScene(band->mapToScene(QPointF(150, 40)));
        drag(edge, edge + QPoint(0, qRound(25 * scale)));
        QCOMPARE(report::findBand(designer->document().layout(), QStringLiteral("MasterData1"))->height, 65.0);
    }

    void objectsStayInsideTheirBand()
    {
        openDesigner();
        const double scale = designer->view().pixelsPerMm();
        // Dragged far below the band's lower edge: it stops there, where it
        // still prints with its band.
        const QPoint from = onScreen(QStringLiteral("Memo1"), QPointF(20, 3));
        // 80 mm down would put Memo1's top at 85; it stops at 34, the band height 40 minus the
        // object height 6.
        drag(from, from + QPoint(0, qRound(80 * scale)));
        QCOMPARE(geometry(QStringLiteral("Memo1")), QRectF(10, 34, 40, 6));
        designer->scene().selectNames({QStringLiteral("Memo1")});
        // Ctrl+Down normally adds to the height; at the band's edge Memo1 instead grows upward, to
        // top 33 and height 7, keeping its bottom at 40.
        QTest::keyClick(&designer->view(), Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(geometry(QStringLiteral("Memo1")), QRectF(10, 33, 40, 7));
        // Nor can the band be made lower than what it holds.
        designer->scene().clearSelection();
        designer->scene().setCurrentBand(QStringLiteral("MasterData1"));
        auto *height = designer->findChild<QDoubleSpinBox *>(QStringLiteral("bandHeight"));
        // 20 mm would cut off Memo1, whose bottom is at 40, so the height stays 40 and the spin
        // box shows it again.
        height->setValue(20);
        QCOMPARE(report::findBand(designer->document().layout(), QStringLiteral("MasterData1"))->height, 40.0);
        QCOMPARE(height->value(), 40.0);
    }

    void aClickMovesNothingAndEscapeGivesUpADrag()
    {
        openDesigner();
        designer->scene().selectNames({QStringLiteral("Memo1")});
        // Shift+Right moves Memo1 a tenth, to 10.1.
        QTest::keyClick(&designer->view(), Qt::Key_Right, Qt::ShiftModifier);
        // Undo steps are counted after the key move, so a click that moves nothing must add none.
        const int steps = designer->document().undoStack().count();
        // Off the grid by a tenth: a click leaves it there.
        QTest::mouseClick(designer->view().viewport(), Qt::LeftButton, {}, onScreen(QStringLiteral("Memo1"), QPointF(20, 3)));
        QCOMPARE(geometry(QStringLiteral("Memo1")).x(), 10.1);
        QCOMPARE(designer->document().undoStack().count(), steps);

        QWidget *viewport = designer->view().viewport();
        const QPoint from = onScreen(QStringLiteral("Memo1"), QPointF(20, 3));
        // Press and move start a drag; Escape before the release gives it up, so both the layout
        // and the scene item stay at 10.1,5.
        QTest::mousePress(viewport, Qt::LeftButton, {}, from);
        QTest::mouseMove(viewport, from + QPoint(30, 30));
        QTest::keyClick(&designer->view(), Qt::Key_Escape);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(30, 30));
        QCOMPARE(geometry(QStringLiteral("Memo1")).topLeft(), QPointF(10.1, 5));
        QCOMPARE(designer->scene().objectItem(QStringLiteral("Memo1"))->pos(), QPointF(10.1, 5));
        // The Escape that gives up a drag does not close the designer.
        QVERIFY(designer->isVisible());
        // The next Escape lets go of the selection, the one after closes.
        QTest::keyClick(&designer->view(), Qt::Key_Escape);
        QVERIFY(designer->scene().selectedNames().isEmpty());
        QVERIFY(designer->isVisible());
    }

    void arrowKeys_data()
    {
        // From Memo1 at 10,5 40×6: plain arrows move 1 mm, Shift makes that 0.1 mm, and Ctrl
        // changes the size instead of the position.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QRectF>("after");
        QTest::newRow("right moves a millimetre") << int(Qt::Key_Right) << 0 << QRectF(11, 5, 40, 6);
        QTest::newRow("up moves a millimetre") << int(Qt::Key_Up) << 0 << QRectF(10, 4, 40, 6);
        QTest::newRow("shift moves a tenth") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << QRectF(9.9, 5, 40, 6);
        QTest::newRow("ctrl widens") << int(Qt::Key_Right) << int(Qt::ControlModifier) << QRectF(10, 5, 41, 6);
        QTest::newRow("ctrl shift lowers a tenth")
            << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier) << QRectF(10, 5, 40, 6.1);
    }

    void arrowKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QRectF, after);
        openDesigner();
        designer->scene().selectNames({QStringLiteral("Memo1")});
        designer->view().setFocus();
        QTest::keyClick(&designer->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        const QRectF moved = geometry(QStringLiteral("Memo1"));
        // Each edge is compared within 1e-9 rather than exactly; a failure prints the four values.
        QVERIFY2(qAbs(moved.x() - after.x()) < 1e-9 && qAbs(moved.y() - after.y()) < 1e-9
                     && qAbs(moved.width() - after.width()) < 1e-9 && qAbs(moved.height() - after.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(moved.x()).arg(moved.y()).arg(moved.width()).arg(moved.height())));
    }

    void insertedFieldIsPreparedWithItsValue()
    {
        openDesigner();
        auto *fields = designer->findChild<FieldList *>();
        // The field list holds exactly one 住址 entry, searched for among the tree's children.
        const QList<QTreeWidgetItem *> found = fields->findItems(QStringLiteral("住址"), Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        fields->setCurrentItem(found.front());
        action("insertFieldAction")->trigger();
        // The next free name of its kind, with the field's expression.
        const ReportObject *added = report::findObject(designer->document().layout(), QStringLiteral("Memo3"));
        QVERIFY(added);
        QCOMPARE(added->text, QStringLiteral("[DB1.\"住址\"]"));
        QCOMPARE(designer->scene().selectedNames(), QStringList{QStringLiteral("Memo3")});

        // Saved so the engine takes the layout, then prepared: the new object carries the row's
        // address.
        QVERIFY(designer->save());
        engine->prepare();
        QVERIFY(preparedTexts(*engine).contains(QStringLiteral("东门1号")));
    }

    void previewShowsTheLayoutOnShowWithoutKeepingIt()
    {
        openDesigner();
        auto *fields = designer->findChild<FieldList *>();
        fields->setCurrentItem(fields->findItems(QStringLiteral("住址"), Qt::MatchRecursive).front());
        action("insertFieldAction")->trigger();
        QStringList shown;
        // onNextModal runs once the preview dialog opens, capturing the engine's prepared texts
        // while the preview is shown.
        onNextModal([&](QDialog &) { shown = preparedTexts(*engine); });
        action("previewAction")->trigger();
        QVERIFY2(shown.contains(QStringLiteral("东门1号")), qPrintable(shown.join(u'|')));
        // Unsaved, it is not yet the report's layout.
        QVERIFY(!engine->findObject(QStringLiteral("Memo3")));
        QVERIFY(designer->document().isModified());
    }

    void namesStayUniqueThroughAddDeleteAndPaste()
    {
        openDesigner();
        action("addTextAction")->trigger();
        // A new text opens the in-place editor and Escape closes it; the object takes the name
        // Memo3.
        QTest::keyClick(designer->view().findChild<QPlainTextEdit *>(QStringLiteral("inPlaceEditor")), Qt::Key_Escape);
        action("addLineAction")->trigger();
        action("addRectangleAction")->trigger();
        designer->scene().selectNames({QStringLiteral("Memo1"), QStringLiteral("Memo2")});
        action("copyAction")->trigger();
        // The pasted copies of Memo1 and Memo2 take the next free names, Memo4 and Memo5, and
        // become the selection.
        action("pasteAction")->trigger();
        QCOMPARE(designer->scene().selectedNames(), (QStringList{QStringLiteral("Memo4"), QStringLiteral("Memo5")}));
        designer->scene().selectNames({QStringLiteral("Memo3")});
        action("deleteAction")->trigger();
        action("addTextAction")->trigger();
        QTest::keyClick(designer->view().findChild<QPlainTextEdit *>(QStringLiteral("inPlaceEditor")), Qt::Key_Escape);

        QStringList names;
        for (const report::Band &band : designer->document().layout().pages.front().bands)
            for (const ReportObject &object : band.objects)
                names << object.name;
        // Line1 and Shape1 follow their own counters; after Memo3 is deleted, the next text takes
        // Memo3 again and is appended at the end of the band.
        QCOMPARE(names, (QStringList{"Memo1", "Memo2", "Line1", "Shape1", "Memo4", "Memo5", "Memo3"}));
        // The pasted copies lie beside their originals, not on them.
        QCOMPARE(geometry(QStringLiteral("Memo4")), QRectF(13, 8, 40, 6));
    }

    void textEditedInPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("enter keeps") << int(Qt::Key_Return) << QStringLiteral("电话：13800138000");
        QTest::newRow("escape leaves") << int(Qt::Key_Escape) << QStringLiteral("收据");
    }

    void textEditedInPlace()
    {
        QFETCH(int, key);
        QFETCH(QString, after);
        openDesigner();
        // A double-click on Memo2 opens the in-place editor holding its current text.
        QTest::mouseDClick(designer->view().viewport(), Qt::LeftButton, {}, onScreen(QStringLiteral("Memo2"), QPointF(30, 4)));
        auto *editor = designer->view().findChild<QPlainTextEdit *>(QStringLiteral("inPlaceEditor"));
        QVERIFY(editor && editor->isVisible());
        QCOMPARE(editor->toPlainText(), QStringLiteral("收据"));
        editor->selectAll();
        // The new text mixes an insert with typed keys; Return commits it and Escape drops the
        // whole edit.
        editor->insertPlainText(QStringLiteral("电话："));
        QTest::keyClicks(editor, QStringLiteral("13800138000"));
        QTest::keyClick(editor, Qt::Key(key));
        QCOMPARE(report::findObject(designer->document().layout(), QStringLiteral("Memo2"))->text, after);
    }

    void propertiesChangeTheSelection()
    {
        openDesigner();
        // With two objects selected, one font size change applies to both.
        designer->scene().selectNames({QStringLiteral("Memo1"), QStringLiteral("Memo2")});
        auto *size = designer->findChild<QDoubleSpinBox *>(QStringLiteral("objectFontSize"));
        QVERIFY(size->isVisible());
        size->setValue(16);
        for (const char *name : {"Memo1", "Memo2"})
            QCOMPARE(report::findObject(designer->document().layout(), QLatin1String(name))->fontSize, 16.0);

        designer->scene().clearSelection();
        designer->scene().setCurrentBand(QStringLiteral("MasterData1"));
        auto *height = designer->findChild<QDoubleSpinBox *>(QStringLiteral("bandHeight"));
        QVERIFY(height->isVisible());
        height->setValue(99);
        QCOMPARE(report::findBand(designer->document().layout(), QStringLiteral("MasterData1"))->height, 99.0);
        // One step each.
        QCOMPARE(designer->document().undoStack().count(), 2);
    }

    void closingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("cancel") << int(MsgNone) << true << false << false;
        QTest::newRow("discard") << int(MsgNo) << true << true << false;
        QTest::newRow("save") << int(MsgYes) << true << true << true;
        QTest::newRow("close button, discard") << int(MsgNo) << false << true << false;
        QTest::newRow("close button, cancel") << int(MsgNone) << false << false << false;
    }

    void closingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, byEscape);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        openDesigner();
        // Bytes before any change, to tell whether an answer wrote the file.
        const QByteArray before = fileBytes(path);
        // Answers message boxes from its list in turn and records their texts; the rows call
        // MsgNone a cancel.
        MessageScript messages({answer});
        // Nothing has changed yet, so the close asks nothing and show brings the designer back.
        designer->close(); // unchanged: closes without asking
        QCOMPARE(messages.texts.size(), 0);
        designer->show();
        designer->scene().selectNames({QStringLiteral("Memo1")});
        action("deleteAction")->trigger();
        if (byEscape)
            QTest::keyClick(&designer->view(), Qt::Key_Escape);
        else
            designer->close();
        // Both ways of closing must ask the same question once.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("格式已修改，是否保存？")});
        QCOMPARE(!designer->isVisible(), closed);
        QCOMPARE(fileBytes(path) != before, written);
        // A saved layout also becomes the engine's, so Memo1 leaves the engine only when the file
        // was written.
        QCOMPARE(engine->findObject(QStringLiteral("Memo1")) == nullptr, written);
    }

    void aFieldTheDataLacksIsNamedBeforeSaving_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("not saved") << int(MsgNone);
        QTest::newRow("saved all the same") << int(MsgYes);
    }

    void aFieldTheDataLacksIsNamedBeforeSaving()
    {
        QFETCH(int, answer);
        openDesigner();
        const QByteArray before = fileBytes(path);
        // change edits the layout as one named step; Memo2 gets one field DB1 lacks, 备注, and one
        // it has, 住址.
        designer->document().change(QStringLiteral("粘贴"), [](ReportTemplate &layout) {
            report::findObject(layout, QStringLiteral("Memo2"))->text = QStringLiteral("备注：[DB1.\"备注\"] [DB1.\"住址\"]");
        });
        MessageScript messages({answer});
        // save returns true only when the user agrees to save anyway.
        QCOMPARE(designer->save(), answer == MsgYes);
        QCOMPARE(messages.texts.size(), 1);
        const QString asked = messages.texts.value(0);
        // Only the missing field is named in the question.
        QVERIFY2(asked.contains(QStringLiteral("[DB1.\"备注\"]")) && !asked.contains(QStringLiteral("住址")),
                 qPrintable(asked));
        // A cancel leaves the file byte for byte as before.
        QCOMPARE(fileBytes(path) == before, answer == MsgNone);
    }

    void anEditInProgressIsSaved_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("text edited in place") << true;
        QTest::newRow("width typed into the panel") << false;
    }

    void anEditInProgressIsSaved()
    {
        QFETCH(bool, inPlace);
        openDesigner();
        if (inPlace) {
            // editInPlace opens the editor directly; the typed text replaces Memo2's text but is
            // not yet committed.
            designer->view().editInPlace(QStringLiteral("Memo2"));
            auto *editor = designer->view().findChild<QPlainTextEdit *>(QStringLiteral("inPlaceEditor"));
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Tel 13800138000"));
        } else {
            designer->scene().selectNames({QStringLiteral("Memo2")});
            auto *width = designer->findChild<QDoubleSpinBox *>(QStringLiteral("objectWidth"));
            width->setFocus();
            width->selectAll();
            // 55 is typed into the width field with no Return and no change of focus.
            QTest::keyClicks(width, QStringLiteral("55"));
        }
        // Ctrl+S straight away, the edit not yet ended.
        QVERIFY(designer->save());
        const ReportTemplate layout = savedLayout();
        const ReportObject *saved = report::findObject(layout, QStringLiteral("Memo2"));
        if (inPlace)
            QCOMPARE(saved->text, QStringLiteral("Tel 13800138000"));
        else
            QCOMPARE(saved->geometry.width(), 55.0);
    }

    void aRefusedTemplateIsKeptBeforeASave_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("kept");
        QTest::newRow("kept aside") << QStringLiteral("收据.fr3") << true;
        // The dated name passes the 255 bytes a name may have.
        QTest::newRow("cannot be kept aside") << QString(240, u'x') + QStringLiteral(".fr3") << false;
    }

    // The user's layout, refused at start for one misspelt attribute, is not
    // what the designer shows: it says so, and a save (Ctrl+S with nothing
    // edited) first copies the file aside under a dated name, or writes
    // nothing when it cannot.
    void aRefusedTemplateIsKeptBeforeASave()
    {
        QFETCH(QString, file);
        QFETCH(bool, kept);
        // The fixed clock sets the time that the kept-aside name carries.
        FixedClock clock(QDateTime(QDate(2011, 4, 15), QTime(14, 30, 5)));
        // An own folder, so the file count at the end covers only this test's files.
        QTemporaryDir own;
        path = own.filePath(file);
        // Misspelling the height attribute makes the engine refuse the file, which still holds the
        // user's layout.
        const QByteArray users = report::writeTemplate(smallReceipt()).replace("height=\"40\"", "heigth=\"40\"");
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(users);
        written.close();
        engine = std::make_unique<ReportEngine>();
        engine->setDataLink(QStringLiteral("DB1"), rows.get());
        QVERIFY(!engine->loadFromFile(path).isEmpty());

        MessageScript messages;
        designer = std::make_unique<ReportDesigner>(*engine);
        designer->show();
        // On show the designer says once that the file was refused; QTRY_COMPARE waits for that
        // message.
        QTRY_COMPARE(messages.texts.size(), 1);
        const QString told = messages.texts.takeFirst();
        designer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(designer.get()));
        // The message names the file in native separators, the missing height attribute, and that
        // the built-in layout is shown.
        QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(QStringLiteral("缺少属性“height”"))
                     && told.contains(QStringLiteral("内置格式")),
                 qPrintable(told));

        // The kept-aside name is the path plus a suffix carrying the fixed clock's date and time.
        const QString aside = path + QStringLiteral(".已损坏-20110415-143005");
        QTest::keyClick(&designer->view(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(messages.texts.size(), 1);
        const QString saved = messages.texts.takeFirst();
        QVERIFY2(saved.contains(QDir::toNativeSeparators(aside)), qPrintable(saved));
        // A 240-character name plus that suffix cannot be created: the file stays as the user
        // wrote it, nothing is kept aside and the engine still reports its refusal.
        if (!kept) {
            QCOMPARE(fileBytes(path), users);
            QVERIFY(!QFile::exists(aside));
            QVERIFY(!engine->refusal().isEmpty());
            return;
        }
        QCOMPARE(fileBytes(aside), users);
        // The user's file now lives under the dated name and the path holds the built-in layout
        // the designer showed.
        QCOMPARE(fileBytes(path), report::writeTemplate(ReportTemplate::builtIn()));
        // Saved once, the file is the user's new layout: nothing more is kept.
        QVERIFY(engine->refusal().isEmpty());
        QVERIFY(designer->save());
        // A second save keeps nothing more: the layout and its one kept copy are the only files.
        QCOMPARE(QDir(own.path()).entryList(QDir::Files).size(), 2);
    }

    void deleteInAPanelFieldLeavesTheObjects()
    {
        openDesigner();
        designer->scene().selectNames({QStringLiteral("Memo1")});
        auto *fit = designer->findChild<QComboBox *>(QStringLiteral("objectFit"));
        fit->setFocus();
        // Delete typed into a panel's combo box goes to that field and leaves the selected object
        // in place.
        QTest::keyClick(fit, Qt::Key_Delete);
        QVERIFY(designer->scene().objectItem(QStringLiteral("Memo1")));
        designer->view().setFocus();
        QTest::keyClick(&designer->view(), Qt::Key_Delete);
        QVERIFY(!designer->scene().objectItem(QStringLiteral("Memo1")));
    }

    void everySavedLayoutLoadsAgain_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("negative width typed") << "width";
        QTest::newRow("smaller paper") << "paper";
        QTest::newRow("same width as a backwards line") << "line";
    }

    void everySavedLayoutLoadsAgain()
    {
        QFETCH(QString, change);
        ReportTemplate layout = smallReceipt();
        // A line running leftwards: from x 80 with width -50, it ends at 30.
        layout.pages.front().bands.front().objects.push_back(
            build::shape(ReportObject::Kind::Line, QStringLiteral("Line1"), QRectF(80, 10, -50, 0)));
        openDesigner(layout);
        MessageScript messages; // a negative width is refused in words
        if (change == QLatin1String("width")) {
            designer->scene().selectNames({QStringLiteral("Memo2")});
            // A negative width set in the panel; MessageScript answers the refusal it raises.
            designer->findChild<QDoubleSpinBox *>(QStringLiteral("objectWidth"))->setValue(-50);
        } else if (change == QLatin1String("paper")) {
            designer->findChild<QAction *>(QStringLiteral("pageSetupAction"))->trigger();
            auto *paper = designer->findChild<QComboBox *>(QStringLiteral("pagePaper"));
            // A5 is narrower than A4's 210 mm, so the objects must be brought inside the smaller
            // page.
            paper->setCurrentIndex(paper->findData(QStringLiteral("A5")));
        } else {
            designer->scene().selectNames({QStringLiteral("Memo1"), QStringLiteral("Line1")});
            // Memo1 leads with width 40; the leftward line takes width -40, keeping its direction,
            // so it runs from 80 to 40.
            action("sameWidthAction")->trigger();
        }
        QVERIFY(designer->save());
        ReportEngine reloaded;
        reloaded.setDataLink(QStringLiteral("DB1"), rows.get());
        QCOMPARE(reloaded.loadFromFile(path), QString());
        // Everything lies inside its band, the right way round.
        const report::ReportPage &page = reloaded.layout().pages.front();
        for (const report::Band &band : page.bands)
            for (const ReportObject &object : band.objects) {
                // Boxes are normalized first, so a leftward line is checked by the span it covers.
                const QRectF box = object.geometry.normalized();
                QVERIFY2(box.left() >= 0 && box.right() <= page.width - 20 + 1e-9 && box.top() >= 0
                             && box.bottom() <= band.height + 1e-9,
                         qPrintable(object.name));
                // Only lines may keep a negative width.
                if (object.kind != ReportObject::Kind::Line)
                    QVERIFY(object.geometry.width() >= 0);
            }
        if (change == QLatin1String("line"))
            QCOMPARE(reloaded.findObject(QStringLiteral("Line1"))->geometry, QRectF(80, 10, -40, 0));
    }

    void stepsThatCancelOutLeaveNothingToSave()
    {
        openDesigner();
        designer->scene().selectNames({QStringLiteral("Memo1")});
        // Right then Left returns Memo1 to its starting geometry, so the document counts as
        // unmodified although two steps were taken.
        QTest::keyClick(&designer->view(), Qt::Key_Right);
        QTest::keyClick(&designer->view(), Qt::Key_Left);
        QVERIFY(!designer->document().isModified());
    }

    void aFailedSaveSaysSoAndKeepsEverything()
    {
        openDesigner();
        // The next save targets a folder that does not exist; the layout is then set by hand so
        // there are objects to delete.
        engine->loadFromFile(folder.filePath(QStringLiteral("没有的文件夹/收据.fr3")));
        engine->layout() = smallReceipt();
        // A new designer over the changed engine replaces the one openDesigner made.
        designer = std::make_unique<ReportDesigner>(*engine);
        designer->scene().selectNames({QStringLiteral("Memo1")});
        action("deleteAction")->trigger();
        MessageScript messages;
        QVERIFY(!designer->save());
        const QString said = messages.texts.value(0);
        QVERIFY2(said.contains(QStringLiteral("没有的文件夹")), qPrintable(said));
        // After the failed save the document stays modified and the engine keeps Memo1.
        QVERIFY(designer->document().isModified());
        QVERIFY(engine->findObject(QStringLiteral("Memo1")));
    }

    void bandsAddedInTheirPlaceAndDeleted()
    {
        openDesigner();
        // Bands are placed by kind, not by the order of adding: the report title first, the page
        // footer last, and the new master band after MasterData1 with its DB1 link.
        for (const char *kind : {"addBandPageFooter", "addBandReportTitle", "addBandMasterData"})
            designer->findChild<QAction *>(QLatin1String(kind))->trigger();
        QStringList names;
        for (const report::Band &band : designer->document().layout().pages.front().bands)
            names << band.name + QLatin1Char(':') + band.dataLink;
        QCOMPARE(names, (QStringList{"ReportTitle1:", "MasterData1:DB1", "MasterData2:DB1", "PageFooter1:"}));
        // The band added last becomes current.
        QCOMPARE(designer->scene().currentBand(), QStringLiteral("MasterData2"));
        designer->scene().setCurrentBand(QStringLiteral("MasterData1"));
        // Deleting a band asks first; a yes deletes it with both its objects.
        MessageScript messages({MsgYes});
        action("deleteBandAction")->trigger();
        QVERIFY(!report::findObject(designer->document().layout(), QStringLiteral("Memo1")));
        QCOMPARE(designer->document().layout().pages.front().bands.size(), size_t(3));
    }

    void aLayoutThatLosesItsDataIsSavedOnlyWhenAskedTo_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("open");
        QTest::newRow("saved all the same") << false << QList<int>{MsgYes} << true << true;
        QTest::newRow("not saved") << false << QList<int>{MsgNo} << false << true;
        QTest::newRow("cancelled") << false << QList<int>{MsgNone} << false << true;
        QTest::newRow("closing, saved all the same") << true << QList<int>{MsgYes, MsgYes} << true << false;
        QTest::newRow("closing, left unsaved") << true << QList<int>{MsgYes, MsgNo} << false << false;
        QTest::newRow("closing, cancelled") << true << QList<int>{MsgYes, MsgNone} << false << true;
    }

    // The caller says what paper would lack; the user decides, knowing it.
    void aLayoutThatLosesItsDataIsSavedOnlyWhenAskedTo()
    {
        QFETCH(bool, closing);
        QFETCH(QList<int>, answers);
        QFETCH(bool, written);
        QFETCH(bool, open);
        openDesigner();
        // The given function returns a reason when the layout lacks something, here the
        // MasterData1 band, and an empty string otherwise.
        designer->setPaperCheck([](const ReportTemplate &layout) {
            return report::findBand(layout, QStringLiteral("MasterData1")) ? QString() : QStringLiteral("没有数据区。");
        });
        designer->setDefaultLayout(smallReceipt());
        const QByteArray before = fileBytes(path);
        {
            // The band deletion's question is answered in its own scope, so it is not counted
            // below.
            MessageScript yes({MsgYes});
            designer->scene().setCurrentBand(QStringLiteral("MasterData1"));
            action("deleteBandAction")->trigger();
        }
        MessageScript messages(answers);
        // Closing first asks whether to save the changes, then asks the paper check's question,
        // which is why the closing rows carry two answers.
        if (closing)
            designer->close();
        else
            QCOMPARE(designer->save(), written);
        QCOMPARE(messages.texts.size(), answers.size());
        // The last message is the check's reason followed by the question whether to save anyway.
        QCOMPARE(messages.texts.last(), QStringLiteral("没有数据区。\n仍然保存吗？（可用“恢复默认格式”找回）"));
        QCOMPARE(fileBytes(path) != before, written);
        // Cancelling the last question keeps the designer open.
        QCOMPARE(designer->isVisible(), open);
    }

    void restoreDefaultIsOneStepBack()
    {
        ReportTemplate shipped = smallReceipt();
        report::findObject(shipped, QStringLiteral("Memo2"))->text = QStringLiteral("默认的收据");
        openDesigner();
        // Restore-default is shown only once a default layout is given.
        QVERIFY(!action("restoreDefaultAction")->isVisible());
        designer->setDefaultLayout(shipped);
        QVERIFY(action("restoreDefaultAction")->isVisible());
        {
            MessageScript yes({MsgYes});
            // A blank new layout, after confirming.
            action("newAction")->trigger();
        }
        const QByteArray blank = report::writeTemplate(designer->document().layout());

        action("restoreDefaultAction")->trigger();
        // Restoring replaces the whole layout with the default as one undo step named 恢复默认格式,
        // which undo and redo then step over.
        QCOMPARE(report::writeTemplate(designer->document().layout()), report::writeTemplate(shipped));
        QVERIFY(designer->scene().objectItem(QStringLiteral("Memo2")));
        QCOMPARE(designer->document().undoStack().undoText(), QStringLiteral("恢复默认格式"));
        designer->document().undoStack().undo();
        QCOMPARE(report::writeTemplate(designer->document().layout()), blank);
        designer->document().undoStack().redo();
        QVERIFY(designer->save());
        // The saved file holds the default's single page.
        QCOMPARE(savedLayout().pages.size(), size_t(1));
        QCOMPARE(report::findObject(savedLayout(), QStringLiteral("Memo2"))->text, QStringLiteral("默认的收据"));
    }

    void negativeSizesTyped_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QRectF>("geometry");
        QTest::addColumn<bool>("refused");
        // Memo1 stands at 10,5 40x6; Line1 runs from 40,30 50 mm to the right.
        QTest::newRow("text, negative width") << "Memo1" << "objectWidth" << "-5" << QRectF(10, 5, 40, 6) << true;
        QTest::newRow("text, negative height") << "Memo1" << "objectHeight" << "-3" << QRectF(10, 5, 40, 6) << true;
        QTest::newRow("text, tiny negative") << "Memo1" << "objectWidth" << "-0.1" << QRectF(10, 5, 40, 6) << true;
        // Zero is not negative and is taken.
        QTest::newRow("text, zero width") << "Memo1" << "objectWidth" << "0" << QRectF(10, 5, 0, 6) << false;
        QTest::newRow("text, wider") << "Memo1" << "objectWidth" << "25.5" << QRectF(10, 5, 25.5, 6) << false;
        QTest::newRow("rectangle, negative width") << "Shape1" << "objectWidth" << "-12" << QRectF(60, 2, 20, 10) << true;
        // A line may run leftwards: its direction, not a size.
        QTest::newRow("line, leftwards") << "Line1" << "objectWidth" << "-20" << QRectF(40, 30, -20, 0) << false;
    }

    void negativeSizesTyped()
    {
        QFETCH(QString, object);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QRectF, geometry);
        QFETCH(bool, refused);
        ReportTemplate layout = smallReceipt();
        report::Band &band = layout.pages[0].bands[0];
        ReportObject shape;
        shape.kind = ReportObject::Kind::Rectangle;
        shape.name = QStringLiteral("Shape1");
        shape.geometry = QRectF(60, 2, 20, 10);
        // line copies shape, then changes its kind, name and geometry.
        ReportObject line = shape;
        line.kind = ReportObject::Kind::Line;
        line.name = QStringLiteral("Line1");
        line.geometry = QRectF(40, 30, 50, 0);
        band.objects.push_back(shape);
        band.objects.push_back(line);
        openDesigner(layout);
        const QRectF before = this->geometry(object);
        designer->scene().selectNames({object});
        auto *spin = designer->findChild<QDoubleSpinBox *>(field);
        const double shown = spin->value();
        spin->setFocus();
        // Ctrl+A selects the spin box text so the typed value replaces it.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, typed);
        // Created after typing and before Return, so only the message raised by committing is
        // recorded.
        MessageScript messages;
        QTest::keyClick(spin, Qt::Key_Return);

        QCOMPARE(this->geometry(object), geometry);
        QCOMPARE(messages.texts.size(), refused ? 1 : 0);
        if (!refused)
            return;
        // A refusal quotes the typed value with its mm unit, the field shows the old value again
        // and the document is left unmodified.
        QVERIFY2(messages.texts[0].contains(typed + QStringLiteral(" 毫米")), qPrintable(messages.texts[0]));
        QCOMPARE(spin->value(), shown);
        QCOMPARE(this->geometry(object), before);
        QVERIFY(!designer->document().isModified());
    }

    void namesWithPercentSignsAreNamedAsWritten_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("link");
        // Band names and data links with %1-style markers, which QString::arg would treat as
        // placeholders in a format string; the messages must show them as written.
        QTest::newRow("%1") << "Memo%1" << "DB%1";
        QTest::newRow("%2") << "区%2" << "数据%2";
        QTest::newRow("both") << "%2%1" << "%1%2%3";
    }

    void namesWithPercentSignsAreNamedAsWritten()
    {
        QFETCH(QString, band);
        QFETCH(QString, link);
        ReportTemplate layout = smallReceipt();
        layout.pages[0].bands[0].name = band;
        openDesigner(layout);
        designer->scene().setCurrentBand(band);
        {
            MessageScript no({MsgNone});
            action("deleteBandAction")->trigger();
            // The refused deletion's question names the band and its two objects.
            QCOMPARE(no.texts.value(0), QStringLiteral("删除数据区“") + band + QStringLiteral("”和其中的 2 个对象？\n（可以撤销）"));
        }
        // Points the band at a data link no engine has, so the save is refused.
        designer->document().change(QStringLiteral("数据"), [&](ReportTemplate &edited) {
            report::findBand(edited, band)->dataLink = link;
        });
        MessageScript messages;
        QVERIFY(!designer->save());
        QCOMPARE(messages.texts.value(0), QStringLiteral("格式没有保存，因为：数据区“") + band + QStringLiteral("”连到的数据“")
                                               + link + QStringLiteral("”不存在\n请改正后再保存。"));
    }

    void alignAndSize_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QRectF>("second");
        // The first object is at 10,5 40x6; the second at 30,20 60x8.
        QTest::newRow("left") << "left" << QRectF(10, 20, 60, 8);
        // Aligning right puts Memo2's right edge at Memo1's 50, so its x is 50 - 60 = -10.
        QTest::newRow("right") << "right" << QRectF(-10, 20, 60, 8);
        QTest::newRow("top") << "top" << QRectF(30, 5, 60, 8);
        // Aligning bottoms puts Memo2's bottom at Memo1's 11, so its y is 11 - 8 = 3.
        QTest::newRow("bottom") << "bottom" << QRectF(30, 3, 60, 8);
        QTest::newRow("same width") << "width" << QRectF(30, 20, 40, 8);
        QTest::newRow("same height") << "height" << QRectF(30, 20, 60, 6);
    }

    void alignAndSize()
    {
        QFETCH(QString, step);
        QFETCH(QRectF, second);
        ReportTemplate layout = smallReceipt();
        const QStringList names{QStringLiteral("Memo1"), QStringLiteral("Memo2")};
        using report::edit::Edge;
        // The edit functions work on a template directly, with no designer; the first name leads
        // and keeps its own geometry.
        if (step == QLatin1String("left")) report::edit::alignObjects(layout, names, Edge::Left);
        if (step == QLatin1String("right")) report::edit::alignObjects(layout, names, Edge::Right);
        if (step == QLatin1String("top")) report::edit::alignObjects(layout, names, Edge::Top);
        if (step == QLatin1String("bottom")) report::edit::alignObjects(layout, names, Edge::Bottom);
        if (step == QLatin1String("width")) report::edit::sameWidth(layout, names);
        if (step == QLatin1String("height")) report::edit::sameHeight(layout, names);
        QCOMPARE(report::findObject(layout, QStringLiteral("Memo2"))->geometry, second);
        QCOMPARE(report::findObject(layout, QStringLiteral("Memo1"))->geometry, QRectF(10, 5, 40, 6));
    }
};

QTEST_MAIN(TstReportDesigner)

#include "tst_report_designer.moc"
