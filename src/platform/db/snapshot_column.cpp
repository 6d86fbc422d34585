#include "platform/db/snapshot_column.h"

QVariant SnapshotColumn::value(int row) const
{
    if (isNull(row))
        return QVariant();
    switch (kind_) {
    case Kind::Integer:
        return QVariant(qlonglong(integers_[size_t(row)]));
    case Kind::Real:
        return QVariant(reals_[size_t(row)]);
    case Kind::Text:
        return QVariant(texts_[textIds_[size_t(row)]]);
    case Kind::Mixed:
        return mixed_[size_t(row)];
    case Kind::Empty:
        break;
    }
    return QVariant();
}

void SnapshotColumn::setNullBit(bool null)
{
    if ((size_ & 63) == 0)
        nulls_.push_back(0);
    if (null)
        nulls_.back() |= quint64(1) << (size_ & 63);
    ++size_;
}

bool SnapshotColumn::accepts(Kind kind)
{
    if (kind_ == kind)
        return true;
    if (kind_ != Kind::Empty)
        return false;
    // The NULLs read so far get a placeholder in the new array.
    kind_ = kind;
    switch (kind) {
    case Kind::Integer: integers_.resize(size_t(size_)); break;
    case Kind::Real: reals_.resize(size_t(size_)); break;
    case Kind::Text: textIds_.resize(size_t(size_)); break;
    case Kind::Mixed: mixed_.resize(size_t(size_)); break;
    case Kind::Empty: break;
    }
    return true;
}

void SnapshotColumn::becomeMixed()
{
    std::vector<QVariant> cells;
    cells.reserve(size_t(size_) + 1);
    for (int row = 0; row < size_; ++row)
        cells.push_back(value(row));
    kind_ = Kind::Mixed;
    mixed_.swap(cells);
    integers_ = {};
    reals_ = {};
    textIds_ = {};
    texts_ = {};
    interner_.reset();
}

void SnapshotColumn::appendMixed(QVariant value)
{
    if (!accepts(Kind::Mixed))
        becomeMixed();
    mixed_.push_back(std::move(value));
    setNullBit(false);
}

void SnapshotColumn::appendNull()
{
    switch (kind_) {
    case Kind::Integer: integers_.push_back(0); break;
    case Kind::Real: reals_.push_back(0); break;
    case Kind::Text: textIds_.push_back(0); break;
    case Kind::Mixed: mixed_.emplace_back(); break;
    case Kind::Empty: break;
    }
    setNullBit(true);
}

void SnapshotColumn::appendInteger(qint64 value)
{
    if (!accepts(Kind::Integer))
        return appendMixed(QVariant(qlonglong(value)));
    integers_.push_back(value);
    setNullBit(false);
}

void SnapshotColumn::appendReal(double value)
{
    if (!accepts(Kind::Real))
        return appendMixed(QVariant(value));
    reals_.push_back(value);
    setNullBit(false);
}

void SnapshotColumn::appendText(const char *utf8, int size)
{
    if (!accepts(Kind::Text))
        return appendMixed(QVariant(QString::fromUtf8(utf8, size)));
    if (!interner_)
        interner_ = std::make_unique<TextInterner>();
    const TextInterner::Found found = interner_->intern(utf8, size);
    if (found.isNew)
        texts_.push_back(QString::fromUtf8(utf8, size));
    textIds_.push_back(found.id);
    setNullBit(false);
}

void SnapshotColumn::appendBlob(const char *bytes, int size)
{
    appendMixed(QVariant(QByteArray(bytes, size)));
}

void SnapshotColumn::finish()
{
    interner_.reset();
    nulls_.shrink_to_fit();
    integers_.shrink_to_fit();
    reals_.shrink_to_fit();
    textIds_.shrink_to_fit();
    texts_.shrink_to_fit();
    mixed_.shrink_to_fit();
}
