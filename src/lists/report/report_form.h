#pragma once
#include <QDialog>

class DragStrip;
class TBaseFrame;
class TDM1;

// The report window: frameless, 1015 x 650, rounded unless it fills the
// screen's height; all its content is the query frame. It drags by its
// title and is shown modally, one per opening.
class TReportForm1 : public QDialog {
    Q_OBJECT
public:
    explicit TReportForm1(TDM1 &dataModule, QWidget *owner = nullptr);

    TBaseFrame *frame() const { return frame_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyShape();

    TBaseFrame *frame_;
    DragStrip *strip_;
};

// Opens a new report window over the owner and returns when it closes.
void ShowReportForm(TDM1 &dataModule, QWidget *owner);
