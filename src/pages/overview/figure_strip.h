#pragma once
#include "core/data_module.h"

#include <QFrame>

class QLabel;

// The figures over the overview's lists, one card each: houses, let,
// vacant, overdue, the estimate owed, and this month's billed total with
// last month's beside it.
class FigureStrip : public QFrame {
    Q_OBJECT
public:
    explicit FigureStrip(QWidget *parent = nullptr);

    void showFigures(const TDM1::OverviewFigures &figures);

    QLabel *FigureHouses;
    QLabel *FigureLet;
    QLabel *FigureVacant;
    QLabel *FigureOverdue;
    QLabel *FigureOwed;
    QLabel *FigureThisMonth;
    QLabel *FigureLastMonth; // under this month's, smaller
};

// Whole cents as yuan with two decimals, "1234.05", exactly.
QString centsText(qint64 cents);
