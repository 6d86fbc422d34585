#pragma once
#include <QColor>
#include <QDialog>

class CloseArea;
class QLabel;

// A frameless dialog in the skin: the dark frame with its title strip,
// which drags the window and shows the title, the close area at its right
// end and one light panel below the strip that holds the content.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int titleHeight = 38;
    static constexpr int edge = 8; // the frame around the panel

    SkinnedDialog(const QString &title, const QSize &size, QWidget *owner = nullptr);

    QLabel *titleLabel;
    CloseArea *closeArea;

protected:
    // Where the content goes, in the window's coordinates.
    QRect panelRect() const;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor panelColour_{214, 234, 244};
};
