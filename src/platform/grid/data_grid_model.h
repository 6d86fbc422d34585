#pragma once
#include "platform/grid/display_format.h"
#include "platform/grid/grid_column.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

class Dataset;

// The rows on show of a dataset (the pending row included) in a grid's
// declared columns, as display text. Nothing is read ahead: a cell is
// read from the dataset when a view asks for it.
class DataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataGridModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    void setColumns(const std::vector<GridColumn> &columns);

    QString displayText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    struct Column {
        QString title;
        Qt::Alignment alignment;
        DisplayFormat format;
        QString field;
        int fieldIndex = -1; // in the dataset's fields; -1 when it has none of that name
    };

    void resolveFields();

    QPointer<Dataset> dataset_;
    std::vector<Column> columns_;
};
