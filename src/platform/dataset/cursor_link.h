#pragma once
#include <QObject>
#include <QPointer>

class Dataset;
class QItemSelectionModel;

// Keeps a view's current row and a dataset's current record together:
// moving in the view moves the dataset, and a move of the dataset (a
// locate, a reopen) moves the view. Following the dataset never moves it,
// so a reopen notifies its after-scroll handler once, not again through
// the view.
class CursorLink : public QObject {
    Q_OBJECT
public:
    CursorLink(Dataset *dataset, QItemSelectionModel *selection, QObject *parent = nullptr);

private:
    void followDataset(int row);
    void followView(int row);

    QPointer<Dataset> dataset_;
    QItemSelectionModel *selection_;
    bool syncing_ = false;
};
