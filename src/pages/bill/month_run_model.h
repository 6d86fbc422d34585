#pragma once
#include "pages/bill/month_run_row.h"

#include <QAbstractTableModel>
#include <QList>
#include <QRegularExpression>

class Rows;

// The month run's grid: one row per house, its new bill computed again
// as each reading is typed. Only the tick and this month's readings are
// typed; everything else shows what the bill will store.
class MonthRunModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Tick, Address, Tenant, Period,
        ElectricityLast, ElectricityCurrent, ElectricityUsed, ElectricityAmount,
        WaterLast, WaterCurrent, WaterUsed, WaterAmount,
        GasLast, GasCurrent, GasUsed, GasAmount,
        Rent, Fees, Total, Capitals, Note,
        ColumnCount
    };

    explicit MonthRunModel(QObject *parent = nullptr);

    // The houses of TDM1::monthRunHouses, prefilled as "添加" prefills a bill.
    void load(const Rows &houses, const QDate &today, const QString &loginName);

    const QList<MonthRunRow> &rows() const { return rows_; }
    const MonthRunFigures &figures(int row) const { return figures_.at(row); }
    // Whether a reading was typed since the houses were loaded.
    bool hasTypedReadings() const { return typed_; }
    // What a reading may be typed as; anything else is not taken.
    static const QRegularExpression &readingPattern();
    // The utility a reading column takes (readingFields), or -1.
    static int readingUtility(int column);
    // The ticked rows.
    QList<int> tickedRows() const;
    int tickedCount() const { return int(tickedRows().size()); }
    // Ticks every row that can be issued here, or unticks every row.
    void tickAll(bool ticked);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void tickedChanged();

private:
    QString text(int row, int column) const;
    QString note(int row) const;

    QList<MonthRunRow> rows_;
    QList<MonthRunFigures> figures_;
    bool typed_ = false;
};
