#pragma once
#include <QDialog>
#include <QList>

class MonthRunModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QSpinBox;
class QTableView;
class TDM1;
struct AppState;

// 本月开单: every let house whose rent falls due, one new bill a row,
// prefilled as "添加" prefills one. The user types this month's readings
// down a column, unticks the houses he skips and saves them all as one
// unit: every ticked bill lands, or none.
class MonthRunWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int defaultDays = 7;

    MonthRunWindow(TDM1 &dataModule, const AppState &state, QWidget *parent = nullptr);

    QSpinBox *DaysBox;       // rent paid up to at most this many days ahead
    QTableView *RunGrid;
    QLabel *SummaryLabel;
    QPushButton *TickAllButton, *TickNoneButton, *SaveAllButton, *CloseButton;

    MonthRunModel &model() { return *model_; }
    // Reads the houses again for the days chosen; what was typed is kept
    // or given up only as the user says. False when he kept it.
    bool loadHouses();
    // 保存全部: true when the bills were stored. The window then closes,
    // unless the houses are about to be read again for other days.
    enum class AfterSaving { Close, StayOpen };
    bool saveAll(AfterSaving after = AfterSaving::Close);
    // The keys of the bills the last 保存全部 stored, in number order.
    const QList<qint64> &savedBills() const { return saved_; }

    void reject() override;

signals:
    // The user asked for the receipts of the bills just stored.
    void receiptsRequested(const QList<qint64> &billKeys);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void commitOpenReading();
    void showSummary();
    // Whether the typed readings may go: saved, given up, or none typed.
    bool typedReadingsSettled(AfterSaving after);
    // The first ticked row whose bill cannot be computed; -1 for none.
    int firstRowThatCannotBeSaved() const;
    bool doubtfulReadingsConfirmed();
    void goToRow(int row);
    // Widens the columns whose texts in these cells would not show whole.
    void widenColumnsFor(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    TDM1 &dm_;
    const AppState &state_;
    MonthRunModel *model_;
    QList<qint64> saved_;
    int shownDays_ = defaultDays;
};
