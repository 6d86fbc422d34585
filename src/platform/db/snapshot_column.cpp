/*
 * Fills a column cell by cell, keeping one typed array while every non-NULL value shares a kind,
 * and turning all cells into QVariants the first time a second kind or a BLOB arrives. A NULL sets
 * a bit in the bitmap and puts a zero placeholder into the current array, so row indexes line up
 * in every kind. Reads check the bitmap first, then the array of the current kind.
 */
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
        return QVariant(texts_.text(textIds_[size_t(row)]));
    case Kind::Mixed:
        return mixed_[size_t(row)];
    case Kind::Empty:
        break;
    }
    return QVariant();
}

bool SnapshotColumn::accepts(Kind kind)
{
    if (kind_ == kind)
        return true;
    // Only an Empty column may take a new kind; a typed column refuses every other kind.
    if (kind_ != Kind::Empty)
        return false;
    // The NULLs read so far get a placeholder in the new array.
    kind_ = kind;
    switch (kind) {
    // Example: NULL, NULL, then 7 leaves the column Empty with size 2, fills two zeros here, and
    // the caller then pushes 7, so row 2 reads 7.
    case Kind::Integer: integers_.fill(size_t(size_), 0); break;
    case Kind::Real: reals_.fill(size_t(size_), 0); break;
    case Kind::Text: textIds_.fill(size_t(size_), 0); break;
    case Kind::Mixed: mixed_.resize(size_t(size_)); break;
    case Kind::Empty: break;
    }
    return true;
}

void SnapshotColumn::becomeMixed()
{
    std::vector<QVariant> cells;
    cells.reserve(size_t(size_) + 1);
    // The cells are read before kind_ changes, so each one still comes from the old array, and
    // each NULL row becomes an invalid QVariant while its bit stays set.
    for (int row = 0; row < size_; ++row)
        cells.push_back(value(row));
    kind_ = Kind::Mixed;
    mixed_.swap(cells);
    integers_.clear();
    reals_.clear();
    textIds_.clear();
    texts_ = {};
}

void SnapshotColumn::appendMixed(QVariant value)
{
    // An Empty column passes accepts(), which sizes mixed_ with invalid values for the NULLs so
    // far.
    if (!accepts(Kind::Mixed))
        becomeMixed();
    mixed_.push_back(std::move(value));
    ++size_;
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
    // Row r's bit is bit r % 64 of word r / 64: row 70 is bit 6 of word 1.
    const size_t word = size_t(size_) >> 6;
    if (nulls_.size() <= word)
        nulls_.resize(word + 1, 0);
    nulls_[word] |= quint64(1) << (size_ & 63);
    ++size_;
}

void SnapshotColumn::appendText(const char *utf8, int size)
{
    if (kind_ != Kind::Text && !accepts(Kind::Text))
        return appendMixed(QVariant(QString::fromUtf8(utf8, size)));
    textIds_.push_back(texts_.intern(utf8, size).id);
    ++size_;
}

void SnapshotColumn::appendBlob(const char *bytes, int size)
{
    // BLOBs always go to Mixed, so a single BLOB turns a whole typed column into QVariants.
    appendMixed(QVariant(QByteArray(bytes, size)));
}

void SnapshotColumn::finish()
{
    texts_.finish();
    nulls_.shrink_to_fit();
    integers_.squeeze();
    reals_.squeeze();
    textIds_.squeeze();
    mixed_.shrink_to_fit();
}
