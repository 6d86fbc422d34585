/*
 * Holds a query result as a snapshot and shows its rows through order_, a list of stored row
 * indexes that a local index may re-sort. At most one pending blank row can be shown among them,
 * at pendingAt_. Every row number used by the cursor counts that pending row, and storedRow and
 * rowOfStored translate between the two numberings. Changes to the shown rows are wrapped in
 * rowsAboutToChange and rowsChanged. Moves go through setCurrent, which emits currentChanged and
 * calls the after-scroll handler.
 */
#include "platform/dataset/dataset.h"

#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <algorithm>
#include <numeric>

Dataset::Dataset(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

Snapshot Dataset::fetch() const
{
    if (provider_)
        return provider_->fetch();
    if (!connection_)
        throw DbError(QStringLiteral("数据集“%1”没有连接").arg(objectName()));
    return connection_->query(commandText_);
}

void Dataset::open()
{
    if (isOpen())
        return;
    // The statement runs before any signal, so a failing fetch throws with the dataset still
    // closed and no views told of a change.
    Snapshot fresh = fetch();
    emit rowsAboutToChange();
    snapshot_ = std::move(fresh);
    pendingAt_ = -1;
    try {
        // If the rows cannot be sorted by the local index, the fetched rows are dropped again and
        // state_ stays Inactive. rowsChanged is still emitted so that it pairs with the
        // rowsAboutToChange already sent.
        applyIndex();
    } catch (...) {
        snapshot_ = Snapshot();
        order_.clear();
        emit rowsChanged();
        throw;
    }
    state_ = State::Browse;
    current_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    emit rowsChanged();
    emit currentChanged(current_);
    // Opening always notifies the handler, even onto an empty result where current_ is -1.
    notifyScroll();
}

void Dataset::close()
{
    if (!isOpen())
        return;
    emit rowsAboutToChange();
    snapshot_ = Snapshot();
    order_.clear();
    state_ = State::Inactive;
    current_ = pendingAt_ = rowBeforeInsert_ = -1;
    bof_ = eof_ = true;
    emit rowsChanged();
    emit currentChanged(current_);
}

int Dataset::recordCount() const
{
    // The pending row has no entry in order_, so it is counted here.
    return int(order_.size()) + (pendingAt_ >= 0 ? 1 : 0);
}

void Dataset::requireOpen() const
{
    if (!isOpen())
        throw DbError(QStringLiteral("数据集“%1”没有打开").arg(objectName()));
}

void Dataset::notifyScroll()
{
    if (afterScroll_) {
        // A handler may replace itself while it runs; keep the callable alive.
        const ScrollHandler handler = afterScroll_;
        handler(*this);
    }
}

void Dataset::setCurrent(int row, bool notifyAlways)
{
    // Callers pass notifyAlways to run the handler even when the row did not change. first, last,
    // locate and the pending-row moves do this.
    const bool moved = row != current_;
    current_ = row;
    if (moved)
        emit currentChanged(current_);
    if (moved || notifyAlways)
        notifyScroll();
}

// Moving away ends the insert or edit state without writing anything.
void Dataset::leaveEditStates()
{
    if (state_ == State::Insert || state_ == State::Edit)
        cancel();
}

void Dataset::first()
{
    requireOpen();
    leaveEditStates();
    bof_ = true;
    eof_ = isEmpty();
    // An empty dataset lands on -1 with both bof_ and eof_ true.
    setCurrent(isEmpty() ? -1 : 0, true);
}

void Dataset::last()
{
    requireOpen();
    leaveEditStates();
    eof_ = true;
    bof_ = isEmpty();
    // An empty dataset gives recordCount() - 1, which is -1.
    setCurrent(recordCount() - 1, true);
}

void Dataset::next()
{
    requireOpen();
    leaveEditStates();
    if (current_ + 1 < recordCount()) {
        bof_ = eof_ = false;
        setCurrent(current_ + 1, false);
    } else {
        // Past the last row only eof_ is set: the record stays where it is and no handler runs.
        eof_ = true;
    }
}

void Dataset::prior()
{
    requireOpen();
    leaveEditStates();
    if (current_ > 0) {
        bof_ = eof_ = false;
        setCurrent(current_ - 1, false);
    } else {
        bof_ = true;
    }
}

void Dataset::moveTo(int row)
{
    requireOpen();
    if (row < 0 || row >= recordCount() || row == current_)
        return;
    // Example: the pending row is at 2 and the target is row 3. Stored row order_[2] is
    // remembered, the pending row goes away, and rowOfStored turns that stored row into row 2.
    if (state_ == State::Insert) {
        // The pending row goes away first, which shifts the rows after it.
        const int stored = storedRow(row);
        leaveEditStates();
        row = rowOfStored(stored);
        if (row < 0)
            return;
    }
    leaveEditStates();
    bof_ = eof_ = false;
    setCurrent(row, false);
}

bool Dataset::locate(const QString &fieldName, const QVariant &value, LocateOptions options)
{
    requireOpen();
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("数据集“%1”没有字段“%2”").arg(objectName(), fieldName));
    leaveEditStates();
    const FieldMatcher matcher(snapshot_.column(column), value.toString(), options);
    if (!matcher.canMatchAnyRow())
        return false;
    for (int row = 0; row < recordCount(); ++row) {
        const int stored = storedRow(row);
        if (stored < 0 ? matcher.matchesNull() : matcher.matchesRow(stored)) {
            // bof_ is true only when the first row matched. eof_ is cleared even when the match is
            // the last row.
            bof_ = row == 0;
            eof_ = false;
            setCurrent(row, true);
            return true;
        }
    }
    return false;
}

void Dataset::addPendingRow(int at)
{
    emit rowsAboutToChange();
    // Remembered so that cancel can return near where the insert began.
    rowBeforeInsert_ = current_;
    pendingAt_ = at;
    state_ = State::Insert;
    emit rowsChanged();
    bof_ = eof_ = false;
    current_ = -2; // force a move notification onto the pending row
    setCurrent(at, true);
}

void Dataset::insert()
{
    requireOpen();
    leaveEditStates();
    // On an empty dataset current_ is -1, so the pending row goes in at 0.
    addPendingRow(std::max(current_, 0));
}

void Dataset::append()
{
    requireOpen();
    leaveEditStates();
    addPendingRow(recordCount());
}

void Dataset::edit()
{
    requireOpen();
    // Only a stored record can be edited. On the pending row, or with no record, the state stays
    // as it is.
    if (state_ == State::Browse && onStoredRecord())
        state_ = State::Edit;
}

void Dataset::cancel()
{
    if (state_ == State::Edit) {
        state_ = State::Browse;
        return;
    }
    if (state_ != State::Insert)
        return;
    emit rowsAboutToChange();
    pendingAt_ = -1;
    state_ = State::Browse;
    emit rowsChanged();
    // Example: appending on 3 rows from row 2 puts the pending row at 3, and cancelling returns to
    // min(2, 2) = 2. If the dataset was empty, recordCount() is 0 and the record becomes -1.
    const int back = std::min(rowBeforeInsert_, recordCount() - 1);
    current_ = -2;
    setCurrent(recordCount() == 0 ? -1 : std::max(back, 0), true);
}

int Dataset::storedRow(int row) const
{
    if (row < 0 || row >= recordCount() || isPendingRow(row))
        return -1;
    // Rows after the pending row are one further on than their entry in order_. Example: with the
    // pending row at 1, row 3 reads order_[2].
    return order_[size_t(pendingAt_ >= 0 && row > pendingAt_ ? row - 1 : row)];
}

FieldValue Dataset::fieldAt(int row, int column) const
{
    if (column < 0 || column >= snapshot_.columnCount())
        return FieldValue();
    const QByteArray &type = snapshot_.declaredType(column);
    const int stored = storedRow(row);
    // The pending row, or a row out of range, reads as NULL but keeps the column's declared type.
    if (stored < 0)
        return FieldValue(QVariant(), type);
    return FieldValue(snapshot_.value(stored, column), type);
}

FieldValue Dataset::field(const QString &name) const
{
    requireOpen();
    const int column = fieldIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("数据集“%1”没有字段“%2”").arg(objectName(), name));
    return fieldAt(current_, column);
}

void Dataset::applyIndex()
{
    if (!index_) {
        // Without an index, the rows are shown in the order the engine returned them.
        order_.resize(size_t(snapshot_.rowCount()));
        std::iota(order_.begin(), order_.end(), 0);
        return;
    }
    const int column = snapshot_.columnIndex(index_->field);
    if (column < 0)
        throw DbError(QStringLiteral("数据集“%1”没有字段“%2”").arg(objectName(), index_->field));
    order_ = localOrder(snapshot_.column(column), *index_);
}

void Dataset::setLocalIndex(const LocalIndex &index)
{
    reorder(index);
}

void Dataset::clearLocalIndex()
{
    reorder(std::nullopt);
}

void Dataset::reorder(std::optional<LocalIndex> index)
{
    const std::optional<LocalIndex> previous = index_;
    index_ = std::move(index);
    // When the dataset is closed, the index is only kept and is applied at the next open.
    if (!isOpen())
        return;
    // The pending row is dropped first, so every shown row maps to a stored row while the order
    // changes.
    leaveEditStates();
    const int stored = storedRow(current_);
    emit rowsAboutToChange();
    try {
        applyIndex();
    } catch (...) {
        // The previous index has already been applied once to this same snapshot, so it is put
        // back and reapplied before the error is passed on.
        index_ = previous;
        applyIndex();
        emit rowsChanged();
        throw;
    }
    emit rowsChanged();
    const int row = rowOfStored(stored);
    // The same stored record stays current at its new position. No handler is called, because the
    // record itself did not change.
    current_ = row >= 0 ? row : (order_.empty() ? -1 : 0);
    emit currentChanged(current_);
}

int Dataset::rowOfStored(int stored) const
{
    const auto found = std::find(order_.begin(), order_.end(), stored);
    if (stored < 0 || found == order_.end())
        return -1;
    const int row = int(found - order_.begin());
    // This is the reverse of storedRow: rows at or after the pending row move up by one. A stored
    // row that is not shown gives -1.
    return pendingAt_ >= 0 && row >= pendingAt_ ? row + 1 : row;
}
