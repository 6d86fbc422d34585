#pragma once
#include <QWidget>

class DesignView;

// A ruler in millimetres along the top or the left of the canvas, its zero
// at the paper's edge.
class DesignRuler : public QWidget {
public:
    static constexpr int thickness = 22;

    DesignRuler(Qt::Orientation orientation, DesignView *view, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation orientation_;
    DesignView *view_;
};
