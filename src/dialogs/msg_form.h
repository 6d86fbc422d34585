#pragma once
#include "dialogs/message_box.h"

#include <QDialog>
#include <QList>
#include <QString>

class CloseArea;
class DragStrip;
class LoginPanel;
class QFrame;
class QLabel;
class QPushButton;
class SkinPanel;

// The skinned window of the system's messages, questions and login: a
// frameless, rounded 414 x 249 window (taller for a long message) with a dark title strip, the message
// panel and, in its place, the login panel. Each use creates one, shows
// it modally, centred on the window it stands over, and destroys it; Tag
// carries the answer.
class TMsgForm1 : public QDialog {
    Q_OBJECT
public:
    static constexpr int clientWidth = 414;
    static constexpr int clientHeight = 249;
    static constexpr int titleStripHeight = 40;
    static constexpr int yes = MsgYes;

    enum class Icon { Information, Question };

    explicit TMsgForm1(QWidget *parent = nullptr);

    // The window a new box stands over: the open modal window, else the
    // active one, else the first window on show; none on an empty desktop.
    static QWidget *defaultParent();
    // Message texts mark line breaks with "\r"; the label needs real ones.
    static QString displayText(const QString &text);

    void setTitle(const QString &title);
    void setMessage(const QString &text);
    void setIcon(Icon icon);
    // Enter presses this button and the keys start on it (a question whose
    // safe answer is not the first button).
    void makeDefault(QPushButton *button);
    // A question with three answers: the first two captioned as given
    // ("是" gives 6, "否" 7) and "取消" beside them, which Escape presses.
    void offerCancel(const QString &yes, const QString &no);

    // 0 when created; 6 after "是" or "确定", 0 after "否"; the close area
    // leaves it as it is.
    int Tag = 0;

    QLabel *Label44;
    CloseArea *Label37;
    SkinPanel *Panel1;
    QLabel *Image2;
    QLabel *Label1;
    QFrame *Bevel2;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QPushButton *BitBtn3;
    QPushButton *BitBtn6; // 取消, in a question of three answers
    LoginPanel *Panel2;

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void Label37Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildMessagePanel();
    // Makes the box taller, the text with it; the buttons move down.
    void growBy(int extra);
    // The message in a scrolled area, for one taller than the screen.
    void scrollMessage(const QString &paragraphs);
    QPushButton *visibleButton(const QList<QPushButton *> &candidates) const;

    // Enter presses the first visible default button, Escape the first
    // visible cancel button.
    QList<QPushButton *> defaultButtons_;
    QList<QPushButton *> cancelButtons_;
    int noAnswer_ = 0; // what "否" gives
};
