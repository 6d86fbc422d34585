#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

#include <vector>

class SnapshotColumn;

struct DatasetLocateOptions {
    bool partialKey = false; // the field's text only has to begin with the value
    bool caseInsensitive = false;
};

// Whether a field's text (as FieldValue::asString gives it) equals a value
// or, with a partial key, begins with it; decided from the stored values
// without making a text per row: once per distinct text, once per distinct
// number.
class FieldMatcher {
public:
    FieldMatcher(const SnapshotColumn &column, const QString &wanted, DatasetLocateOptions options);

    bool matchesRow(int storedRow) const;
    // A NULL field, or the pending row.
    bool matchesNull() const { return nullMatches_; }
    // False when no row can match, so no walk is needed.
    bool canMatchAnyRow() const;

private:
    bool matchesText(const QString &text) const;
    bool matchesNumber(double value) const;
    bool matchesNumber(qint64 value) const;

    const SnapshotColumn &column_;
    QString wanted_;
    DatasetLocateOptions options_;
    bool nullMatches_ = false;
    std::vector<char> textMatches_; // per distinct text of a Text column
    bool wantedIsInteger_ = false;  // exact key on an Integer column
    qint64 wantedInteger_ = 0;
    QByteArray wantedLatin1_;       // partial key on an Integer column
    mutable QHash<quint64, bool> decided_; // per distinct real
};
