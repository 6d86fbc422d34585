#include "pages/overview/overview_charts.h"

#include "platform/ui/skin.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace overviewChart {

namespace {

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setTitleFont(skin::font(14, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setFont(skin::font(12));
    chart->setMargins(QMargins(4, 4, 4, 4));
    return chart;
}

// From zero (or the lowest value below it: a replaced meter reads less)
// to the highest, in round steps.
void fitValues(QValueAxis *axis, double lowest, double highest)
{
    axis->setRange(std::min(0.0, lowest), std::max(highest, 1.0));
    axis->applyNiceNumbers();
}

// Qt turns a left axis's title on its side, where Chinese characters run
// into each other: the title stands beside the axis instead, upright, one
// character a line, as Chinese is written down a page.
void standTitleUpright(QChart *chart, const QString &title)
{
    auto *label = new QGraphicsTextItem(chart);
    label->setObjectName(QLatin1String(uprightTitleName));
    label->setFont(skin::font(12));
    label->setDefaultTextColor(chart->titleBrush().color());
    label->setPlainText(title.split(QString(), Qt::SkipEmptyParts).join(QLatin1Char('\n')));
    const qreal width = label->boundingRect().width();
    QMargins margins = chart->margins();
    margins.setLeft(margins.left() + int(width));
    chart->setMargins(margins);
    QObject::connect(chart, &QChart::plotAreaChanged, label, [chart, label](const QRectF &plot) {
        // Inside the chart's background, in the room the margin keeps.
        qreal left = 0, top = 0, right = 0, bottom = 0;
        if (chart->layout())
            chart->layout()->getContentsMargins(&left, &top, &right, &bottom);
        label->setPos(left + 2, plot.center().y() - label->boundingRect().height() / 2);
    });
}

QValueAxis *valueAxis(QChart *chart, const QString &title)
{
    auto *axis = new QValueAxis;
    standTitleUpright(chart, title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

} // namespace

QChart *monthlyTotals(const QList<TDM1::MonthTotal> &months)
{
    QChart *chart = newChart(QStringLiteral("每月开单合计（元）"));
    auto *bars = new QBarSet(QStringLiteral("开单合计"));
    bars->setColor(QColor(70, 130, 200));
    QStringList labels;
    double highest = 0;
    for (const TDM1::MonthTotal &m : months) {
        highest = std::max(highest, double(m.cents) / 100.0);
        // Cents to yuan only here, for the picture; the figures keep cents.
        bars->append(double(m.cents) / 100.0);
        labels << m.month.toString(QStringLiteral("yyyy-MM"));
    }
    auto *series = new QBarSeries;
    series->append(bars);
    chart->addSeries(series);
    chart->legend()->hide();

    auto *x = new QBarCategoryAxis;
    x->append(labels);
    // Upright the 24 labels fit their narrow places; slanted they are cut.
    x->setLabelsAngle(-90);
    x->setLabelsFont(skin::font(10));
    QValueAxis *y = valueAxis(chart, QStringLiteral("元"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    fitValues(y, 0, highest);
    return chart;
}

QChart *consumption(const QString &address, const QList<TDM1::BillUse> &uses)
{
    QChart *chart = newChart(address.isEmpty() ? QStringLiteral("用量") : address + QStringLiteral(" 每张单据的用量"));
    const struct {
        const char *name;
        double TDM1::BillUse::*used;
        QColor colour;
    } utilities[] = {{"电（度）", &TDM1::BillUse::electricity, QColor(230, 150, 20)},
                     {"水（吨）", &TDM1::BillUse::water, QColor(40, 120, 210)},
                     {"燃气（方）", &TDM1::BillUse::gas, QColor(200, 60, 60)}};

    auto *x = new QDateTimeAxis;
    // Ticks are spread evenly over the time, not at months: whole dates.
    x->setFormat(QStringLiteral("yyyy年M月d日"));
    x->setLabelsFont(skin::font(10));
    x->setLabelsAngle(-60);
    QValueAxis *y = valueAxis(chart, QStringLiteral("用量"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    double lowest = 0, highest = 0;
    for (const auto &u : utilities) {
        auto *line = new QLineSeries;
        line->setName(QString::fromUtf8(u.name));
        line->setColor(u.colour);
        line->setPointsVisible(true);
        for (const TDM1::BillUse &bill : uses) {
            line->append(double(bill.start.startOfDay().toMSecsSinceEpoch()), bill.*u.used);
            lowest = std::min(lowest, bill.*u.used);
            highest = std::max(highest, bill.*u.used);
        }
        chart->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(y);
    }
    if (!uses.isEmpty()) {
        // A month's margin on each side keeps the first and last point clear
        // of the axes; one bill alone still gets a span to stand in.
        x->setRange(uses.constFirst().start.addMonths(-1).startOfDay(), uses.constLast().start.addMonths(1).startOfDay());
        x->setTickCount(std::min<int>(int(uses.size()) + 2, 10));
    }
    fitValues(y, lowest, highest);
    return chart;
}

} // namespace overviewChart
