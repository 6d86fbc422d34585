/*
 * Qt Test suite for BillPanel, the bill-detail form. Each test builds a panel in view mode or,
 * through EditingPanel, unlocked and editing. It then types, pastes, clicks or writes field texts,
 * and each write runs the panel's handlers at once. The checks cover computed rows, the rounded
 * total and its capitals, change tags (2 for unchanged, 3 for changed), save-button visibility,
 * the limit slider, locked lists and pickers, and pixel layout. Tests that count change marks call
 * fill, then markAllLoaded, then make the change, so only that last step's marks are seen by
 * changedControls.
 */
#include "billing/bill_money.h"
#include "binding/panel_binding.h"
#include "pages/bill/bill_panel.h"
#include "pages/bill/limit_indicator.h"
#include "pages/bill/limit_slider.h"
#include "test_database.h"

#include <QtTest>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSharedPointer>
#include <QSignalSpy>

#include <algorithm>

namespace {

// A missing name stops the whole run through qFatal, so callers use the result without a null
// check and a renamed field fails here by name.
QLineEdit *edit(BillPanel &panel, const QString &name)
{
    auto *e = panel.findChild<QLineEdit *>(name);
    if (!e)
        qFatal("no edit %s", qPrintable(name));
    return e;
}

// "Edit6=1520.5" entries, written in order; each write runs its handlers.
void fill(BillPanel &panel, const QStringList &fields)
{
    for (const QString &entry : fields) {
        // The name is the text before the first '=' and the value is everything after it. Entries
        // are applied in list order, so later entries see fields already recomputed from earlier
        // ones.
        const qsizetype at = entry.indexOf(u'=');
        edit(panel, entry.left(at))->setText(entry.mid(at + 1));
    }
}

// The bound controls as a freshly loaded bill leaves them: unchanged.
void markAllLoaded(BillPanel &panel)
{
    // Tags below 2 belong to controls with no field and are left alone. Tags 2 and above are reset
    // to 2, so any 3 that changedControls finds afterwards comes from a later step.
    for (const BoundPanel::Control &c : panel.controls())
        if (controlTag(c.widget) >= 2)
            setControlTag(c.widget, 2);
}

QStringList changedControls(const BillPanel &panel)
{
    QStringList names;
    for (const BoundPanel::Control &c : panel.controls())
        if (controlTag(c.widget) == 3)
            names << c.widget->objectName();
    // Sorted so tests can compare with a literal list, whatever order the panel keeps its controls
    // in.
    names.sort();
    return names;
}

// A panel in add or modify mode, as the page leaves it.
struct EditingPanel {
    BillPanel panel;
    // EnablePanel unlocks the controls and setEditing(true) makes the total computed. Key, slider
    // and total tests need both.
    EditingPanel()
    {
        EnablePanel(panel, true);
        panel.setEditing(true);
    }
};

// Electricity over its limit, water without one, gas over its limit, a
// credit in the other charges: 118.54 + 27.90 + 30.12 + 910 fees = 1086.06.
const QStringList realisticBill = {
    "Edit6=1520.5", "Edit7=1689.3", "Edit9=0.58", "Edit35=0.88", "Edit37=100",
    "Edit1=88",     "Edit2=97",     "Edit4=3.1",
    "Edit38=310",   "Edit39=322.4", "Edit41=2.28", "Edit43=3.05", "Edit44=10",
    "Edit11=800",   "Edit12=10",    "Edit13=25",   "Edit14=30",   "Edit15=50",  "Edit16=-5.5",
};

} // namespace

// Each private slot is a test function that QTEST_MAIN runs in declaration order. A slot with a
// _data twin runs once per row that twin adds.
class TstBillPanel : public QObject {
    Q_OBJECT
private slots:
    void controlsExist_data();
    void controlsExist();
    void boundFieldsAreColumnsOfTheBillTable();
    void restState();
    void datePickerKeepsTimeOfDay();

    void utilityRow_data();
    void utilityRow();
    void keyFilter_data();
    void keyFilter();
    void keyFilterCoversNumberFieldsOnly_data();
    void keyFilterCoversNumberFieldsOnly();
    void pastedTextCountsAsZero();

    void limitSlider_data();
    void limitSlider();
    void limitSliderWritesOnlyTheLimitMoved();
    void limitSliderOnlyWhileEditing();
    void limitSliderClosesOnFocusLoss();

    void total_data();
    void total();
    void roundingModeChangeRecomputesAtOnce();
    void viewModeKeepsStoredTotal();
    void changeMarks_data();
    void changeMarks();
    void totalWithoutSender();
    void recomputeTotal_data();
    void recomputeTotal();

    void billNumber_data();
    void billNumber();
    void figureOutOfRange_data();
    void figureOutOfRange();

    void lockedListsAndPickers_data();
    void lockedListsAndPickers();
    void lockedControlsReadLikeText();
    void lockedTextCanBeCopied();
    void largeFiguresShowWhole();
    void captionsLevelWithTheirText_data();
    void captionsLevelWithTheirText();

    void screenshot();
};

void TstBillPanel::controlsExist_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");

    // The object names listed here are the ones the other tests look up with findChild, so a
    // renamed control fails here first.
    const QStringList edits = {"Edit1",  "Edit2",  "Edit3",  "Edit4",  "Edit5",  "Edit6",  "Edit7",
                               "Edit8",  "Edit9",  "Edit10", "Edit11", "Edit12", "Edit13", "Edit14",
                               "Edit15", "Edit16", "Edit17", "Edit18", "Edit19", "Edit28", "Edit30",
                               "Edit31", "Edit32", "Edit33", "Edit34", "Edit35", "Edit36", "Edit37",
                               "Edit38", "Edit39", "Edit40", "Edit41", "Edit42", "Edit43", "Edit44"};
    for (const QString &name : edits)
        QTest::newRow(qPrintable(name)) << name << "QLineEdit";
    for (const char *name : {"ComboBox1", "ComboBox2", "ComboBox5"})
        QTest::newRow(name) << name << "QComboBox";
    for (const char *name : {"DateTimePicker1", "DateTimePicker2"})
        QTest::newRow(name) << name << "QDateTimeEdit";
    for (const char *name : {"BitBtn10", "BitBtn11", "BitBtn12", "BitBtn15", "BitBtn16", "BitBtn22"})
        QTest::newRow(name) << name << "QPushButton";
    for (const char *name : {"Panel12", "Panel13", "Panel14"})
        QTest::newRow(name) << name << "LimitIndicator";
    QTest::newRow("Panel11") << "Panel11" << "QFrame";
    QTest::newRow("TrackBar1") << "TrackBar1" << "QSlider";
    QTest::newRow("HeaderControl1") << "HeaderControl1" << "HeaderStrip";
}

void TstBillPanel::controlsExist()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);

    BillPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("Panel5"));
    QCOMPARE(panel.helpKeyword, QStringLiteral("单据明细"));
    auto *control = panel.findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    // The failure message gives the class the child actually has.
    QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
}

void TstBillPanel::boundFieldsAreColumnsOfTheBillTable()
{
    TestDatabase database;
    // LIMIT 0 returns no rows but still yields the column names of the bill table, which is all
    // this test compares against.
    const QStringList columns = database.db().query("SELECT * FROM 单据明细 LIMIT 0").columnNames();

    BillPanel panel;
    QSet<QString> seen;
    int bound = 0;
    for (const BoundPanel::Control &c : panel.controls()) {
        const int tag = controlTag(c.widget);
        // A control tagged below 2 must carry no field name. Only controls tagged 2 or more count
        // as bound.
        if (tag < 2) {
            QVERIFY2(c.field.isEmpty(), qPrintable(c.widget->objectName()));
            continue;
        }
        ++bound;
        QVERIFY2(columns.contains(c.field), qPrintable(c.widget->objectName() + " " + c.field));
        // No two controls may write the same column.
        QVERIFY2(!seen.contains(c.field), qPrintable(c.field));
        seen.insert(c.field);
    }
    QCOMPARE(bound, 36);
    // These four computed or display fields must still be among the panel's controls, though the
    // loop above may count them as unbound.
    for (const char *unbound : {"Edit3", "Edit8", "Edit32", "Edit40"})
        QVERIFY(std::any_of(panel.controls().begin(), panel.controls().end(),
                            [&](const BoundPanel::Control &c) { return c.widget->objectName() == unbound; }));
    // The rounding-mode list is the control for column SRNUM, so the chosen mode is stored with
    // the bill.
    QCOMPARE(panel.controlFor("SRNUM"), panel.ComboBox5);
    // The water amount, the hidden Edit28 and the total start at tag 2 although the user cannot
    // type in them.
    QCOMPARE(controlTag(panel.Edit5), 2);
    QCOMPARE(controlTag(panel.Edit28), 2);
    QCOMPARE(controlTag(panel.Edit19), 2);
}

void TstBillPanel::restState()
{
    BillPanel panel;
    // A fresh panel is in view mode with only BitBtn12 and BitBtn16 showing.
    QVERIFY(!panel.isEditing());
    for (QPushButton *hidden : {panel.BitBtn15, panel.BitBtn11, panel.BitBtn10, panel.BitBtn22})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    for (QPushButton *shown : {panel.BitBtn12, panel.BitBtn16})
        QVERIFY2(!shown->isHidden(), qPrintable(shown->objectName()));
    QCOMPARE(panel.BitBtn12->text(), QStringLiteral("添加"));
    QCOMPARE(panel.BitBtn10->text(), QStringLiteral("保存并打印"));

    // Readings, limits and fees start as "0", prices, amounts and Edit28 as "0.0". The remark and
    // the capitals start empty.
    const QList<QPair<QLineEdit *, QString>> initialTexts = {
        {panel.Edit6, "0"},   {panel.Edit7, "0"},   {panel.Edit8, "0.0"},  {panel.Edit9, "0.0"},
        {panel.Edit35, "0.0"}, {panel.Edit10, "0.0"}, {panel.Edit37, "0"}, {panel.Edit11, "0"},
        {panel.Edit16, "0"},  {panel.Edit17, ""},   {panel.Edit18, ""},    {panel.Edit19, "0"},
        {panel.Edit28, "0.0"}, {panel.Edit32, "0"}};
    for (const auto &[control, text] : initialTexts)
        QCOMPARE(control->text(), text);
    // Each indicator caption shows its limit, 0 at first, followed by its unit.
    QCOMPARE(panel.Panel13->text(), QStringLiteral("超0度:"));
    QCOMPARE(panel.Panel12->text(), QStringLiteral("超0吨:"));
    QCOMPARE(panel.Panel14->text(), QStringLiteral("超0立:"));
    // The rounding list has four modes and is pick-only. The issuer and payee lists accept typed
    // names.
    QCOMPARE(panel.ComboBox5->count(), 4);
    QCOMPARE(panel.ComboBox5->currentText(), QStringLiteral("保留小数"));
    QVERIFY(!panel.ComboBox5->isEditable());
    QVERIFY(panel.ComboBox1->isEditable());
    QVERIFY(panel.ComboBox2->isEditable());

    for (QLineEdit *computed : {panel.Edit3, panel.Edit5, panel.Edit8, panel.Edit10, panel.Edit18,
                                panel.Edit19, panel.Edit28, panel.Edit32, panel.Edit40, panel.Edit42}) {
        QVERIFY2(isSilver(computed) && computed->isReadOnly(), qPrintable(computed->objectName()));
    }
    // Unlocking for editing leaves the computed fields locked.
    EnablePanel(panel, true);
    QVERIFY(panel.Edit19->isReadOnly());
    QVERIFY(!panel.Edit7->isReadOnly());

    // Over-limit prices and limits share a light red base colour, even those that are hidden.
    for (QLineEdit *overLimit : {panel.Edit34, panel.Edit35, panel.Edit43, panel.Edit36, panel.Edit37, panel.Edit44})
        QCOMPARE(overLimit->palette().color(QPalette::Base), QColor(255, 128, 128));
    for (QLineEdit *hidden : {panel.Edit28, panel.Edit30, panel.Edit31, panel.Edit33, panel.Edit36,
                              panel.Edit37, panel.Edit44})
        QVERIFY2(hidden->isHidden(), qPrintable(hidden->objectName()));
    QVERIFY(panel.Panel11->isHidden());
}

void TstBillPanel::datePickerKeepsTimeOfDay()
{
    BillPanel panel;
    panel.DateTimePicker1->setDateTime(QDateTime(QDate(2011, 3, 15), QTime(10, 30)));
    // setDate replaces only the date, so the 10:30 set before survives. The text shows the date
    // alone, year first.
    panel.DateTimePicker1->setDate(QDate(2011, 4, 1));
    QCOMPARE(panel.DateTimePicker1->dateTime(), QDateTime(QDate(2011, 4, 1), QTime(10, 30)));
    QCOMPARE(panel.DateTimePicker1->text(), QStringLiteral("2011-04-01"));
}

void TstBillPanel::utilityRow_data()
{
    QTest::addColumn<QStringList>("inputs");  // last, this, price, limit, over
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("outputs"); // used, amount, indicator
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("caption");

    // Inputs and outputs are listed in the same order as each case's values, so every case runs on
    // all three utilities: 27 rows.
    const struct {
        const char *name;
        QStringList inputs, outputs;
        QString unit;
    } rows[] = {
        {"electricity", {"Edit6", "Edit7", "Edit9", "Edit37", "Edit35"}, {"Edit8", "Edit10", "Panel13"}, "度"},
        {"water", {"Edit1", "Edit2", "Edit4", "Edit36", "Edit34"}, {"Edit3", "Edit5", "Panel12"}, "吨"},
        {"gas", {"Edit38", "Edit39", "Edit41", "Edit44", "Edit43"}, {"Edit40", "Edit42", "Panel14"}, "立"},
    };
    // Over the limit: 20 at 2 plus 10 at 3 = 70. At the limit, or with limit 0 meaning none, all
    // 30 go at 2 = 60. A fallen reading gives −30 at the base price. 1.005 rounds up to 1.01 but
    // 1.0046 to 1. An empty limit, an empty over price, "1..2", inf and nan all count as 0.
    const struct {
        const char *name;
        QStringList values; // last, this, price, limit, over
        QString used, amount;
    } cases[] = {
        {"over the limit", {"100", "130", "2", "20", "3"}, "30", "70"},
        {"at the limit", {"100", "130", "2", "30", "3"}, "30", "60"},
        {"no limit", {"100", "130", "2", "0", "3"}, "30", "60"},
        {"reading fell", {"130", "100", "2", "20", "3"}, "-30", "-60"},
        {"cent raised", {"0", "1.005", "1", "0", "0"}, "1.01", "1.01"},
        {"cent kept", {"0", "1.0046", "1", "0", "0"}, "1", "1"},
        {"fraction kept", {"1520.5", "1533", "0.5", "0", "0"}, "12.5", "6.25"},
        {"empty and unparsable price", {"10", "25", "1..2", "", ""}, "15", "0"},
        {"pasted inf and nan count as 0", {"inf", "25", "nan", "0", "0"}, "25", "0"},
    };
    for (const auto &row : rows)
        for (const auto &c : cases)
            QTest::addRow("%s, %s", row.name, c.name)
                << row.inputs << c.values << row.outputs << c.used << c.amount
                << QStringLiteral("超") + c.values[3] + row.unit + QStringLiteral(":");
}

void TstBillPanel::utilityRow()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, values);
    QFETCH(QStringList, outputs);
    QFETCH(QString, used);
    QFETCH(QString, amount);
    QFETCH(QString, caption);

    // View mode: the rows are computed whatever the mode, the total is not.
    BillPanel panel;
    // Inputs are written in the order last, this, price, limit, over, so each write recomputes the
    // row from the fields already set.
    for (int i = 0; i < inputs.size(); ++i)
        edit(panel, inputs[i])->setText(values[i]);

    QCOMPARE(edit(panel, outputs[0])->text(), used);
    QCOMPARE(edit(panel, outputs[1])->text(), amount);
    QCOMPARE(panel.findChild<QLabel *>(outputs[2])->text(), caption);
    // The amount field is tagged changed even in view mode, because the row is recomputed there
    // too.
    QCOMPARE(controlTag(edit(panel, outputs[1])), 3);
    // The total keeps its starting "0" because view mode does not compute it.
    QCOMPARE(panel.Edit19->text(), QStringLiteral("0"));
}

void TstBillPanel::keyFilter_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");

    QTestEventList digits;
    digits.addKeyClicks("1520.5");
    QTest::newRow("digits and point") << digits << "1520.5";

    QTestEventList minus;
    minus.addKeyClicks("-3");
    QTest::newRow("minus") << minus << "-3";

    QTestEventList letters;
    // Only the digits 1, 2 and 3 pass. Letters, space, comma and plus are dropped.
    letters.addKeyClicks("1a2 b,3+");
    QTest::newRow("letters, space, comma, plus swallowed") << letters << "123";

    QTestEventList shifted;
    shifted.addKeyClick(Qt::Key_1);
    // Shift with 1 arrives as Key_Exclam with text "!" and is dropped, leaving the earlier 1.
    shifted.addKeyClick(Qt::Key_Exclam, Qt::ShiftModifier);
    QTest::newRow("shifted digit swallowed") << shifted << "1";

    QTestEventList backspace;
    backspace.addKeyClicks("123");
    backspace.addKeyClick(Qt::Key_Backspace);
    QTest::newRow("backspace") << backspace << "12";

    // Trace: "12", then Home and Delete drop the 1 to leave "2". Typing 9 gives "92". End then
    // Left puts the cursor before the 2, so 0 lands between: "902".
    QTestEventList navigation;
    navigation.addKeyClicks("12");
    navigation.addKeyClick(Qt::Key_Home);
    navigation.addKeyClick(Qt::Key_Delete);
    navigation.addKeyClicks("9");
    navigation.addKeyClick(Qt::Key_End);
    navigation.addKeyClick(Qt::Key_Left);
    navigation.addKeyClicks("0");
    QTest::newRow("home, delete, end, arrows") << navigation << "902";

    QTestEventList selectAll;
    selectAll.addKeyClicks("55");
    // Ctrl+A passes the filter and selects "55", so the typed 7 replaces both digits.
    selectAll.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    selectAll.addKeyClicks("7");
    QTest::newRow("ctrl+a still selects") << selectAll << "7";
}

void TstBillPanel::keyFilter()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);

    EditingPanel editing;
    // Cleared because Edit7 starts with "0".
    editing.panel.Edit7->clear();
    keys.simulate(editing.panel.Edit7);
    QCOMPARE(editing.panel.Edit7->text(), text);
}

void TstBillPanel::keyFilterCoversNumberFieldsOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    // Readings, prices, over-limit prices, limits and fees all drop the x and keep the 1. The
    // remark keeps both characters.
    for (const char *name : {"Edit1", "Edit2", "Edit4", "Edit6", "Edit7", "Edit9", "Edit11", "Edit12",
                             "Edit13", "Edit14", "Edit15", "Edit16", "Edit34", "Edit35", "Edit36",
                             "Edit37", "Edit38", "Edit39", "Edit41", "Edit43", "Edit44"})
        QTest::newRow(name) << name << "1";
    QTest::newRow("Edit17, the remark") << "Edit17" << "x1";
}

void TstBillPanel::keyFilterCoversNumberFieldsOnly()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    EditingPanel editing;
    QLineEdit *field = edit(editing.panel, name);
    field->clear();
    QTest::keyClicks(field, "x1");
    QCOMPARE(field->text(), text);
}

void TstBillPanel::pastedTextCountsAsZero()
{
    EditingPanel editing;
    BillPanel &panel = editing.panel;
    panel.Edit6->setText("10");
    panel.Edit9->setText("2");
    QApplication::clipboard()->setText("abc");
    panel.Edit7->selectAll();
    // Pasting goes round the key filter, so "abc" stays as pasted. It counts as 0 in the sums:
    // used is 0 − 10 = −10 and the amount is −10 × 2 = −20.
    QTest::keyClick(panel.Edit7, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(panel.Edit7->text(), QStringLiteral("abc"));
    QCOMPARE(panel.Edit8->text(), QStringLiteral("-10"));
    QCOMPARE(panel.Edit10->text(), QStringLiteral("-20"));
}

void TstBillPanel::limitSlider_data()
{
    QTest::addColumn<QString>("indicator");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");

    // Targets are 1 for electricity, 2 for water and 3 for gas. Setting the slider to 35 always
    // ends with a caption showing 35 in that utility's unit.
    QTest::newRow("electricity") << "Panel13" << "Edit37" << 1 << "20" << 20 << "超35度:";
    QTest::newRow("water") << "Panel12" << "Edit36" << 2 << "5" << 5 << "超35吨:";
    QTest::newRow("gas") << "Panel14" << "Edit44" << 3 << "0" << 0 << "超35立:";
    QTest::newRow("150, as landlords set") << "Panel13" << "Edit37" << 1 << "150" << 150 << "超35度:";
    QTest::newRow("1000") << "Panel12" << "Edit36" << 2 << "1000" << 1000 << "超35吨:";
    // 1500 sits above the slider's top, so it shows at 1000 while the stored text stays 1500.
    QTest::newRow("above the range, shown clamped") << "Panel13" << "Edit37" << 1 << "1500" << 1000 << "超35度:";
    // 12.5 is not whole and puts the slider at 0.
    QTest::newRow("not whole, counts as 0") << "Panel12" << "Edit36" << 2 << "12.5" << 0 << "超35吨:";
}

void TstBillPanel::limitSlider()
{
    QFETCH(QString, indicator);
    QFETCH(QString, limit);
    QFETCH(int, target);
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(QString, caption);

    EditingPanel editing;
    BillPanel &panel = editing.panel;
    QLineEdit *limitEdit = edit(panel, limit);
    limitEdit->setText(stored);
    auto *clicked = panel.findChild<LimitIndicator *>(indicator);

    // Clicking an indicator while editing opens Panel11 at the indicator's bottom-right corner and
    // records which limit it serves.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QVERIFY(!panel.Panel11->isHidden());
    QCOMPARE(panel.LimitTarget, target);
    QCOMPARE(panel.TrackBar1->value(), position);
    QCOMPARE(limitEdit->text(), stored); // showing the limit does not write it
    QCOMPARE(panel.Panel11->pos(), clicked->geometry().bottomRight());

    // Moving the slider writes its value as the limit text, rewrites the indicator caption and
    // tags the limit as changed.
    panel.TrackBar1->setValue(35);
    QCOMPARE(limitEdit->text(), QStringLiteral("35"));
    QCOMPARE(clicked->text(), caption);
    QCOMPARE(controlTag(limitEdit), 3);

    // A second click on the same indicator closes the slider.
    QTest::mouseClick(clicked, Qt::LeftButton);
    QVERIFY(panel.Panel11->isHidden());
}

// Opening, closing and moving between the limits writes none of them;
// only the one the slider is moved for changes.
void TstBillPanel::limitSliderWritesOnlyTheLimitMoved()
{
    EditingPanel editing;
    BillPanel &panel = editing.panel;
    // 1500 lies beyond the slider's range, so merely showing it must not clamp the stored text to
    // 1000.
    fill(panel, {"Edit37=1500", "Edit36=150", "Edit44=12"});
    markAllLoaded(panel);
    const auto limits = [&] {
        return QStringList{panel.Edit37->text(), panel.Edit36->text(), panel.Edit44->text()};
    };
    // Sent directly as an event because the test makes no real focus change. Losing focus closes
    // the slider each time.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    for (LimitIndicator *indicator : {panel.Panel13, panel.Panel12, panel.Panel14}) {
        QTest::mouseClick(indicator, Qt::LeftButton);
        QVERIFY(!panel.Panel11->isHidden());
        QApplication::sendEvent(panel.TrackBar1, &focusOut);
        QVERIFY(panel.Panel11->isHidden());
    }
    QCOMPARE(limits(), (QStringList{"1500", "150", "12"}));
    QCOMPARE(changedControls(panel), QStringList());

    QTest::mouseClick(panel.Panel12, Qt::LeftButton);
    // One step right moves the water slider from 150 to 151, which is written to Edit36 at once.
    QTest::keyClick(panel.TrackBar1, Qt::Key_Right);
    QTest::mouseClick(panel.Panel12, Qt::LeftButton); // closes
    // Opening and closing electricity again leaves its 1500 unclamped and unmarked.
    QTest::mouseClick(panel.Panel13, Qt::LeftButton);
    QTest::mouseClick(panel.Panel13, Qt::LeftButton);
    QCOMPARE(limits(), (QStringList{"1500", "151", "12"}));
    QVERIFY(changedControls(panel).contains(QStringLiteral("Edit36")));
    QVERIFY(!changedControls(panel).contains(QStringLiteral("Edit37")));
}

void TstBillPanel::limitSliderOnlyWhileEditing()
{
    BillPanel panel; // view mode: locked
    // Locked controls ignore the click: no slider opens and LimitTarget stays 0.
    QTest::mouseClick(panel.Panel13, Qt::LeftButton);
    QVERIFY(panel.Panel11->isHidden());
    QCOMPARE(panel.LimitTarget, 0);
}

void TstBillPanel::limitSliderClosesOnFocusLoss()
{
    EditingPanel editing;
    BillPanel &panel = editing.panel;
    QTest::mouseClick(panel.Panel14, Qt::LeftButton);
    QVERIFY(!panel.Panel11->isHidden());

    QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(panel.TrackBar1, &focusOut);
    QVERIFY(panel.Panel11->isHidden());
}

// The mode is the ComboBox5 index: 0 keeps two decimals, 1 rounds half up, 2 drops decimals, 3
// raises them. So 1086.06 becomes 1086.00, 1086.00 or 1087.00. The capitals are compared with
// their exact spacing, and whole amounts end in 整.
void TstBillPanel::total_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("capitals");

    QTest::newRow("keep two decimals") << realisticBill << 0 << "1086.06" << " 壹 仟 零 捌 拾 陆 元 零 陆 分 ";
    QTest::newRow("half up") << realisticBill << 1 << "1086.00" << " 壹 仟 零 捌 拾 陆 元 整";
    QTest::newRow("drop decimals") << realisticBill << 2 << "1086.00" << " 壹 仟 零 捌 拾 陆 元 整";
    QTest::newRow("raise decimals") << realisticBill << 3 << "1087.00" << " 壹 仟 零 捌 拾 柒 元 整";
    // The reading falls from 130 to 100: −30 at 2 = −60, plus 800 rent gives 740.00.
    QTest::newRow("negative consumption is included")
        << QStringList{"Edit6=130", "Edit7=100", "Edit9=2", "Edit11=800"} << 0 << "740.00"
        << " 柒 佰 肆 拾 元 整";
    // −0.004 rounds to 0.00, and the capitals carry no 负.
    QTest::newRow("a credit rounding to nothing shows no sign")
        << QStringList{"Edit11=0", "Edit16=-0.004"} << 0 << "0.00" << "零 元 整";
    QTest::newRow("negative total") << QStringList{"Edit16=-12.3"} << 0 << "-12.30" << "负 壹 拾 贰 元 叁 角 整";
}

void TstBillPanel::total()
{
    QFETCH(QStringList, fields);
    QFETCH(int, mode);
    QFETCH(QString, total);
    QFETCH(QString, capitals);

    EditingPanel editing;
    BillPanel &panel = editing.panel;
    // The mode is set before the fields, so every recomputation already uses it.
    panel.ComboBox5->setCurrentIndex(mode);
    fill(panel, fields);

    QCOMPARE(panel.Edit19->text(), total);
    QCOMPARE(panel.Edit18->text(), capitals);
}

void TstBillPanel::roundingModeChangeRecomputesAtOnce()
{
    EditingPanel editing;
    BillPanel &panel = editing.panel;
    fill(panel, realisticBill);
    QCOMPARE(panel.Edit19->text(), QStringLiteral("1086.06"));
    // Marked after the fill so that only the mode change's own effects carry tag 3.
    markAllLoaded(panel);

    panel.ComboBox5->setCurrentIndex(3);
    QCOMPARE(panel.Edit19->text(), QStringLiteral("1087.00"));
    QCOMPARE(changedControls(panel), QStringList({"ComboBox5", "Edit18", "Edit19"}));
}

void TstBillPanel::viewModeKeepsStoredTotal()
{
    BillPanel panel;
    // In view mode, writing the stored total alone fills the capitals.
    panel.Edit19->setText("1234.56");
    QCOMPARE(panel.Edit18->text(), QStringLiteral(" 壹 仟 贰 佰 叁 拾 肆 元 伍 角 陆 分 "));

    // Edit6 is still 0, so Edit10 = 130 × 2 = 260. The row is computed but the stored total and
    // the hidden save buttons stay as they are.
    fill(panel, {"Edit9=2", "Edit7=130", "Edit11=900"});
    QCOMPARE(panel.Edit10->text(), QStringLiteral("260"));
    QCOMPARE(panel.Edit19->text(), QStringLiteral("1234.56"));
    QVERIFY(panel.BitBtn11->isHidden());
    QVERIFY(panel.BitBtn10->isHidden());
}

void TstBillPanel::changeMarks_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("changed");

    // The total and capitals are marked whenever a change reaches the sum. The remark, dates and
    // people do not reach it.
    const QStringList total = {"Edit18", "Edit19"};
    QTest::newRow("rent") << "Edit11" << QStringList{"Edit11"} + total;
    QTest::newRow("remark, total unchanged") << "Edit17" << QStringList{"Edit17"};
    // Edit8, the electricity used, changes too but gets no mark.
    QTest::newRow("electricity reading") << "Edit7" << QStringList{"Edit10", "Edit7"} + total;
    QTest::newRow("water price") << "Edit4" << QStringList{"Edit4", "Edit5"} + total;
    QTest::newRow("gas over-limit price") << "Edit43" << QStringList{"Edit42", "Edit43"} + total;
    QTest::newRow("electricity limit") << "Edit37" << QStringList{"Edit10", "Edit37"} + total;
    QTest::newRow("period start") << "DateTimePicker1" << QStringList{"DateTimePicker1"};
    QTest::newRow("period end") << "DateTimePicker2" << QStringList{"DateTimePicker2"};
    QTest::newRow("issuer") << "ComboBox1" << QStringList{"ComboBox1"};
    QTest::newRow("payee") << "ComboBox2" << QStringList{"ComboBox2"};
}

void TstBillPanel::changeMarks()
{
    QFETCH(QString, control);
    QFETCH(QStringList, changed);

    EditingPanel editing;
    BillPanel &panel = editing.panel;
    fill(panel, realisticBill);
    markAllLoaded(panel);
    // The save buttons are hidden first, so the test sees that the change itself shows them.
    panel.BitBtn10->hide();
    panel.BitBtn11->hide();

    QWidget *target = panel.findChild<QWidget *>(control);
    // A line edit gets a 1 in front, so "1689.3" becomes "11689.3". A picker moves one day on, and
    // a list gets a typed name.
    if (auto *e = qobject_cast<QLineEdit *>(target))
        e->setText("1" + e->text());
    else if (auto *picker = qobject_cast<QDateTimeEdit *>(target))
        picker->setDate(picker->date().addDays(1));
    else if (auto *combo = qobject_cast<QComboBox *>(target))
        combo->setEditText("张三");

    changed.sort();
    QCOMPARE(changedControls(panel), changed);
    QVERIFY(!panel.BitBtn10->isHidden());
    QVERIFY(!panel.BitBtn11->isHidden());
}

void TstBillPanel::totalWithoutSender()
{
    BillPanel panel;
    fill(panel, realisticBill); // loaded in view mode: the total is not computed
    // Unlocked and marked before editing starts, so the marks left come only from setEditing.
    EnablePanel(panel, true);
    markAllLoaded(panel);

    // Editing starts with the total of what is on show, computed without a
    // sender: nothing else is marked and no save button shows.
    panel.setEditing(true);
    QCOMPARE(panel.Edit19->text(), QStringLiteral("1086.06"));
    QCOMPARE(changedControls(panel), QStringList({"Edit18", "Edit19"}));
    QVERIFY(panel.BitBtn10->isHidden());
    QVERIFY(panel.BitBtn11->isHidden());
}

// A new bill starts with every fee at 0 and the total blank; starting to
// edit leaves a blank total alone (its value is already 0), so the page
// asks for the total to be written.
void TstBillPanel::recomputeTotal_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("total");

    QTest::newRow("editing: written, no save button") << true << true << "0.00";
    QTest::newRow("view mode: left as shown") << false << false << "";
}

void TstBillPanel::recomputeTotal()
{
    QFETCH(bool, editing);
    QFETCH(bool, written);
    QFETCH(QString, total);

    BillPanel panel;
    // ClearPanel leaves the total blank while the fees written next are all 0.
    ClearPanel(panel, true);
    fill(panel, {"Edit11=0", "Edit12=0", "Edit13=0", "Edit14=0", "Edit15=0", "Edit16=0"});
    markAllLoaded(panel);
    panel.setEditing(editing);
    QCOMPARE(panel.Edit19->text(), QString());

    // recomputeTotal reports whether it wrote the total. In view mode it writes nothing and marks
    // nothing.
    QCOMPARE(panel.recomputeTotal(), written);
    QCOMPARE(panel.Edit19->text(), total);
    QCOMPARE(changedControls(panel), written ? QStringList({"Edit18", "Edit19"}) : QStringList());
    // Writing the total this way never shows the save buttons.
    QVERIFY(panel.BitBtn10->isHidden());
    QVERIFY(panel.BitBtn11->isHidden());
}

void TstBillPanel::billNumber_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("shown");

    // The number is padded with zeros to six digits. Longer numbers are shown as they are, and an
    // empty one gives six zeros.
    QTest::newRow("padded") << "42" << "000042";
    QTest::newRow("six digits") << "123456" << "123456";
    QTest::newRow("seven digits unpadded") << "1234567" << "1234567";
    QTest::newRow("empty") << "" << "000000";
}

void TstBillPanel::billNumber()
{
    QFETCH(QString, number);
    QFETCH(QString, shown);

    BillPanel panel;
    panel.Edit28->setText(number);
    QCOMPARE(panel.Edit32->text(), shown);
}

void TstBillPanel::figureOutOfRange_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("named"); // the field the save's message names
    QTest::addColumn<QStringList>("blank");

    // Most rows blank only the total and capitals. A reading too large also blanks the used figure
    // and the amount.
    const QStringList total{"Edit19", "Edit18"};
    QTest::newRow("rent as typed loses its last digit")
        << QStringList{"Edit11=9007199254740993"} << "房租" << total;
    QTest::newRow("negative fee") << QStringList{"Edit16=-1e12"} << "其他费用" << total;
    QTest::newRow("reading beyond computing")
        << QStringList{"Edit7=1e17"} << "电费本月读数" << QStringList{"Edit8", "Edit10", "Edit19", "Edit18"};
    QTest::newRow("price") << QStringList{"Edit41=1e12"} << "燃气单价" << total;
    // Each figure is in range alone; the water amount they give, about 912 × 10¹², is not, and
    // that amount is the field named.
    QTest::newRow("amount from figures in range")
        << QStringList{"Edit2=1000", "Edit4=999999999999"} << "水费金额" << total;
    // Two fees of about 10¹² each pass alone, but their sum is named as the total.
    QTest::newRow("total of fees in range")
        << QStringList{"Edit11=999999999999", "Edit16=999999999999"} << "合计金额" << total;
}

// A figure out of range shows no message while it is typed (a digit more
// is on its way, or one less); what depends on it shows blank, never the
// figure before, and the reason stands where the capitals go.
void TstBillPanel::figureOutOfRange()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, named);
    QFETCH(QStringList, blank);

    EditingPanel editing;
    BillPanel &panel = editing.panel;
    // Starting from a valid bill shows that the blanks replace real figures rather than stale
    // ones.
    fill(panel, realisticBill);
    QVERIFY(panel.figureProblem().isEmpty());
    fill(panel, typed);

    const QString problem = panel.figureProblem();
    QVERIFY2(problem.startsWith(QStringLiteral("【") + named + QStringLiteral("】数值过大!")), qPrintable(problem));
    for (const QString &name : blank)
        QCOMPARE(edit(panel, name)->text(), QString());
    // The reason goes in the capitals field's placeholder, which shows because that field is
    // blank.
    QCOMPARE(panel.Edit18->placeholderText(), problem);

    // Put right, the figures and the total come back.
    fill(panel, realisticBill);
    QVERIFY(panel.figureProblem().isEmpty());
    QCOMPARE(panel.Edit19->text(), QStringLiteral("1086.06"));
    // The capitals equal MoneyToDX of the same amount, so the panel and that conversion must
    // agree.
    QCOMPARE(panel.Edit18->text(), MoneyToDX(1086.06));
    QCOMPARE(panel.Edit18->placeholderText(), QString());
}

namespace {

bool isInk(QRgb pixel)
{
    // A grey level below 110 out of 255 counts as text. Anti-aliased edges above it are ignored.
    return qGray(pixel) < 110;
}

// The rows of `area` that hold dark text pixels.
QPair<int, int> inkRows(const QImage &image, const QRect &area)
{
    // Each row stops at its first ink pixel. top keeps the first such row and bottom follows the
    // last. Both stay −1 when the area has none. Rows are image rows, so the area must be in the
    // image's coordinates.
    int top = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image.pixel(x, y))) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// Where a field draws its text, in panel coordinates: its line edit, or
// a pick-only list's face left of its arrow.
QRect textArea(BillPanel &panel, QWidget *field)
{
    // A pick-only list has no inner line edit, so its face is taken as the control inset 4 pixels
    // at the top, left and bottom and 24 at the right, leaving out the arrow.
    QWidget *text = qobject_cast<QLineEdit *>(field) ? field : field->findChild<QLineEdit *>();
    if (!text)
        return QRect(field->mapTo(&panel, QPoint(4, 4)), field->size() - QSize(28, 8));
    return QRect(text->mapTo(&panel, QPoint(0, 0)), text->size());
}

// A bill in view mode with lists to choose from, shown so that popups can open.
struct ViewedBill {
    BillPanel panel;
    ViewedBill()
    {
        // Both people lists get three names with index 1 chosen, and the dates get a fixed 9:00,
        // so value strings are the same on every run.
        for (QComboBox *people : {panel.ComboBox1, panel.ComboBox2}) {
            people->addItems({"王建国", "李秀英", "张三"});
            people->setCurrentIndex(1);
        }
        panel.ComboBox5->setCurrentIndex(1);
        panel.DateTimePicker1->setDateTime(QDateTime(QDate(2011, 3, 15), QTime(9, 0)));
        panel.DateTimePicker2->setDateTime(QDateTime(QDate(2011, 4, 14), QTime(9, 0)));
        // Shown so that popups and calendars can open and grabs have something to draw.
        panel.show();
    }
    // Closes any popup a row left open so it cannot leak into the next row.
    ~ViewedBill() { closePopup(); }
    static void closePopup()
    {
        // Loops, because closing one popup can leave another active.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
};

// What the user can change in a list or a picker.
QString valueOf(QWidget *control)
{
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return QString::number(combo->currentIndex()) + u'|' + combo->currentText();
    auto *picker = qobject_cast<QDateTimeEdit *>(control);
    return showsNoDate(picker) ? QStringLiteral("blank") : picker->dateTime().toString(Qt::ISODate);
}

// Every signal by which a list or a picker reports a change.
QList<QSharedPointer<QSignalSpy>> changeSpies(QWidget *control)
{
    // QSignalSpy is a QObject and cannot be copied into a list, so shared pointers own the spies.
    QList<QSharedPointer<QSignalSpy>> spies;
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // activated is spied too, because it can fire when the user picks an item without the
        // index changing.
        spies << QSharedPointer<QSignalSpy>::create(combo, &QComboBox::currentIndexChanged)
              << QSharedPointer<QSignalSpy>::create(combo, &QComboBox::editTextChanged)
              << QSharedPointer<QSignalSpy>::create(combo, &QComboBox::activated);
    } else {
        spies << QSharedPointer<QSignalSpy>::create(qobject_cast<QDateTimeEdit *>(control),
                                                    &QDateTimeEdit::dateTimeChanged);
    }
    return spies;
}

// The widget a real pointer at `at` would reach: the line edit inside a
// list or a picker over its text, the control itself over its arrow.
QWidget *under(QWidget *control, QPoint at)
{
    // childAt returns null where no child lies, as over the arrow, and the control itself takes
    // the click.
    QWidget *child = control->childAt(at);
    return child ? child : control;
}

void userAction(QWidget *control, const QString &action)
{
    // The text point is 10 pixels in and the arrow point 8 pixels from the right edge, both at
    // mid-height.
    const QPoint onText(10, control->height() / 2), onArrow(control->width() - 8, control->height() / 2);
    if (action == QLatin1String("wheel")) {
        // A wheel event a test sends stays where it is sent; the real one
        // passes from the line edit inside to the control.
        QWheelEvent wheel(onText, control->mapToGlobal(onText), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    } else if (action == QLatin1String("click arrow")) {
        QTest::mouseClick(control, Qt::LeftButton, {}, onArrow);
    } else if (action == QLatin1String("click text")) {
        QWidget *target = under(control, onText);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(control, onText));
    } else if (action == QLatin1String("paste")) {
        QApplication::clipboard()->setText("甲");
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
    } else if (action == QLatin1String("Alt+Down")) {
        QTest::keyClick(control, Qt::Key_Down, Qt::AltModifier);
    } else if (action.startsWith(QLatin1String("type "))) {
        // As an input method or a keyboard layout delivers it: the text, no key code.
        QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, action.mid(5), Qt::NoModifier);
    } else {
        // The remaining actions are key names such as Up, F4, PgDown, Space or Backspace. Only the
        // first key is used, with no modifier.
        const QKeySequence key(action);
        QTest::keyClick(control, Qt::Key(key[0].key()));
    }
}

} // namespace

// In view mode a list or a picker keeps its value whatever the user does
// to it, opens nothing and reports nothing; unlocked, the same action
// changes it or opens its list or calendar.
void TstBillPanel::lockedListsAndPickers_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("blank");
    // The issuer list accepts typing, so typing, deleting and pasting are all tried on it.
    for (const char *action : {"Up", "Down", "wheel", "type 9", "Backspace", "paste", "Alt+Down", "F4", "click arrow"})
        QTest::addRow("issuer: %s", action) << "ComboBox1" << action << false;
    for (const char *action : {"Down", "Backspace", "click arrow"})
        QTest::addRow("payee: %s", action) << "ComboBox2" << action << false;
    // The rounding list is pick-only, so "click text" hits its face and "type 小" would pick by
    // first character.
    for (const char *action : {"Up", "Down", "PgDown", "Home", "End", "wheel", "type 小", "Space", "Alt+Down", "F4",
                               "click text", "click arrow"})
        QTest::addRow("rounding: %s", action) << "ComboBox5" << action << false;
    for (const char *action : {"Up", "Down", "PgUp", "wheel", "click arrow"})
        QTest::addRow("period from: %s", action) << "DateTimePicker1" << action << false;
    QTest::addRow("period to: click arrow") << "DateTimePicker2" << "click arrow" << false;
    // A blank date would start from today at the first click.
    QTest::addRow("blank period from: click text") << "DateTimePicker1" << "click text" << true;
    QTest::addRow("blank period to: Up") << "DateTimePicker2" << "Up" << true;
}

void TstBillPanel::lockedListsAndPickers()
{
    QFETCH(QString, control);
    QFETCH(QString, action);
    QFETCH(bool, blank);
    ViewedBill bill;
    // The window must be exposed before popups can open.
    QVERIFY(QTest::qWaitForWindowExposed(&bill.panel));
    QWidget *target = bill.panel.findChild<QWidget *>(control);
    if (blank)
        showNoDate(qobject_cast<QDateTimeEdit *>(target));
    const QString before = valueOf(target);
    {
        // The spies live only in this block, so they watch the locked phase alone.
        const auto spies = changeSpies(target);
        userAction(target, action);
        QCOMPARE(valueOf(target), before);
        for (const auto &spy : spies)
            QVERIFY2(spy->isEmpty(), spy->signal().constData());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
    }

    EnablePanel(bill.panel, true);
    userAction(target, action);
    // Either outcome proves the unlock, because clicking an arrow opens a popup without changing
    // the value.
    QVERIFY2(valueOf(target) != before || QApplication::activePopupWidget(),
             qPrintable(QStringLiteral("unlocked, %1 still shows %2").arg(control, before)));
}

// Locked, a list or a picker is drawn as it is when open: dark text, not
// the pale grey of a disabled control.
void TstBillPanel::lockedControlsReadLikeText()
{
    ViewedBill bill;
    QVERIFY(QTest::qWaitForWindowExposed(&bill.panel));
    const QList<QWidget *> controls = {bill.panel.ComboBox1, bill.panel.ComboBox2, bill.panel.ComboBox5,
                                       bill.panel.DateTimePicker1, bill.panel.DateTimePicker2};
    const auto textImages = [&] {
        // The whole panel is grabbed once, and each control's text area is cut from that one
        // image.
        const QImage image = bill.panel.grab().toImage();
        QList<QImage> texts;
        for (QWidget *control : controls)
            texts << image.copy(textArea(bill.panel, control));
        return texts;
    };
    const QList<QImage> locked = textImages();
    for (int i = 0; i < controls.size(); ++i) {
        // Locked controls must stay enabled and still draw dark text.
        QVERIFY2(controls[i]->isEnabled(), qPrintable(controls[i]->objectName()));
        QVERIFY2(inkRows(locked[i], locked[i].rect()).first >= 0,
                 qPrintable(controls[i]->objectName() + " shows no dark text"));
    }
    EnablePanel(bill.panel, true);
    const QList<QImage> open = textImages();
    for (int i = 0; i < controls.size(); ++i)
        QVERIFY2(locked[i] == open[i], qPrintable(controls[i]->objectName() + " looks different when open"));
}

void TstBillPanel::lockedTextCanBeCopied()
{
    ViewedBill bill;
    // An explicit initializer_list is needed because the two pointers have different static types.
    for (QWidget *control : std::initializer_list<QWidget *>{bill.panel.ComboBox1, bill.panel.DateTimePicker1}) {
        QApplication::clipboard()->clear();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
        // The list copies its chosen text and the picker its date as shown, with no time.
        QCOMPARE(QApplication::clipboard()->text(),
                 control == bill.panel.ComboBox1 ? QStringLiteral("李秀英") : QStringLiteral("2011-03-15"));
    }
}

// Captions read level with the text of their fields: the same characters
// put in the field stand on the same rows of pixels as the caption.
void TstBillPanel::captionsLevelWithTheirText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("field");
    QTest::newRow("period from") << "租金日期" << "DateTimePicker1";
    QTest::newRow("period to") << "至" << "DateTimePicker2";
    QTest::newRow("issuer") << "开票人" << "ComboBox1";
    QTest::newRow("payee") << "收款人" << "ComboBox2";
    QTest::newRow("remark") << "备注" << "Edit17";
    QTest::newRow("number") << "单号" << "Edit32";
    QTest::newRow("capitals") << "合计人民币" << "Edit18";
    QTest::newRow("rent") << "房租" << "Edit11";
    QTest::newRow("other fees") << "其他费用" << "Edit16";
}

void TstBillPanel::captionsLevelWithTheirText()
{
    QFETCH(QString, caption);
    QFETCH(QString, field);
    EditingPanel editing; // dark text in every field
    BillPanel &panel = editing.panel;
    QWidget *control = panel.findChild<QWidget *>(field);
    // Two characters fit every box: a wider text would be shown smaller.
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setText(caption.left(2));
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setEditText(caption);
    else if (auto *picker = qobject_cast<QDateTimeEdit *>(control)) {
        // With the special value text set, the picker at its minimum date-time draws the caption's
        // own characters.
        picker->setSpecialValueText(caption);
        picker->setDateTime(picker->minimumDateTime());
    }
    QLabel *label = nullptr;
    // The label with the caption text whose top lies within one control height of the control is
    // taken. The last match wins.
    for (QLabel *l : panel.findChildren<QLabel *>())
        if (l->text() == caption && qAbs(l->y() - control->y()) < control->height())
            label = l;
    QVERIFY(label);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const QImage image = panel.grab().toImage();
    // The label geometry is in panel coordinates, which are also the coordinates of the panel's
    // grab.
    const QPair<int, int> captionRows = inkRows(image, label->geometry());
    const QPair<int, int> textRows = inkRows(image, textArea(panel, control));
    QVERIFY(captionRows.first >= 0 && textRows.first >= 0);
    // The first and last ink rows may each differ by at most one pixel.
    QVERIFY2(qAbs(captionRows.first - textRows.first) <= 1 && qAbs(captionRows.second - textRows.second) <= 1,
             qPrintable(QStringLiteral("caption on rows %1-%2, text on %3-%4")
                            .arg(captionRows.first).arg(captionRows.second).arg(textRows.first).arg(textRows.second)));
}

void TstBillPanel::largeFiguresShowWhole()
{
    EditingPanel editing;
    BillPanel &panel = editing.panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    // The normal pixel size is recorded before any large figure can shrink the font.
    const int normalPixels = QFontInfo(panel.Edit8->font()).pixelSize();
    fill(panel, {"Edit6=4536", "Edit7=123456789", "Edit9=0.95", "Edit11=125000.55"});
    // Every figure is on show whole, not cut at either end.
    for (QLineEdit *e : {panel.Edit7, panel.Edit8, panel.Edit10, panel.Edit11, panel.Edit19, panel.Edit18}) {
        const int room = e->width() - 6; // a 1-pixel frame and 2-pixel margins each side
        QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(e->text()) <= room,
                 qPrintable(e->objectName() + QStringLiteral(" cuts ") + e->text()));
    }
    // 123456789 − 4536 = 123452253, a figure too long for the normal type.
    QCOMPARE(panel.Edit8->text(), QStringLiteral("123452253"));
    QVERIFY(QFontInfo(panel.Edit8->font()).pixelSize() < normalPixels);
    // A figure that fits again gets the normal type back.
    fill(panel, {"Edit7=5000"});
    QCOMPARE(QFontInfo(panel.Edit8->font()).pixelSize(), normalPixels);
}

void TstBillPanel::screenshot()
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    // Skipped unless SCREENSHOT_DIR names a folder, so normal runs write no files.
    if (folder.isEmpty())
        QSKIP("set SCREENSHOT_DIR to write bill-panel.png");
    QDir().mkpath(folder);

    const auto shoot = [&](BillPanel &panel, const QString &file) {
        // The same bill, remark and bill number 42 are used for both modes, so the two images
        // differ only by mode.
        fill(panel, realisticBill);
        fill(panel, {"Edit17=押一付三，水电按表", "Edit28=42"});
        panel.ComboBox1->setEditText("王建国");
        panel.ComboBox2->setEditText("李秀英");
        panel.DateTimePicker1->setDate(QDate(2011, 3, 15));
        panel.DateTimePicker2->setDate(QDate(2011, 4, 14));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(panel.grab().save(QDir(folder).filePath(file)));
    };

    EditingPanel editing;
    shoot(editing.panel, "bill-panel-editing.png");

    BillPanel view;
    // View mode does not compute the total, so the stored total is written by hand.
    view.Edit19->setText("1086.06");
    shoot(view, "bill-panel.png");

    // A rent typed a digit too long: blank total, the reason in red.
    EditingPanel tooLarge;
    fill(tooLarge.panel, realisticBill);
    fill(tooLarge.panel, {"Edit11=9007199254740993"});
    tooLarge.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tooLarge.panel));
    QVERIFY(tooLarge.panel.grab().save(QDir(folder).filePath("bill-panel-figure-too-large.png")));

    EditingPanel slider;
    fill(slider.panel, realisticBill);
    fill(slider.panel, {"Edit37=150"});
    slider.panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider.panel));
    // The click comes after the window is exposed, so the open slider appears in the grab.
    QTest::mouseClick(slider.panel.Panel13, Qt::LeftButton);
    QVERIFY(slider.panel.grab().save(QDir(folder).filePath("bill-panel-limit-slider.png")));
}

// QTEST_MAIN creates the QApplication that the widgets, the clipboard and the popups need.
QTEST_MAIN(TstBillPanel)
#include "tst_bill_panel.moc"
