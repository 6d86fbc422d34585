/*
 * Builds a fixed row of six cards, each a gradient frame holding a caption label and a bold value
 * label, and fills the value labels from the data module's overview figures. The constructor must
 * run before showFigures, which only sets text on the labels it stored. The this-month card is
 * rearranged so a smaller last-month line fits under its value. centsText turns whole cents into
 * yuan text for the money cards.
 */
#include "pages/overview/figure_strip.h"

#include "platform/ui/skin.h"

#include <QLabel>

namespace {

// The cards are placed at fixed pixel positions, not by a layout: card i starts at i * (156 + 6),
// so the sixth card (index 5) spans 810 to 966.
constexpr int cardWidth = 156, cardHeight = 50, cardGap = 6;

// Returns only the value label; the frame and caption label belong to the strip through Qt
// parenting.
QLabel *makeCard(QFrame *strip, int index, const char *caption, const char *name, const QColor &ink)
{
    auto *card = new QFrame(strip);
    // A distinct name per card ("Card3" for index 3) lets the selector below style this frame
    // alone, so its child labels do not inherit the gradient and border.
    card->setObjectName(QStringLiteral("Card") + QString::number(index));
    card->setGeometry(index * (cardWidth + cardGap), 0, cardWidth, cardHeight);
    card->setStyleSheet(QStringLiteral("QFrame#Card%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                       " stop:0 #f7fafd, stop:1 #e4edf7); border: 1px solid #b6cce2;"
                                       " border-radius: 5px; }")
                            .arg(index));
    auto *title = new QLabel(QString::fromUtf8(caption), card);
    title->setGeometry(8, 3, cardWidth - 16, 16);
    title->setFont(skin::font(12));
    title->setStyleSheet(QStringLiteral("color: #4a6584; background: transparent;"));
    auto *value = new QLabel(card);
    // The value label takes the given object name, such as "FigureOwed", so it can be found by
    // name.
    value->setObjectName(QLatin1String(name));
    value->setGeometry(8, 19, cardWidth - 16, 28);
    value->setFont(skin::font(19, true));
    value->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(ink.name()));
    return value;
}

} // namespace

// Integer division truncates toward zero, so both parts keep the sign of cents. The sign is
// written once in front and both parts as absolute values: -5 gives whole 0 and rest -5, printed
// "-0.05", and 123405 gives "1234.05".
QString centsText(qint64 cents)
{
    const qint64 whole = cents / 100, rest = cents % 100;
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(whole < 0 ? -whole : whole) + QLatin1Char('.')
           + QString::number(rest < 0 ? -rest : rest).rightJustified(2, QLatin1Char('0'));
}

FigureStrip::FigureStrip(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FigureStrip"));
    const QColor blue(22, 70, 128), red(200, 30, 30), green(30, 120, 60);
    FigureHouses = makeCard(this, 0, "房屋", "FigureHouses", blue);
    FigureLet = makeCard(this, 1, "已出租", "FigureLet", green);
    FigureVacant = makeCard(this, 2, "空置", "FigureVacant", blue);
    FigureOverdue = makeCard(this, 3, "欠租户数", "FigureOverdue", red);
    FigureOwed = makeCard(this, 4, "估计欠款（元）", "FigureOwed", red);
    FigureThisMonth = makeCard(this, 5, "本月开单（元）", "FigureThisMonth", blue);
    // The this-month value moves up and shrinks from 19 to 16 point, 20 high at y 17, which leaves
    // y 35 free for the last-month line inside the 50-pixel card.
    FigureThisMonth->setGeometry(8, 17, cardWidth - 16, 20);
    FigureThisMonth->setFont(skin::font(16, true));
    // A child of the this-month card, not of the strip, so its geometry is in that card's
    // coordinates.
    FigureLastMonth = new QLabel(FigureThisMonth->parentWidget());
    FigureLastMonth->setObjectName(QStringLiteral("FigureLastMonth"));
    FigureLastMonth->setGeometry(8, 35, cardWidth - 12, 14);
    FigureLastMonth->setFont(skin::font(11));
    FigureLastMonth->setStyleSheet(QStringLiteral("color: #4a6584; background: transparent;"));
    // One card high, so the page layout cannot stretch the strip.
    setFixedHeight(cardHeight);
}

// Only replaces label text, so it can be called on every refresh.
void FigureStrip::showFigures(const TDM1::OverviewFigures &f)
{
    FigureHouses->setText(QString::number(f.houses));
    FigureLet->setText(QString::number(f.let));
    FigureVacant->setText(QString::number(f.vacant));
    FigureOverdue->setText(QString::number(f.overdue));
    // When owedCents holds no value, the card shows "数值过大" in place of a number.
    FigureOwed->setText(f.owedCents ? centsText(*f.owedCents) : QStringLiteral("数值过大"));
    FigureThisMonth->setText(centsText(f.thisMonthCents));
    QString change;
    // A zero last month gives no percentage at all, which avoids dividing by zero; the line then
    // shows only the amount.
    if (f.lastMonthCents != 0) {
        // In floating point: the difference of two sums may pass what cents count.
        const double percent = 100.0 * (double(f.thisMonthCents) - double(f.lastMonthCents)) / double(f.lastMonthCents);
        // Example: 110000 this month and 100000 last gives 10.0, shown "（+10.0%）"; a fall shows
        // the minus that QString::number writes itself.
        change = QStringLiteral("（") + (percent >= 0 ? QStringLiteral("+") : QString())
                 + QString::number(percent, 'f', 1) + QStringLiteral("%）");
    }
    FigureLastMonth->setText(QStringLiteral("上月 ") + centsText(f.lastMonthCents) + change);
}
