#pragma once
#include "platform/ui/skinned_dialog.h"

class DataGrid;
class GridPrinter;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDM1;

// 操作日志: every write the program logged, newest first, over a range of
// days and narrowed by who wrote it, its table and a text it contains.
// Read-only; printed and exported like the other lists. At most
// `shownRows` rows are listed; the window says when there are more.
class ChangeLogWindow : public SkinnedDialog {
    Q_OBJECT
public:
    static constexpr int shownRows = 1000;

    explicit ChangeLogWindow(TDM1 &dataModule, QWidget *owner = nullptr);
    ~ChangeLogWindow() override;

    QDateTimeEdit *fromDate;
    QDateTimeEdit *toDate;
    QComboBox *userChoice;
    QComboBox *tableChoice;
    QLineEdit *textFilter;
    QPushButton *queryButton;
    QPushButton *printButton;
    QPushButton *exportButton;
    QPushButton *closeButton;
    DataGrid *logGrid;
    QLabel *rowCountLabel;
    QPlainTextEdit *detailView; // the current row's values, whole

    // 查询: the rows under the filter; a date that does not exist is
    // refused with a message and nothing is read.
    void query();
    void printList();
    void exportList();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFilters();
    void layOut();

    TDM1 &dm;
    GridPrinter *printer_;
    QWidget *filters_ = nullptr;
    QString fromText_, toText_;
};

// Opens the change log over the owner and returns when it closes.
void ShowChangeLog(TDM1 &dataModule, QWidget *owner);
