#include "binding/panel_binding.h"

#include "binding/bound_panel.h"
#include "core/data_module.h"
#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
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

// The field list and value list of an INSERT, comma-separated.
struct InsertLists {
    SqlText fields, values;
    bool any = false;

    void add(const QString &field, const SqlText &value)
    {
        if (any) {
            fields << u",";
            values << u",";
        }
        fields.name(field);
        values << value;
        any = true;
    }
    SqlText statement(SqlText head) const
    {
        return head << u"(" << fields << u") VALUES (" << values << u")";
    }
};

// The assignments of an UPDATE, comma-separated.
struct Assignments {
    SqlText text;
    bool any = false;

    void add(const QString &field, const SqlText &value)
    {
        if (any)
            text << u",";
        text.name(field) << u"=" << value;
        any = true;
    }
};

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
    bool present() const { return !field.isEmpty(); }
};

} // namespace

QString insertStatement(BoundPanel &panel)
{
    InsertLists lists;
    BitField bitField;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (controlTag(edit) >= 2)
                lists.add(field, sqlLiteral(edit->text()));
        },
        [&](QComboBox *combo, const QString &field) {
            if (controlTag(combo) >= 2)
                lists.add(field, sqlLiteral(combo->currentText()));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (controlTag(picker) >= 2)
                lists.add(field, dateValue(picker, shortDate));
        },
        [&](QCheckBox *box, const QString &field) { bitField.take(box, field); });
    if (bitField.present())
        lists.add(bitField.field, SqlText() << bitField.bits);
    return lists.statement(SqlText(u"INSERT INTO ").name(panel.helpKeyword));
}

QString updateStatement(BoundPanel &panel)
{
    Assignments assignments;
    BitField bitField;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (controlTag(edit) == 3)
                assignments.add(field, sqlLiteral(edit->text()));
        },
        [&](QComboBox *combo, const QString &field) {
            if (controlTag(combo) == 3)
                assignments.add(field, sqlLiteral(combo->currentText()));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (controlTag(picker) == 3)
                assignments.add(field, dateValue(picker, shortDate));
        },
        [&](QCheckBox *box, const QString &field) { bitField.take(box, field); });
    if (bitField.present())
        assignments.add(bitField.field, SqlText() << bitField.bits);
    SqlText sql(u"update ");
    sql.name(panel.helpKeyword) << u" Set " << assignments.text << u" WHERE (IDS=" << panel.tag << u")";
    return sql;
}

qint64 InsertFromPanel(BoundPanel &panel, TDM1 &dm)
{
    const QString sql = insertStatement(panel);
    qint64 key = 0;
    dm.runLogged(sql, {panel.helpKeyword, QString(), sql, QStringLiteral("插入")}, &key);
    return key;
}

void UpdateFromPanel(BoundPanel &panel, TDM1 &dm)
{
    const QString sql = updateStatement(panel);
    Transaction unit(dm.ADOConnection1);
    if (dm.runLogged(sql, {panel.helpKeyword, QString::number(panel.tag), sql, QStringLiteral("修改")}) != 1)
        throw DbError(QStringLiteral("这条资料已不在数据文件中（可能已被删除），没有保存。"));
    unit.commit();
}

void DeleteFromPanel(BoundPanel &panel, TDM1 &dm)
{
    SqlText delete_(u"DELETE from ");
    delete_.name(panel.helpKeyword) << u" where ids=" << panel.tag;
    const QString sql = delete_;
    dm.runLogged(sql, {panel.helpKeyword, QString::number(panel.tag), sql, QStringLiteral("删除")});
}

BillStatement BillInsertSQL(BoundPanel &panel)
{
    InsertLists lists;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (controlTag(edit) >= 2)
                lists.add(field, sqlLiteral(billText(edit)));
        },
        [&](QComboBox *combo, const QString &field) {
            if (controlTag(combo) >= 2)
                lists.add(field, billValue(combo));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (controlTag(picker) >= 2)
                lists.add(field, dateValue(picker, dateAndTime));
        },
        [](QCheckBox *, const QString &) {});
    return {lists.statement(SqlText(u"INSERT INTO 单据明细 ")), lists.any, lists.values};
}

BillStatement BillUpdateSQL(BoundPanel &panel, qint64 billKey)
{
    Assignments assignments;
    forEachInput(
        panel,
        [&](QLineEdit *edit, const QString &field) {
            if (controlTag(edit) == 3)
                assignments.add(field, sqlLiteral(billText(edit)));
        },
        [&](QComboBox *combo, const QString &field) {
            if (controlTag(combo) == 3)
                assignments.add(field, billValue(combo));
        },
        [&](QDateTimeEdit *picker, const QString &field) {
            if (controlTag(picker) == 3)
                assignments.add(field, dateValue(picker, shortDate));
        },
        [](QCheckBox *, const QString &) {});
    return {SqlText(u"update 单据明细 Set ") << assignments.text << u" where ids=" << billKey, assignments.any, {}};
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
    // Nothing loaded counts as changed.
    for (const BoundPanel::Control &c : panel.controls())
        if (!qobject_cast<QCheckBox *>(c.widget) && controlTag(c.widget) == 3)
            setControlTag(c.widget, 2);
}
