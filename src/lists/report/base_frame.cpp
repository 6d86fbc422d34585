/*
 * Builds and runs a report window: a title bar, a query area with a date range, a choice of which
 * date to query by and five text conditions, a row of four buttons, and a grid bound to the data
 * module's report list. layOut places everything from the current size; it runs at the end of
 * construction and on every resize. The query button checks the dates, fills ReportConditions and
 * asks the data module to open the report. Print, export and title clicks hand the grid to the
 * shared print, export and sort helpers. The frame keeps the texts of the last queried dates for
 * the print header and closes the report when destroyed.
 */
#include "lists/report/base_frame.h"

#include "core/data_module.h"
#include "core/filter_text.h"
#include "dialogs/message_box.h"
#include "lists/grid_export.h"
#include "lists/grid_print.h"
#include "lists/grid_sort.h"
#include "lists/report/report_columns.h"
#include "platform/controls/fill_combo.h"
#include "platform/controls/panel_controls.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/skin.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Fixed heights and edges in pixels, shared by layOut and paintEvent so that the painted panel and
// the widgets line up.
constexpr int titleHeight = 38;
constexpr int bottomHeight = 15;
constexpr int leftEdge = 5, rightEdge = 6;
constexpr int queryHeight = 99;
constexpr int buttonRowHeight = 39;
// The fill of the painted body panel.
const QColor bodyColour(214, 234, 244);

QLabel *caption(const QString &text, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QGroupBox *group(const QString &title, const char *name, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TBaseFrame::TBaseFrame(TDM1 &dataModule, QWidget *parent) : QWidget(parent), dm(dataModule)
{
    setObjectName(QStringLiteral("BaseFrame"));
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet()
                  + QStringLiteral("QGroupBox { color: #15354f; border: 1px solid #8db3c7; border-radius: 4px;"
                                   " margin-top: 7px; padding-top: 4px; }"
                                   "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
                                   "QRadioButton { color: #15354f; }"));
    // layOut places B_Panel6 and the title images and buttons, so these must exist before its
    // first call at the end.
    buildTitleBar();

    B_Panel8 = new QWidget(this);
    B_Panel8->setObjectName(QStringLiteral("B_Panel8"));
    body_ = new QWidget(B_Panel8);
    buildQueryGroups(body_);
    buildButtonRow(body_);

    DBGridEh1 = new DataGrid(body_);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setTitleColor(QColor(181, 214, 229));
    DBGridEh1->setColumns(reportColumns());
    // The grid shows the data module's report list; the destructor detaches it again before
    // closing the report.
    DBGridEh1->setDataset(&dm.reportList());
    DBGridEh1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(DBGridEh1, &DataGrid::titleClicked, this, &TBaseFrame::DBGridEh1TitleClick);

    PrintDBGridEh1 = new GridPrinter(this);
    PrintDBGridEh1->setGrid(DBGridEh1);
    PrintDBGridEh1->fitToPageWidth = true;

    B_Panel7 = new QWidget(this);
    B_Panel7->setObjectName(QStringLiteral("B_Panel7"));

    // Fills the three lists from the data module's payee and house registers.
    fillChoices();
    layOut();
}

TBaseFrame::~TBaseFrame()
{
    // The bills found are the window's alone.
    DBGridEh1->setDataset(nullptr);
    // The grid is detached first, so it no longer holds the report list while that list closes.
    dm.closeReport();
}

void TBaseFrame::buildQueryGroups(QWidget *body)
{
    GroupBox3 = group(QStringLiteral("查询"), "GroupBox3", body);

    GroupBox5 = group(QStringLiteral("查询日期"), "GroupBox5", GroupBox3);
    GroupBox5->setGeometry(10, 18, 324, 75);
    caption(QStringLiteral("起始日期"), QRect(4, 18, 52, 22), GroupBox5);
    DateTimePicker1 = makeDatePicker("DateTimePicker1", GroupBox5);
    DateTimePicker1->setGeometry(60, 18, 112, 22);
    caption(QStringLiteral("结束日期"), QRect(4, 46, 52, 22), GroupBox5);
    DateTimePicker3 = makeDatePicker("DateTimePicker3", GroupBox5);
    DateTimePicker3->setGeometry(60, 46, 112, 22);
    const QDateTime now = AppClock::now();
    // The default range runs over the last 30 days up to now.
    DateTimePicker1->setDateTime(now.addDays(-30));
    DateTimePicker3->setDateTime(now);

    RadioGroup1 = group(QString(), "RadioGroup1", GroupBox5);
    RadioGroup1->setGeometry(182, 12, 134, 58);
    RadioGroup1Items = new QButtonGroup(this);
    const char *items[] = {"按开票日期查询", "按租金日期查询"};
    for (int index = 0; index < 2; ++index) {
        auto *item = new QRadioButton(QString::fromUtf8(items[index]), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1_") + QString::number(index));
        item->setGeometry(10, 8 + 22 * index, 120, 20);
        RadioGroup1Items->addButton(item, index);
    }
    // By rent date (id 1) by default; the query reads only id 0 as by issue date.
    RadioGroup1Items->button(1)->setChecked(true);

    GroupBox1 = group(QStringLiteral("查询条件"), "GroupBox1", GroupBox3);
    GroupBox1->setGeometry(344, 18, 570, 75);
    Edit1 = makeEdit("Edit1", GroupBox1);
    ComboBox2 = makeTextList("ComboBox2", GroupBox1);
    ComboBox3 = makeTextList("ComboBox3", GroupBox1);
    ComboBox1 = makeTextList("ComboBox1", GroupBox1);
    Edit2 = makeEdit("Edit2", GroupBox1);
    // Condition texts are capped at filterText::longest characters; for the combo boxes the cap
    // sits on their editable line.
    for (QLineEdit *box : {Edit1, Edit2, ComboBox1->lineEdit(), ComboBox2->lineEdit(), ComboBox3->lineEdit()})
        box->setMaxLength(filterText::longest);
    // Each condition: its caption, right-aligned, ending where the field begins.
    const struct {
        const char *caption;
        int captionLeft;
        QWidget *field;
        QRect place;
    } conditions[] = {{"单号：", 4, Edit1, {58, 18, 100, 22}},      {"开票人：", 166, ComboBox2, {226, 18, 120, 22}},
                      {"收款人：", 356, ComboBox3, {416, 18, 140, 22}}, {"地址：", 4, ComboBox1, {58, 46, 288, 22}},
                      {"备注：", 356, Edit2, {416, 46, 140, 22}}};
    for (const auto &c : conditions) {
        // A caption runs from its left to 4 px before its field; 单号： at 4, with its field at 58,
        // gets 50 px.
        caption(QString::fromUtf8(c.caption), QRect(c.captionLeft, c.place.top(), c.place.left() - 4 - c.captionLeft, 22),
                GroupBox1);
        c.field->setGeometry(c.place);
    }
}

void TBaseFrame::buildButtonRow(QWidget *body)
{
    B_Panel11 = new QWidget(body);
    B_Panel11->setObjectName(QStringLiteral("B_Panel11"));
    const struct {
        // The member that receives the button once it is made.
        QPushButton *TBaseFrame::*button;
        const char *name;
        const char *text;
        void (TBaseFrame::*click)();
    } buttons[] = {{&TBaseFrame::B_BitBtn4, "B_BitBtn4", "查询", &TBaseFrame::B_BitBtn4Click},
                   {&TBaseFrame::B_BitBtn1, "B_BitBtn1", "打印...", &TBaseFrame::B_BitBtn1Click},
                   {&TBaseFrame::B_BitBtn3, "B_BitBtn3", "导出Excel", &TBaseFrame::B_BitBtn3Click},
                   {&TBaseFrame::B_BitBtn5, "B_BitBtn5", "关闭", &TBaseFrame::B_SpeedButton1Click}};
    // 关闭 calls B_SpeedButton1Click, which closes the whole window.
    int left = 10;
    for (const auto &b : buttons) {
        QPushButton *button = skin::makeButton(QString::fromUtf8(b.text), QRect(left, 6, 96, 28), B_Panel11, b.name);
        // Stores the new button in its member, for example B_BitBtn4 for 查询.
        this->*b.button = button;
        connect(button, &QPushButton::clicked, this, b.click);
        // Buttons are 96 px wide with 10 px gaps, so their lefts are 10, 116, 222 and 328.
        left += 106;
    }
    // Enter in a condition runs the query.
    B_BitBtn4->setDefault(true);
}

void TBaseFrame::fillChoices()
{
    // The issuer list (ComboBox2) is filled from the same payee field as the payee list.
    const struct {
        QComboBox *list;
        Dataset &dataset;
        const char *field;
    } lists[] = {{ComboBox2, dm.payeeRegister(), "收款人"},
                 {ComboBox3, dm.payeeRegister(), "收款人"},
                 {ComboBox1, dm.houseList(), "地址"}};
    for (const auto &l : lists) {
        FillCombo(QString::fromUtf8(l.field), l.dataset, l.list);
        // An empty entry at the end picks no condition.
        l.list->addItem(QString());
        // Nothing selected and an empty edit text, so an untouched list queries with an empty
        // condition.
        l.list->setCurrentIndex(-1);
        l.list->setEditText(QString());
    }
}

void TBaseFrame::layOut()
{
    const int w = width();
    const int h = height();
    B_Panel6->setGeometry(0, 0, w, titleHeight);
    B_Image9->setGeometry(0, 0, 43, titleHeight);
    B_Image11->setGeometry(w - 114, 0, 114, titleHeight);
    // B_Panel9 fills the space between the 43 px left image and the 114 px right one, never below
    // zero: at width 100 it gets 0.
    B_Panel9->setGeometry(43, 0, qMax(0, w - 43 - 114), titleHeight);
    B_Image10->setGeometry(0, 0, B_Panel9->width(), titleHeight);
    B_SpeedButton1->move(w - B_SpeedButton1->width() - 10, 6);
    // The second title button sits left of the first with a 3 px gap; its place is reckoned from
    // the first button's width.
    B_SpeedButton3->move(B_SpeedButton1->x() - B_SpeedButton1->width() - 3, 6);

    // The body spans from the title bar down to the bottom strip; qMax keeps sizes from going
    // negative when the window is smaller than its fixed parts.
    B_Panel8->setGeometry(0, titleHeight, w, qMax(0, h - titleHeight - bottomHeight));
    body_->setGeometry(leftEdge, 0, qMax(0, w - leftEdge - rightEdge), B_Panel8->height());
    const int inner = body_->width();
    GroupBox3->setGeometry(6, 2, inner - 12, queryHeight);
    B_Panel11->setGeometry(0, 2 + queryHeight, inner, buttonRowHeight);
    // bottom() + 1 is the first pixel below the button row: 2 + 99 + 39 gives 140.
    const int gridTop = B_Panel11->geometry().bottom() + 1;
    // The grid takes the rest of the body, with 6 px at the sides and 4 px below.
    DBGridEh1->setGeometry(6, gridTop, inner - 12, qMax(0, body_->height() - gridTop - 4));
    B_Panel7->setGeometry(0, h - bottomHeight, w, bottomHeight);
}

void TBaseFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void TBaseFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The last argument is 10 normally and 0 while B_SpeedButton3Click has the window maximised.
    skin::paintWindowFrame(painter, rect(), titleHeight, maximised_ ? 0 : 10);
    // Painted over the same rectangle the body widgets cover, from the same edge constants.
    skin::paintPanel(painter, QRect(leftEdge, titleHeight, width() - leftEdge - rightEdge,
                                    height() - titleHeight - bottomHeight),
                     bodyColour);
}

void TBaseFrame::B_BitBtn4Click()
{
    // A date typed that does not exist is not queried as another one.
    for (const auto &[caption, picker] : {std::pair{QStringLiteral("起始日期"), DateTimePicker1},
                                          std::pair{QStringLiteral("结束日期"), DateTimePicker3}}) {
        if (const QString problem = impossibleDateMessage(caption, picker); !problem.isEmpty()) {
            MsgInfo(problem);
            picker->setFocus();
            return;
        }
    }
    ReportConditions conditions;
    conditions.start = DateTimePicker1->date();
    conditions.end = DateTimePicker3->date();
    // Only button id 0 means by issue date; the default id 1 leaves byIssueDate false.
    conditions.byIssueDate = RadioGroup1Items->checkedId() == 0;
    conditions.number = Edit1->text();
    conditions.issuer = ComboBox2->currentText();
    conditions.payee = ComboBox3->currentText();
    conditions.address = ComboBox1->currentText();
    conditions.remark = Edit2->text();
    // Saved before the query runs, so the print header shows these dates even when the query
    // fails.
    startText_ = dateText::date(conditions.start);
    endText_ = dateText::date(conditions.end);
    try {
        // A DbError is reported here and goes no further; any other exception passes on.
        dm.openReport(conditions);
    } catch (const DbError &error) {
        // An empty list would read as "no bills": say why there is none.
        MsgInfo(QStringLiteral("查询没有完成，列表是空的。\r") + error.message());
    }
}

void TBaseFrame::B_BitBtn1Click()
{
    try {
        // The title is the title bar's label text and the dates are those of the last query, both
        // empty before any query.
        PrintReportPreview(*PrintDBGridEh1, B_Label2->text(), startText_, endText_, dm);
    } catch (const GridPrintError &error) {
        MsgInfo(QString::fromStdString(error.what()));
    }
}

void TBaseFrame::B_BitBtn3Click()
{
    // The label text serves both as the suggested file name and as the log name.
    ExportGridToXls(*DBGridEh1, B_Label2->text(), dm, this);
}

void TBaseFrame::DBGridEh1TitleClick(int column)
{
    TitleClickSort(*DBGridEh1, dm.reportList(), column);
}

void TBaseFrame::B_SpeedButton3Click()
{
    // Maximising acts on the top-level window, not the frame: the first click saves its bounds and
    // fills the screen's available area, the next restores the saved bounds.
    QWidget *w = window();
    if (!maximised_) {
        savedBounds_ = w->geometry();
        maximised_ = true;
        // With no screen the flag still flips, but the window keeps its size.
        if (const QScreen *screen = w->screen())
            w->setGeometry(screen->availableGeometry());
    } else {
        maximised_ = false;
        w->setGeometry(savedBounds_);
    }
    // Listeners learn the new state; update repaints the frame with paintEvent's maximised value.
    emit maximisedChanged(maximised_);
    update();
}

void TBaseFrame::B_SpeedButton1Click()
{
    window()->close();
}
