#pragma once
#include <QProgressBar>

// A progress bar whose figure reads on the bar and beside it alike: the
// part of the text over the filled part is drawn in the highlighted-text
// colour, the rest in the window-text colour. The fill is the palette's
// highlight on its base, in a thin frame. A bar without a range (minimum
// equal to maximum) is busy: striped over its whole width, with no figure.
class GaugeBar : public QProgressBar {
    Q_OBJECT
public:
    explicit GaugeBar(QWidget *parent = nullptr);

    bool busy() const { return minimum() == maximum(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
