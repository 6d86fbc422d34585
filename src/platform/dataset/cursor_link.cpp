#include "platform/dataset/cursor_link.h"

#include "platform/dataset/dataset.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>

CursorLink::CursorLink(Dataset *dataset, QItemSelectionModel *selection, QObject *parent)
    : QObject(parent), dataset_(dataset), selection_(selection)
{
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { followView(current.row()); });
    connect(dataset, &Dataset::currentChanged, this, &CursorLink::followDataset);
    // A model reset clears the view's current index; put it back on the record.
    connect(dataset, &Dataset::rowsChanged, this, [this] { followDataset(dataset_->recNo()); });
    followDataset(dataset->recNo());
}

void CursorLink::followView(int row)
{
    if (syncing_ || row < 0 || !dataset_ || !dataset_->isOpen())
        return;
    syncing_ = true;
    dataset_->moveTo(row);
    syncing_ = false;
    // Leaving the insert state drops the pending row and resets the view,
    // so the record may stand on another row than the view shows. Put the
    // view back on it once the view has finished handling the move.
    if (selection_->currentIndex().row() != dataset_->recNo())
        QMetaObject::invokeMethod(
            this, [this] { if (dataset_) followDataset(dataset_->recNo()); }, Qt::QueuedConnection);
}

void CursorLink::followDataset(int row)
{
    if (syncing_)
        return;
    const QAbstractItemModel *model = selection_->model();
    if (!model)
        return;
    syncing_ = true;
    if (row < 0 || row >= model->rowCount()) {
        selection_->clearCurrentIndex();
        selection_->clearSelection();
    } else {
        const int column = std::max(selection_->currentIndex().column(), 0);
        selection_->setCurrentIndex(model->index(row, column),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    syncing_ = false;
}
