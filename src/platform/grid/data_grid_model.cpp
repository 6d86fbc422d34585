/*
 * Shows a dataset's rows to a view as display text in the declared columns, reading each cell from
 * the dataset only when the view asks for it. Each column's field name is resolved to an index in
 * the dataset's fields on every reset: a new dataset, new columns, changed rows or a destroyed
 * dataset. The dataset's rowsAboutToChange and rowsChanged signals bracket each change to its rows
 * as one model reset, so views never see the rows midway.
 */
#include "platform/grid/data_grid_model.h"

#include "platform/dataset/dataset.h"

DataGridModel::DataGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DataGridModel::setDataset(Dataset *dataset)
{
    if (dataset == dataset_)
        return;
    // The reset begins before the pointer changes, so views let go of indexes into the old dataset
    // before rowCount gives the new count.
    beginResetModel();
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset) {
        // Together with the rowsChanged handler below, this makes each change to the rows one
        // begin-and-end reset pair.
        connect(dataset, &Dataset::rowsAboutToChange, this, &DataGridModel::beginResetModel);
        connect(dataset, &Dataset::rowsChanged, this, [this] {
            // A reopen may bring another statement's fields.
            resolveFields();
            endResetModel();
        });
        // The dataset is gone before the guard clears; forget it at once.
        connect(dataset, &QObject::destroyed, this, [this] {
            beginResetModel();
            dataset_ = nullptr;
            resolveFields();
            endResetModel();
        });
    }
    resolveFields();
    endResetModel();
}

Dataset *DataGridModel::dataset() const
{
    return dataset_;
}

void DataGridModel::setColumns(const std::vector<GridColumn> &columns)
{
    beginResetModel();
    columns_.clear();
    columns_.reserve(columns.size());
    for (const GridColumn &c : columns)
        columns_.push_back(Column{c.caption(), c.alignment,
                                  DisplayFormat(c.displayFormat), c.field, -1});
    resolveFields();
    endResetModel();
}

void DataGridModel::resolveFields()
{
    // Without a dataset every column gets -1, and its cells show as empty text.
    for (Column &c : columns_)
        c.fieldIndex = dataset_ ? dataset_->fieldIndex(c.field) : -1;
}

QString DataGridModel::displayText(int row, int column) const
{
    if (!dataset_ || column < 0 || column >= int(columns_.size()))
        return QString();
    const Column &c = columns_[size_t(column)];
    if (c.fieldIndex < 0)
        return QString();
    return c.format.apply(dataset_->fieldAt(row, c.fieldIndex));
}

int DataGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children, and no dataset means no rows.
    return parent.isValid() || !dataset_ ? 0 : dataset_->recordCount();
}

int DataGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Horizontal alignment comes from the column; cells are always centred vertically.
        return int(columns_[size_t(index.column())].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The row indicator shows no numbers.
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return {};
    if (role == Qt::DisplayRole)
        return columns_[size_t(section)].title;
    return {};
}
