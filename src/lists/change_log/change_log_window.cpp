#include "lists/change_log/change_log_window.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "lists/grid_export.h"
#include "lists/grid_print.h"
#include "lists/grid_sort.h"
#include "pages/common/fill_combo.h"
#include "pages/common/panel_controls.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/ui/close_area.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int titleHeight = 38;
constexpr int edge = 8;
constexpr int filterHeight = 76;
constexpr int statusHeight = 24;
const QColor bodyColour(214, 234, 244);

std::vector<GridColumn> logColumns()
{
    const struct {
        const char *field;
        int width;
    } columns[] = {{"时间", 140}, {"操作员", 80}, {"数据表", 90}, {"操作", 70}, {"记录号", 60}, {"内容", 520}};
    std::vector<GridColumn> result;
    for (const auto &c : columns) {
        GridColumn column;
        column.field = QString::fromUtf8(c.field);
        column.width = c.width;
        result.push_back(column);
    }
    return result;
}

// The tables whose writes are logged, and the other subjects the log names.
const QStringList loggedTables = {QString(),
                                  QStringLiteral("单据明细"),
                                  QStringLiteral("房屋资料"),
                                  QStringLiteral("租户资料"),
                                  QStringLiteral("收款人"),
                                  QStringLiteral("数据文件")};

QLabel *caption(const QString &text, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ChangeLogWindow::ChangeLogWindow(TDM1 &dataModule, QWidget *owner) : QDialog(owner), dm(dataModule)
{
    setObjectName(QStringLiteral("ChangeLogWindow"));
    setWindowTitle(QStringLiteral("操作日志"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet());
    resize(1015, 650);

    auto *title = skin::makeStripLabel(QStringLiteral("操作日志"), QRect(20, 9, 300, 20), this, "titleLabel");
    title->setFont(skin::font(13, true));
    title_ = title;
    auto *strip = new DragStrip(this);
    strip->addHandle(title);
    auto *close = new CloseArea(this);
    close->setObjectName(QStringLiteral("closeArea"));
    close->resize(26, 24);
    connect(close, &CloseArea::closeRequested, this, &QDialog::reject);

    buildFilters();

    logGrid = new DataGrid(this);
    logGrid->setObjectName(QStringLiteral("logGrid"));
    logGrid->setTitleColor(QColor(181, 214, 229));
    logGrid->setColumns(logColumns());
    logGrid->setDataset(&dm.changeLog());
    connect(logGrid, &DataGrid::titleClicked, this, [this](int column) { TitleClickSort(*logGrid, dm.changeLog(), column); });
    printer_ = new GridPrinter(this);
    printer_->setGrid(logGrid);
    printer_->fitToPageWidth = true;

    rowCountLabel = new QLabel(this);
    rowCountLabel->setObjectName(QStringLiteral("rowCountLabel"));

    layOut();
    query();
}

ChangeLogWindow::~ChangeLogWindow()
{
    // The rows found are the window's alone.
    dm.closeChangeLog();
}

void ChangeLogWindow::buildFilters()
{
    filters_ = new QWidget(this);
    const QDateTime now = AppClock::now();
    fromDate = makeDatePicker("fromDate", filters_);
    fromDate->setDateTime(now.addDays(-30));
    toDate = makeDatePicker("toDate", filters_);
    toDate->setDateTime(now);
    userChoice = makeTextList("userChoice", filters_);
    FillCombo(QStringLiteral("收款人"), dm.payeeRegister(), userChoice);
    userChoice->insertItem(0, QString());
    userChoice->setCurrentIndex(0);
    tableChoice = makeTextList("tableChoice", filters_);
    tableChoice->addItems(loggedTables);
    textFilter = makeEdit("textFilter", filters_);
    textFilter->setPlaceholderText(QStringLiteral("单号、地址、姓名……"));

    const struct {
        const char *caption;
        QWidget *field;
        QRect place;
    } fields[] = {{"日期：", fromDate, {80, 8, 112, 24}},       {"至", toDate, {220, 8, 112, 24}},
                  {"操作员：", userChoice, {406, 8, 120, 24}},  {"数据表：", tableChoice, {600, 8, 120, 24}},
                  {"内容包含：", textFilter, {80, 42, 440, 24}}};
    constexpr int captionWidth = 72;
    for (const auto &f : fields) {
        caption(QString::fromUtf8(f.caption), QRect(f.place.left() - captionWidth - 4, f.place.top(), captionWidth, 24),
                filters_);
        f.field->setGeometry(f.place);
    }

    const struct {
        QPushButton *ChangeLogWindow::*button;
        const char *name;
        const char *text;
        void (ChangeLogWindow::*click)();
    } buttons[] = {{&ChangeLogWindow::queryButton, "queryButton", "查询", &ChangeLogWindow::query},
                   {&ChangeLogWindow::printButton, "printButton", "打印...", &ChangeLogWindow::printList},
                   {&ChangeLogWindow::exportButton, "exportButton", "导出Excel", &ChangeLogWindow::exportList}};
    int left = 540;
    for (const auto &b : buttons) {
        QPushButton *button = skin::makeButton(QString::fromUtf8(b.text), QRect(left, 40, 96, 28), filters_, b.name);
        this->*b.button = button;
        connect(button, &QPushButton::clicked, this, b.click);
        left += 106;
    }
    closeButton = skin::makeButton(QStringLiteral("关闭"), QRect(left, 40, 96, 28), filters_, "closeButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in a condition runs the query; Escape closes, as in every dialog.
    queryButton->setDefault(true);
}

void ChangeLogWindow::layOut()
{
    const int w = width(), h = height();
    findChild<CloseArea *>(QStringLiteral("closeArea"))->move(w - 34, 7);
    title_->resize(w - 80, 20);
    filters_->setGeometry(edge, titleHeight + 4, w - 2 * edge, filterHeight);
    const int gridTop = titleHeight + 4 + filterHeight;
    logGrid->setGeometry(edge + 4, gridTop, w - 2 * edge - 8, h - gridTop - statusHeight - edge);
    rowCountLabel->setGeometry(edge + 6, h - statusHeight - edge, w - 2 * edge - 12, statusHeight);
    applyRoundedOutline(this, 20);
}

void ChangeLogWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

void ChangeLogWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    skin::paintWindowFrame(painter, rect(), titleHeight, 10);
    skin::paintPanel(painter, QRect(edge, titleHeight, width() - 2 * edge, height() - titleHeight - edge), bodyColour);
}

void ChangeLogWindow::query()
{
    for (const auto &[name, picker] : {std::pair{QStringLiteral("起始日期"), fromDate},
                                       std::pair{QStringLiteral("结束日期"), toDate}}) {
        if (const QString problem = impossibleDateMessage(name, picker); !problem.isEmpty()) {
            MsgInfo(problem);
            picker->setFocus();
            return;
        }
    }
    const ChangeLogFilter filter{fromDate->date(), toDate->date(), userChoice->currentText().trimmed(),
                                 tableChoice->currentText().trimmed(), textFilter->text()};
    fromText_ = dateText::date(filter.from);
    toText_ = dateText::date(filter.to);
    try {
        dm.openChangeLog(filter, shownRows);
    } catch (const DbError &error) {
        rowCountLabel->clear();
        // An empty list would read as "nothing was changed": say why.
        MsgInfo(QStringLiteral("查询没有完成，列表是空的。\r") + error.message());
        return;
    }
    const int rows = dm.changeLog().recordCount();
    rowCountLabel->setText(rows >= shownRows
                               ? QStringLiteral("只列出最新的%1条。要看更早的，请缩小日期范围或加上条件。").arg(shownRows)
                               : QStringLiteral("共%1条。").arg(rows));
}

void ChangeLogWindow::printList()
{
    try {
        PrintReportPreview(*printer_, QStringLiteral("操作日志"), fromText_, toText_, dm);
    } catch (const GridPrintError &error) {
        MsgInfo(QString::fromStdString(error.what()));
    }
}

void ChangeLogWindow::exportList()
{
    ExportGridToXls(*logGrid, QStringLiteral("操作日志"), dm, this);
}

void ShowChangeLog(TDM1 &dataModule, QWidget *owner)
{
    ChangeLogWindow window(dataModule, owner);
    if (const QScreen *room = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(room->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.exec();
}
