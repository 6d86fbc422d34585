/*
 * Shows the change log as a read-only grid over dm.changeLog(), with a filter strip above and a
 * detail box and row-count line below. The constructor builds the filters, binds the grid and the
 * detail box to the dataset, lays them out and runs a first query over the last 30 days. query
 * checks both dates, reopens the log through the data module with a row cap and reports the count.
 * The window holds the after-scroll hook and the open log for its lifetime. Printing and export
 * reuse the shared grid routines with the dates of the last query.
 */
#include "lists/change_log/change_log_window.h"

#include "core/data_module.h"
#include "core/filter_text.h"
#include "dialogs/message_box.h"
#include "lists/grid_export.h"
#include "lists/grid_print.h"
#include "lists/grid_sort.h"
#include "platform/controls/fill_combo.h"
#include "platform/controls/panel_controls.h"
#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/dataset/dataset.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/skin.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// Fixed heights of the filter strip, the status line and the detail box; layOut gives the grid
// whatever height remains.
constexpr int filterHeight = 76;
constexpr int statusHeight = 24;
constexpr int detailHeight = 58;

// Fields and pixel widths of the grid columns in display order; 内容 gets 1000 pixels, and its whole
// text stands in the detail box.
std::vector<GridColumn> logColumns()
{
    const struct {
        const char *field;
        int width;
    } columns[] = {{"时间", 140}, {"操作员", 80}, {"数据表", 90}, {"操作", 70}, {"记录号", 60}, {"内容", 1000}};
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

// Right-aligned, so each caption ends next to its field.
QLabel *caption(const QString &text, const QRect &place, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

ChangeLogWindow::ChangeLogWindow(TDM1 &dataModule, QWidget *owner)
    : SkinnedDialog(QStringLiteral("操作日志"), QSize(1015, 650), owner), dm(dataModule)
{
    setObjectName(QStringLiteral("ChangeLogWindow"));

    buildFilters();

    logGrid = new DataGrid(this);
    logGrid->setObjectName(QStringLiteral("logGrid"));
    logGrid->setTitleColor(QColor(181, 214, 229));
    logGrid->setColumns(logColumns());
    logGrid->setDataset(&dm.changeLog());
    connect(logGrid, &DataGrid::titleClicked, this, [this](int column) { TitleClickSort(*logGrid, dm.changeLog(), column); });
    printer_ = new GridPrinter(this);
    printer_->setGrid(logGrid);
    // Shrinking to the page width matters here, as the 内容 column alone is 1000 pixels wide.
    printer_->fitToPageWidth = true;

    rowCountLabel = new QLabel(this);
    rowCountLabel->setObjectName(QStringLiteral("rowCountLabel"));
    // A logged statement is longer than its column: the current row's
    // values stand here whole, to read and to copy.
    detailView = new QPlainTextEdit(this);
    detailView->setObjectName(QStringLiteral("detailView"));
    detailView->setReadOnly(true);
    // An empty log clears the box instead of reading a field from no row.
    dm.changeLog().setAfterScroll([this](Dataset &log) {
        detailView->setPlainText(log.isEmpty() ? QString() : log.field(QStringLiteral("内容")).asString());
    });

    // The first query runs from the constructor, so the window opens with the last 30 days already
    // listed.
    layOut();
    query();
}

// The after-scroll hook captures this and writes to detailView, so it is removed before the log is
// closed and before the widgets are destroyed.
ChangeLogWindow::~ChangeLogWindow()
{
    // The rows found are the window's alone.
    dm.changeLog().setAfterScroll({});
    dm.closeChangeLog();
}

void ChangeLogWindow::buildFilters()
{
    filters_ = new QWidget(this);
    // The default range runs from 30 days before AppClock::now up to now.
    const QDateTime now = AppClock::now();
    fromDate = makeDatePicker("fromDate", filters_);
    fromDate->setDateTime(now.addDays(-30));
    toDate = makeDatePicker("toDate", filters_);
    toDate->setDateTime(now);
    userChoice = makeTextList("userChoice", filters_);
    FillCombo(QStringLiteral("收款人"), dm.payeeRegister(), userChoice);
    // An empty entry is put first and selected, so the first query passes an empty operator name.
    userChoice->insertItem(0, QString());
    userChoice->setCurrentIndex(0);
    tableChoice = makeTextList("tableChoice", filters_);
    tableChoice->addItems(loggedTables);
    textFilter = makeEdit("textFilter", filters_);
    textFilter->setPlaceholderText(QStringLiteral("单号、地址、姓名……"));
    // The typed parts of both editable lists are capped as well as the text box, at
    // filterText::longest characters.
    for (QLineEdit *box : {userChoice->lineEdit(), tableChoice->lineEdit(), textFilter})
        box->setMaxLength(filterText::longest);

    const struct {
        const char *caption;
        QWidget *field;
        QRect place;
    } fields[] = {{"日期：", fromDate, {80, 8, 112, 24}},       {"至", toDate, {220, 8, 112, 24}},
                  {"操作员：", userChoice, {406, 8, 120, 24}},  {"数据表：", tableChoice, {600, 8, 120, 24}},
                  {"内容包含：", textFilter, {80, 42, 440, 24}}};
    // Each caption is 72 pixels wide and ends 4 pixels before its field: for fromDate at x 80 it
    // spans x 4 to 76.
    constexpr int captionWidth = 72;
    for (const auto &f : fields) {
        caption(QString::fromUtf8(f.caption), QRect(f.place.left() - captionWidth - 4, f.place.top(), captionWidth, 24),
                filters_);
        f.field->setGeometry(f.place);
    }

    const struct {
        // A pointer to member lets one loop create each button, store it in its field and connect
        // it to its handler.
        QPushButton *ChangeLogWindow::*button;
        const char *name;
        const char *text;
        void (ChangeLogWindow::*click)();
    } buttons[] = {{&ChangeLogWindow::queryButton, "queryButton", "查询", &ChangeLogWindow::query},
                   {&ChangeLogWindow::printButton, "printButton", "打印...", &ChangeLogWindow::printList},
                   {&ChangeLogWindow::exportButton, "exportButton", "导出Excel", &ChangeLogWindow::exportList}};
    // Buttons step 106 pixels (96 wide plus a 10 gap): 查询 at 540, 打印 at 646, 导出 at 752, and 关闭
    // after the loop at 858.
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
    // The grid gets what is left after the filter strip, the detail box, the status line and the
    // gaps, so only the grid grows with the window.
    const QRect panel = panelRect();
    filters_->setGeometry(panel.left(), panel.top() + 4, panel.width(), filterHeight);
    const int gridTop = panel.top() + 4 + filterHeight;
    const QRect inside = panel.adjusted(4, 0, -4, 0);
    logGrid->setGeometry(inside.left(), gridTop, inside.width(), panel.bottom() - gridTop - detailHeight - statusHeight - 4);
    detailView->setGeometry(inside.left(), logGrid->geometry().bottom() + 5, inside.width(), detailHeight);
    rowCountLabel->setGeometry(inside.left() + 2, panel.bottom() - statusHeight, inside.width() - 4, statusHeight);
}

void ChangeLogWindow::resizeEvent(QResizeEvent *event)
{
    SkinnedDialog::resizeEvent(event);
    // Every resize repeats the layout, so the grid and the lines below it follow the window.
    layOut();
}

void ChangeLogWindow::query()
{
    // Both dates are checked before anything is read; the first impossible one is reported and
    // focused, and the list on show stays as it was.
    for (const auto &[name, picker] : {std::pair{QStringLiteral("起始日期"), fromDate},
                                       std::pair{QStringLiteral("结束日期"), toDate}}) {
        if (const QString problem = impossibleDateMessage(name, picker); !problem.isEmpty()) {
            MsgInfo(problem);
            picker->setFocus();
            return;
        }
    }
    // Both names are trimmed; the text condition is passed as typed.
    const ChangeLogFilter filter{fromDate->date(), toDate->date(), userChoice->currentText().trimmed(),
                                 tableChoice->currentText().trimmed(), textFilter->text()};
    // Kept for printList, so a printout is titled with the range of the last query whose dates
    // were valid, not with whatever the pickers show now.
    fromText_ = dateText::date(filter.from);
    toText_ = dateText::date(filter.to);
    try {
        // shownRows is passed as the most rows to read.
        dm.openChangeLog(filter, shownRows);
    } catch (const DbError &error) {
        rowCountLabel->clear();
        // An empty list would read as "nothing was changed": say why.
        MsgInfo(QStringLiteral("查询没有完成，列表是空的。\r") + error.message());
        return;
    }
    const int rows = dm.changeLog().recordCount();
    // A count that reaches the cap means there may be more: with shownRows 1000, exactly 1000 rows
    // shows the "only the newest 1000" note, while 999 shows 共999条.
    rowCountLabel->setText(rows >= shownRows
                               ? QStringLiteral("只列出最新的%1条。要看更早的，请缩小日期范围或加上条件。").arg(shownRows)
                               : QStringLiteral("共%1条。").arg(rows));
}

void ChangeLogWindow::printList()
{
    try {
        PrintReportPreview(*printer_, QStringLiteral("操作日志"), fromText_, toText_, dm);
    } catch (const GridPrintError &error) {
        // A print failure is shown as its own text, and nothing else changes.
        MsgInfo(QString::fromStdString(error.what()));
    }
}

void ChangeLogWindow::exportList()
{
    ExportGridToXls(*logGrid, QStringLiteral("操作日志"), dm, this);
}

void ShowChangeLog(TDM1 &dataModule, QWidget *owner)
{
    // The window is destroyed on return, and its destructor closes the log.
    ChangeLogWindow window(dataModule, owner);
    // Centred on the free area of its screen, not on the owner, before it runs modally.
    if (const QScreen *room = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(room->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.exec();
}
