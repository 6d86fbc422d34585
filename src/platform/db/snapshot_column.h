#pragma once
#include "platform/db/chunked_array.h"
#include "platform/db/text_dictionary.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// One column of a snapshot, held by the type its values came in: numbers
// as plain arrays, texts as ids into the column's distinct texts,
// NULLs as a bitmap (only once a NULL came). A column whose values come in
// more than one type, or as BLOBs, falls back to one QVariant per cell.
class SnapshotColumn {
public:
    enum class Kind {
        Empty,   // no value yet, or only NULLs
        Integer, // 64-bit integers and NULLs
        Real,    // doubles and NULLs
        Text,    // texts and NULLs
        Mixed,   // anything else
    };

    Kind kind() const { return kind_; }
    int size() const { return size_; }
    bool isNull(int row) const
    {
        const size_t word = size_t(row) >> 6;
        return word < nulls_.size() && ((nulls_[word] >> (row & 63)) & 1);
    }
    // NULL is an invalid QVariant; integers come as qlonglong, reals as
    // double, texts as QString, BLOBs as QByteArray.
    QVariant value(int row) const;

    // Typed reads; only for rows that are not NULL, in a column of that kind.
    qint64 integerAt(int row) const { return integers_[size_t(row)]; }
    double realAt(int row) const { return reals_[size_t(row)]; }
    quint32 textIdAt(int row) const { return textIds_[size_t(row)]; }
    const QVariant &mixedAt(int row) const { return mixed_[size_t(row)]; }
    // The distinct texts of a Text column, by id.
    const TextDictionary &texts() const { return texts_; }

    // Building, one cell per row in order; finish() ends it.
    void appendNull();
    void appendInteger(qint64 value)
    {
        if (kind_ != Kind::Integer && !accepts(Kind::Integer))
            return appendMixed(QVariant(qlonglong(value)));
        integers_.push_back(value);
        ++size_;
    }
    void appendReal(double value)
    {
        if (kind_ != Kind::Real && !accepts(Kind::Real))
            return appendMixed(QVariant(value));
        reals_.push_back(value);
        ++size_;
    }
    void appendText(const char *utf8, int size);
    void appendBlob(const char *bytes, int size);
    void finish();

private:
    // Takes the kind on the first value; false when the column already
    // holds another kind and must fall back to Mixed.
    bool accepts(Kind kind);
    void becomeMixed();
    void appendMixed(QVariant value);

    Kind kind_ = Kind::Empty;
    int size_ = 0;
    std::vector<quint64> nulls_; // bit set: NULL; ends after the last NULL
    ChunkedArray<qint64> integers_;
    ChunkedArray<double> reals_;
    ChunkedArray<quint32> textIds_;
    TextDictionary texts_;
    std::vector<QVariant> mixed_;
};
