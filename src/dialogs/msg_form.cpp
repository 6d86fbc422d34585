#include "dialogs/msg_form.h"

#include "platform/ui/close_area.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"
#include "platform/ui/skin_panel.h"
#include "dialogs/artwork.h"
#include "dialogs/login_panel.h"
#include "platform/ui/line_breaks.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const QColor panelColour(174, 214, 223);
constexpr int cornerEllipse = 20;
// A line summed grapheme by grapheme may draw a pixel wider.
constexpr int textSlack = 2;
// What a box as tall as the screen leaves free above and below it.
constexpr int screenMargin = 40;

} // namespace

TMsgForm1::TMsgForm1(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgForm1"));
    makeFrameless(this, QSize(clientWidth, clientHeight), cornerEllipse);
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet());

    Label44 = skin::makeStripLabel(QString(), QRect(44, 7, 200, 25), this, "Label44");
    Label44->setFont(skin::font(16));

    Label37 = new CloseArea(this);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setGeometry(379, 7, 26, 24);
    connect(Label37, &CloseArea::closeRequested, this, &TMsgForm1::Label37Click);

    auto *strip = new DragStrip(this);
    strip->addHandle(Label44);

    buildMessagePanel();

    Panel2 = new LoginPanel(panelColour, this);
    Panel2->setGeometry(4, 40, 408, 197);
    connect(Panel2, &LoginPanel::leaveRequested, this, &TMsgForm1::reject);

    defaultButtons_ = {BitBtn1, BitBtn3, Panel2->BitBtn4};
    cancelButtons_ = {BitBtn6, BitBtn2, BitBtn3, Panel2->BitBtn5};
}

void TMsgForm1::buildMessagePanel()
{
    Panel1 = new SkinPanel(panelColour, this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(4, 40, 408, 198);

    Image2 = new QLabel(Panel1);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(24, 43, 49, 49);
    setIcon(Icon::Information);

    Label1 = new QLabel(Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(79, 13, 253, 114);
    Label1->setFont(skin::font(13, true));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    // Messages carry engine errors and typed names: shown as they are,
    // never read as markup.
    Label1->setTextFormat(Qt::PlainText);

    Bevel2 = skin::makeSeparator(QRect(20, 127, 367, 2), Panel1);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));

    BitBtn1 = skin::makeButton(QStringLiteral("是"), QRect(80, 148, 101, 33), Panel1, "BitBtn1");
    BitBtn2 = skin::makeButton(QStringLiteral("否"), QRect(228, 148, 97, 33), Panel1, "BitBtn2");
    BitBtn3 = skin::makeButton(QStringLiteral("确定"), QRect(152, 148, 105, 33), Panel1, "BitBtn3");
    connect(BitBtn1, &QPushButton::clicked, this, &TMsgForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMsgForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TMsgForm1::BitBtn3Click);
    BitBtn6 = skin::makeButton(QStringLiteral("取消"), QRect(282, 148, 97, 33), Panel1, "BitBtn6");
    BitBtn6->hide();
    connect(BitBtn6, &QPushButton::clicked, this, &TMsgForm1::BitBtn6Click);
}

QWidget *TMsgForm1::defaultParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            return widget;
    return nullptr;
}

QString TMsgForm1::displayText(const QString &text)
{
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

void TMsgForm1::setTitle(const QString &title)
{
    Label44->setText(title);
    setWindowTitle(title);
}

void TMsgForm1::setMessage(const QString &text)
{
    const QString paragraphs = displayText(text);
    // Lines broken where a reader expects them, in smaller type where the
    // message is long; a longer one still makes the box taller, and one
    // taller than the screen scrolls. Nothing is cut off.
    constexpr int normalSize = 13, smallestSize = 10;
    for (int size = normalSize; size >= smallestSize; --size) {
        Label1->setFont(skin::font(size, true));
        Label1->setText(balancedText(paragraphs, Label1->fontMetrics(), Label1->width() - textSlack));
        if (Label1->heightForWidth(Label1->width()) <= Label1->height())
            return;
    }
    const int needed = Label1->heightForWidth(Label1->width());
    const int room = screen() ? screen()->availableGeometry().height() - clientHeight - screenMargin : 0;
    if (needed - Label1->height() <= room) {
        growBy(needed - Label1->height());
        return;
    }
    growBy(qMax(0, room));
    scrollMessage(paragraphs);
}

void TMsgForm1::growBy(int extra)
{
    setFixedSize(clientWidth, clientHeight + extra);
    applyRoundedOutline(this, cornerEllipse);
    Panel1->resize(Panel1->width(), Panel1->height() + extra);
    Label1->resize(Label1->width(), Label1->height() + extra);
    for (QWidget *below : std::initializer_list<QWidget *>{Bevel2, BitBtn1, BitBtn2, BitBtn3, BitBtn6})
        below->move(below->x(), below->y() + extra);
    Image2->move(Image2->x(), Image2->y() + extra / 2);
}

void TMsgForm1::scrollMessage(const QString &paragraphs)
{
    auto *area = new QScrollArea(Panel1);
    area->setObjectName(QStringLiteral("MessageArea"));
    area->setGeometry(Label1->geometry());
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->viewport()->setAutoFillBackground(false);
    const int width = area->width() - area->verticalScrollBar()->sizeHint().width();
    Label1->setText(balancedText(paragraphs, Label1->fontMetrics(), width - textSlack));
    area->setWidget(Label1);
    // The panel's colour shows through, as around a label not scrolled.
    Label1->setAutoFillBackground(false);
    area->setWidgetResizable(true);
    area->show();
}

void TMsgForm1::setIcon(Icon icon)
{
    Image2->setPixmap(icon == Icon::Question ? artwork::questionIcon(49) : artwork::informationIcon(49));
}

void TMsgForm1::makeDefault(QPushButton *button)
{
    defaultButtons_.removeAll(button);
    defaultButtons_.prepend(button);
    button->setFocus();
}

void TMsgForm1::offerCancel(const QString &yes, const QString &no)
{
    // Three buttons of one width, spaced evenly under the separator.
    const int top = BitBtn1->y();
    constexpr int width = 97, height = 33;
    const QList<QPushButton *> row{BitBtn1, BitBtn2, BitBtn6};
    for (int i = 0; i < row.size(); ++i) {
        row[i]->setGeometry(28 + i * 127, top, width, height);
        row[i]->show();
    }
    BitBtn1->setText(yes);
    BitBtn2->setText(no);
    noAnswer_ = MsgNo;
}

void TMsgForm1::BitBtn1Click()
{
    Tag = yes;
    accept();
}

void TMsgForm1::BitBtn2Click()
{
    Tag = noAnswer_;
    reject();
}

void TMsgForm1::BitBtn6Click()
{
    Tag = 0;
    reject();
}

void TMsgForm1::BitBtn3Click()
{
    Tag = yes;
    accept();
}

void TMsgForm1::Label37Click()
{
    reject();
}

void TMsgForm1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    skin::paintWindowFrame(painter, rect(), titleStripHeight, cornerEllipse / 2);
    painter.drawPixmap(QRect(15, 9, 22, 22), artwork::titleEmblem(22));
}

void TMsgForm1::showEvent(QShowEvent *event)
{
    // QDialog would place the form by its parent with room for a title bar
    // it guesses (40 pixels up, 10 left) when no window on show has a frame,
    // as none of these frameless ones has. Centred on its owner instead: the
    // login on the main window, and a message over the login exactly on it.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        centreOnOwner(this);
    // Only one button of a window can be the default; it is the first one
    // the current use of the form shows.
    if (QPushButton *button = visibleButton(defaultButtons_))
        button->setDefault(true);
    QDialog::showEvent(event);
}

void TMsgForm1::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape presses the cancel button on show; without one it does
        // nothing, and never closes the window by itself.
        if (QPushButton *button = visibleButton(cancelButtons_); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QPushButton *TMsgForm1::visibleButton(const QList<QPushButton *> &candidates) const
{
    for (QPushButton *button : candidates)
        if (button->isVisibleTo(this))
            return button;
    return nullptr;
}
