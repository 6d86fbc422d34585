#pragma once
#include "core/bill_basis.h"
#include "pages/bill/new_bill_prefill.h"
#include "pages/common/main_page.h"

class BillPanel;
class DataGrid;
class QMenu;
class RowValues;
class QSplitter;
struct CellColors;
struct GridCell;

// Page 0, "票据/打印", where rent bills are issued: the house list on the
// left, the bill panel of the selected house top right and the house's
// bills below it, newest first. A bill is added for the selected house
// (prefilled from its newest bill), modified, saved, printed, cancelled
// or deleted here; the panel is in view (0), modify (1) or add (2) mode.
class BillPage : public MainPage {
    Q_OBJECT
public:
    BillPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent = nullptr);

    QSplitter *Splitter1;
    DataGrid *DBGridEh5; // houses
    BillPanel *Panel5;
    DataGrid *DBGridEh1; // bills of the selected house
    QMenu *PopupMenu1;   // of the bill list

    void setDatesToToday(const QDate &today) override;
    void fillChoices() override;
    void lockPanels() override;
    bool isEditingRecord() const override;
    bool hasTypedChanges() const override;

    void BitBtn12Click(); // add
    void DBGridEh5DblClick();
    void DBGridEh1DblClick(); // modify
    void BitBtn11Click(); // save
    // Saves the bill being added or modified; false, with the reason
    // shown and the page still editing, when it could not be saved.
    bool saveBill();
    void BitBtn10Click(); // save and print
    void BitBtn15Click(); // cancel
    void BitBtn22Click(); // delete
    void BitBtn16Click(); // reports
    void MonthRunClick(); // 本月开单
    void SetBtEna(int mode);
    void DBGridEh5DrawColumnCell(const GridCell &cell, CellColors &colours);
    void DBGridEh5TitleClick(int column);

signals:
    // The receipt of one bill should print, by its key.
    void receiptRequested(qint64 billKey);
    // The receipts of several bills should print as one batch, by their keys.
    void receiptsRequested(const QList<qint64> &billKeys);
    // The user asked for the report window.
    void reportsRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QString editSubject() const override { return QStringLiteral("租金单据"); }
    bool saveOpenEdit() override { return saveBill(); }
    void giveUpOpenEdit() override { BitBtn15Click(); }

private:
    void createGrids();
    // The panel shows the house and the bill chosen in the lists.
    void followHouseList();
    void connectButtons();
    // A new bill's fields shown in the panel.
    void showNewBill(const BillFields &fields);
    // Whether a save would write anything: what was typed, and a total
    // corrected when editing began.
    bool hasUnsavedChanges() const;
    // The checks before a save: every figure kept to the cent, and each
    // doubtful reading the user changed confirmed. False, with the reason
    // shown or the doubtful reading in focus, when the save must wait.
    bool figuresPassChecks();
    bool readingsConfirmed();
    // Stores the bill, inside one transaction with its checks: refused,
    // with nothing written, when what it was read from changed in the file
    // (StaleBasis) or its period would end before it starts
    // (PeriodOutOfOrder). Gives its key.
    qint64 storeCheckedBill(const RowValues &row, qint64 *number);
    // Back to view mode, after a save or a cancel.
    void leaveEditing();

    qint64 savedBill_ = 0; // key of the bill the last save stored
    // What the bill being added or modified was read from, which its save
    // requires unchanged in the file.
    NewBillBasis newBillBasis_;
    BillAsRead figuresAsRead_;
};
