#include "binding/panel_binding.h"

#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "core/row_statements.h"
#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/input_lock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPair>
#include <QSignalBlocker>

namespace {

// The four kinds of input control, and what a routine does with each.
template <typename OnEdit, typename OnCombo, typename OnDate, typename OnCheck>
void forEachInput(BoundPanel &panel, OnEdit onEdit, OnCombo onCombo, OnDate onDate, OnCheck onCheck)
{
    for (const BoundPanel::Control &c : panel.controls()) {
        if (auto *edit = qobject_cast<QLineEdit *>(c.widget))
            onEdit(edit, c.field);
        else if (auto *combo = qobject_cast<QComboBox *>(c.widget))
            onCombo(combo, c.field);
        else if (auto *date = qobject_cast<QDateTimeEdit *>(c.widget))
            onDate(date, c.field);
        else if (auto *check = qobject_cast<QCheckBox *>(c.widget))
            onCheck(check, c.field);
    }
}

bool isPickOnly(const QComboBox *combo)
{
    return !combo->isEditable();
}

// A combo box bound by its text: a pick-only list selects the item of that
// text (none when it has no such item).
void setComboText(QComboBox *combo, const QString &text)
{
    if (isPickOnly(combo))
        combo->setCurrentIndex(combo->findText(text));
    else
        combo->setEditText(text);
}

// Sets a picker's date and keeps its time of day.
void setDateOnly(QDateTimeEdit *picker, const QDate &day)
{
    picker->setDateTime(QDateTime(day, picker->time()));
}

// A picker's value in a statement: its date in the given text form, or
// NULL where it shows no date.
SqlText dateValue(const QDateTimeEdit *picker, QString (*form)(const QDateTimeEdit *))
{
    return showsNoDate(picker) ? SqlText(u"NULL") : sqlLiteral(form(picker));
}

QString shortDate(const QDateTimeEdit *picker)
{
    return dateText::date(picker->date());
}

QString dateAndTime(const QDateTimeEdit *picker)
{
    return dateText::dateTimeOmitMidnight(picker->dateTime());
}

// The bill panel keeps apostrophes out of what the user types by writing
// commas in their place, and shows the user what was stored. Texts copied
// from the register keep their quotes: a bill must go on matching its house.
QString billText(QLineEdit *edit)
{
    if (!isCopiedText(edit) && edit->text().contains(QLatin1Char('\'')))
        edit->setText(edit->text().replace(QLatin1Char('\''), QLatin1Char(',')));
    return edit->text();
}

QString billText(QComboBox *combo)
{
    if (combo->currentText().contains(QLatin1Char('\'')))
        combo->setEditText(combo->currentText().replace(QLatin1Char('\''), QLatin1Char(',')));
    return combo->currentText();
}

// A bill panel combo box in a statement: a pick-only list by its item
// index, unquoted, any other by its text.
SqlText billValue(QComboBox *combo)
{
    return isPickOnly(combo) ? SqlText() << combo->currentIndex() : sqlLiteral(billText(combo));
}

} // namespace

void LoadPanel(BoundPanel &panel, Dataset &dataset)
{
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (controlTag(edit) >= 2)
                edit->setText(dataset.field(field).asString());
        },
        [&](QComboBox *combo, const QString &field) {
            if (controlTag(combo) >= 2)
                setComboText(combo, dataset.field(field).asString());
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (controlTag(picker) >= 2) {
                const QDateTime value = dataset.field(field).asDateTime();
                if (value.isValid())
                    setDateOnly(picker, value.date());
                else
                    showNoDate(picker);
            }
        },
        [&](QCheckBox *box, const QString &field) {
            if (controlTag(box) > 0)
                box->setChecked((dataset.field(field).asInteger() & controlTag(box)) != 0);
        });
}

void ClearPanel(BoundPanel &panel, bool editable)
{
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &) {
            edit->clear();
            setInputLocked(edit, !editable);
        },
        [&](QComboBox *combo, const QString &) {
            setComboText(combo, QString());
            setInputLocked(combo, !editable);
        },
        [&](QDateTimeEdit *picker, const QString &) {
            setDateOnly(picker, AppClock::now().date());
            setInputLocked(picker, !editable);
        },
        [&](QCheckBox *box, const QString &) {
            box->setChecked(false);
            setInputLocked(box, !editable);
        });
}

void EnablePanel(BoundPanel &panel, bool editable)
{
    for (const BoundPanel::Control &c : panel.controls()) {
        if (!isSilver(c.widget))
            setInputLocked(c.widget, !editable);
    }
}

namespace {

// The rights boxes of a panel write one integer field: the bits checked.
struct BitField {
    QString field;
    qint64 bits = 0;

    void take(QCheckBox *box, const QString &boxField)
    {
        if (controlTag(box) <= 0)
            return;
        if (box->isChecked())
            bits |= controlTag(box);
        field = boxField;
    }
    void addTo(RowValues &row) const
    {
        if (!field.isEmpty())
            row.add(field, SqlText() << bits);
    }
};

// A date typed that does not exist is not written as another one, whether
// its field counts as changed or not.
void requirePossibleDates(BoundPanel &panel)
{
    for (const BoundPanel::Control &c : panel.controls()) {
        const auto *picker = qobject_cast<const QDateTimeEdit *>(c.widget);
        if (const QString problem = picker ? impossibleDateMessage(c.field, picker) : QString(); !problem.isEmpty())
            throw DbError(problem);
    }
}

// The values of a keyword-bound panel's controls whose tag qualifies.
RowValues panelValues(BoundPanel &panel, bool (*qualifies)(int tag))
{
    requirePossibleDates(panel);
    RowValues row;
    BitField bitField;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (qualifies(controlTag(edit)))
                row.add(field, sqlLiteral(edit->text()));
        },
        [&](QComboBox *combo, const QString &field) {
            if (qualifies(controlTag(combo)))
                row.add(field, sqlLiteral(combo->currentText()));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (qualifies(controlTag(picker)))
                row.add(field, dateValue(picker, shortDate));
        },
        [&](QCheckBox *box, const QString &field) { bitField.take(box, field); });
    bitField.addTo(row);
    return row;
}

// The bill panel's values: quotes become commas, a pick-only list writes
// its index; a new bill keeps the time of day of its dates.
RowValues billValues(BoundPanel &panel, bool (*qualifies)(int tag), QString (*dateForm)(const QDateTimeEdit *))
{
    requirePossibleDates(panel);
    RowValues row;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (qualifies(controlTag(edit)))
                row.add(field, sqlLiteral(billText(edit)));
        },
        [&](QComboBox *combo, const QString &field) {
            if (qualifies(controlTag(combo)))
                row.add(field, billValue(combo));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (qualifies(controlTag(picker)))
                row.add(field, dateValue(picker, dateForm));
        },
        [](QCheckBox *, const QString &) {});
    return row;
}

// An INSERT writes every bound control, an UPDATE those changed since loading.
bool bound(int tag)
{
    return tag >= 2;
}

bool changed(int tag)
{
    return tag == 3;
}

} // namespace

RowValues panelInsertValues(BoundPanel &panel)
{
    return panelValues(panel, bound);
}

RowValues panelUpdateValues(BoundPanel &panel)
{
    return panelValues(panel, changed);
}

RowValues billInsertValues(BoundPanel &panel)
{
    return billValues(panel, bound, dateAndTime);
}

RowValues billUpdateValues(BoundPanel &panel)
{
    return billValues(panel, changed, shortDate);
}

QString insertStatement(BoundPanel &panel)
{
    return rowStatement::insert(panel.helpKeyword, panelInsertValues(panel));
}

QString updateStatement(BoundPanel &panel)
{
    return rowStatement::update(panel.helpKeyword, panelUpdateValues(panel), panel.tag);
}

qint64 InsertFromPanel(BoundPanel &panel, TDM1 &dm)
{
    return dm.insertRecord(panel.helpKeyword, panelInsertValues(panel));
}

void UpdateFromPanel(BoundPanel &panel, TDM1 &dm)
{
    dm.updateRecord(panel.helpKeyword, panel.tag, panelUpdateValues(panel));
}

void DeleteFromPanel(BoundPanel &panel, TDM1 &dm)
{
    dm.deleteRecord(panel.helpKeyword, panel.tag);
}

BillStatement BillInsertSQL(BoundPanel &panel)
{
    const RowValues row = billInsertValues(panel);
    return {rowStatement::insertBill(row), !row.isEmpty(), row.valueList()};
}

BillStatement BillUpdateSQL(BoundPanel &panel, qint64 billKey)
{
    const RowValues row = billUpdateValues(panel);
    return {rowStatement::updateBill(row, billKey), !row.isEmpty(), {}};
}

namespace {
// A drop-down list's item for a stored index: NULL reads as 0, the first
// item, as every empty number does; anything else that is not an index of
// the list selects nothing.
int itemForIndex(const QComboBox *combo, const FieldValue &value)
{
    if (value.isNull())
        return combo->count() > 0 ? 0 : -1;
    bool whole = false;
    const int index = value.asString().toInt(&whole);
    return whole && index >= 0 && index < combo->count() ? index : -1;
}
} // namespace

void CDS1AfterScroll(BoundPanel &panel, Dataset &bills, bool pageEditing)
{
    if (!bills.isOpen() || bills.eof() || !bills.onStoredRecord() || pageEditing)
        return;
    // Filling the fields runs their change handlers, which recompute the
    // consumptions, amounts and capitals from what has arrived so far and
    // from what the panel showed before.
    QList<QPair<QLineEdit *, QString>> loadedEdits;
    try {
        forEachInput(
            panel,
            [&](QLineEdit *edit, const QString &field) {
                if (controlTag(edit) < 2)
                    return;
                edit->setText(bills.field(field).asString());
                setControlTag(edit, 2);
                loadedEdits.append({edit, field});
            },
            [&](QComboBox *combo, const QString &field) {
                if (controlTag(combo) < 2)
                    return;
                const FieldValue value = bills.field(field);
                if (isPickOnly(combo))
                    combo->setCurrentIndex(itemForIndex(combo, value));
                else
                    combo->setEditText(value.asString());
                setControlTag(combo, 2);
            },
            [&](QDateTimeEdit *picker, const QString &field) {
                if (controlTag(picker) < 2)
                    return;
                const QDateTime value = bills.field(field).asDateTime();
                if (value.isValid())
                    picker->setDateTime(value);
                else
                    showNoDate(picker);
                setControlTag(picker, 2);
            },
            [](QCheckBox *, const QString &) {});
    } catch (const DbError &) {
        // A field the list lacks ends the walk; the rest keeps what it showed.
    }
    // So the bill is shown as stored, whatever was shown before: a stored
    // amount or capitals text that the handlers recomputed is put back as
    // it is in the record (and on the receipt). The consumptions stay
    // computed from the stored readings.
    for (const auto &[edit, field] : std::as_const(loadedEdits)) {
        const QString stored = bills.field(field).asString();
        if (edit->text() != stored) {
            const QSignalBlocker quiet(edit);
            edit->setText(stored);
        }
    }
    MarkUnchanged(panel);
}

void MarkUnchanged(BoundPanel &panel)
{
    for (const BoundPanel::Control &c : panel.controls())
        if (!qobject_cast<QCheckBox *>(c.widget) && controlTag(c.widget) == 3)
            setControlTag(c.widget, 2);
}
