/*
 * Runs the month's billing dialog. It lists houses whose rent falls due within a chosen number of
 * days, takes a meter reading per house in the grid, and saves every ticked house's new bill in
 * one call. `loadHouses` fills the model from `monthRunHouses`. Model signals drive `showSummary`
 * and `widenColumnsFor`. `saveAll` checks problems, then doubtful readings, and only then calls
 * `saveNewBills`. `typedReadingsSettled` asks about unsaved readings before any reload or close.
 * `shownDays_` holds the day count of the houses on show, and `saved_` holds the keys of the bills
 * last stored.
 */
#include "pages/bill/month_run_window.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "pages/bill/month_run_model.h"
#include "platform/db/app_clock.h"
#include "platform/db/db_error.h"
#include "platform/ui/close_area.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"
#include "platform/ui/skin_panel.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The window's preferred size, its caption strip height and the corner rounding.
constexpr int clientWidth = 1264, clientHeight = 660, stripHeight = 40, cornerEllipse = 20;
const QColor panelColour(174, 214, 223);

// A reading is typed as on the bill panel: digits, a point, a minus; a
// character more than a bill keeps is not taken.
class ReadingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The editor is named so that `commitOpenReading` can find it; an editor that is not a
    // QLineEdit is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        auto *editor = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setObjectName(QStringLiteral("ReadingEditor"));
            // The validator uses the model's own pattern, so a reading the editor lets through is
            // never refused by `setData`.
            editor->setValidator(new QRegularExpressionValidator(MonthRunModel::readingPattern(), editor));
            editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return editor;
    }
};

// The grid readings are typed into: Enter takes the reading and goes on
// to the next house's, as a landlord reads meters down the list.
class RunGridView : public QTableView {
public:
    using QTableView::QTableView;

protected:
    // Enter ends an edit with SubmitModelCache. The base is handed NoHint in its place, and the
    // move to the next house's reading is done by `moveDown`.
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                            ? QAbstractItemDelegate::NoHint
                                            : hint);
        if (hint == QAbstractItemDelegate::SubmitModelCache)
            moveDown();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Outside an edit, Enter starts editing an editable cell or else moves down. The key is
        // handled here and not passed to the base view.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
            const QModelIndex current = currentIndex();
            if (current.isValid() && (model()->flags(current) & Qt::ItemIsEditable))
                edit(current);
            else
                moveDown();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    // The column is kept and the move stops at the last row; the next cell is opened for editing
    // only if it is editable.
    void moveDown()
    {
        const QModelIndex current = currentIndex();
        if (!current.isValid() || current.row() + 1 >= model()->rowCount())
            return;
        const QModelIndex next = model()->index(current.row() + 1, current.column());
        setCurrentIndex(next);
        if (model()->flags(next) & Qt::ItemIsEditable)
            edit(next);
    }
};

QString yuan(double amount)
{
    return QString::number(amount, 'f', 2);
}

} // namespace

MonthRunWindow::MonthRunWindow(TDM1 &dataModule, const AppState &state, QWidget *parent)
    : QDialog(parent), dm_(dataModule), state_(state), model_(new MonthRunModel(this))
{
    setObjectName(QStringLiteral("MonthRunWindow"));
    setWindowTitle(QStringLiteral("本月开单"));
    // As wide as every column needs, where the screen has room.
    const QSize room = screen() ? screen()->availableGeometry().size() - QSize(16, 16) : QSize(clientWidth, clientHeight);
    makeFrameless(this, QSize(clientWidth, clientHeight).boundedTo(room), cornerEllipse);
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet());
    // The controls are placed from `width()` and `height()`, so they are built only after the
    // window is sized.
    buildControls();
    connect(model_, &MonthRunModel::tickedChanged, this, &MonthRunWindow::showSummary);
    connect(model_, &MonthRunModel::dataChanged, this, &MonthRunWindow::showSummary);
    // With no rows both indexes are invalid and their columns are -1, so the widening loop runs no
    // times.
    connect(model_, &MonthRunModel::modelReset, this,
            [this] { widenColumnsFor(model_->index(0, 0), model_->index(model_->rowCount() - 1, MonthRunModel::ColumnCount - 1)); });
    connect(model_, &MonthRunModel::dataChanged, this, &MonthRunWindow::widenColumnsFor);
}

void MonthRunWindow::buildControls()
{
    QLabel *title = skin::makeStripLabel(QStringLiteral("本月开单"), QRect(20, 7, 300, 25), this, "TitleLabel");
    title->setFont(skin::font(16));
    auto *close = new CloseArea(this);
    close->setObjectName(QStringLiteral("CloseArea"));
    // Placed from the right edge of the window.
    close->setGeometry(width() - 37, 7, 26, 24);
    connect(close, &CloseArea::closeRequested, this, &MonthRunWindow::reject);
    (new DragStrip(this))->addHandle(title);

    auto *panel = new SkinPanel(panelColour, this);
    panel->setObjectName(QStringLiteral("RunPanel"));
    panel->setGeometry(4, stripHeight, width() - 8, height() - stripHeight - 4);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(8);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("租金交至在今天起"), panel));
    DaysBox = new QSpinBox(panel);
    DaysBox->setObjectName(QStringLiteral("DaysBox"));
    DaysBox->setRange(0, 366);
    DaysBox->setValue(defaultDays);
    DaysBox->setSuffix(QStringLiteral(" 天"));
    // Without keyboard tracking the value changes only when editing ends, so typing "30" reloads
    // the houses once, not once for "3" and again for "30".
    DaysBox->setKeyboardTracking(false);
    top->addWidget(DaysBox);
    top->addWidget(new QLabel(QStringLiteral("之内到期或已过期的出租房屋。在“本月”栏输入读数，回车到下一户；不开单的房屋请取消勾选。"), panel), 1);
    column->addLayout(top);
    connect(DaysBox, &QSpinBox::valueChanged, this, [this] {
        // When the reload is refused, the box goes back to the days on show. The blocker keeps
        // that change from starting another reload.
        if (!loadHouses()) {
            const QSignalBlocker still(DaysBox);
            DaysBox->setValue(shownDays_);
        }
    });

    RunGrid = new RunGridView(panel);
    RunGrid->setObjectName(QStringLiteral("RunGrid"));
    RunGrid->setModel(model_);
    RunGrid->setItemDelegate(new ReadingDelegate(RunGrid));
    // Any key starts an edit, so typing a digit on a reading cell begins the reading.
    RunGrid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                             | QAbstractItemView::EditKeyPressed);
    RunGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    RunGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    RunGrid->setAlternatingRowColors(false);
    RunGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    RunGrid->verticalHeader()->setDefaultSectionSize(24);
    RunGrid->verticalHeader()->hide();
    RunGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column, the note, takes the spare width.
    RunGrid->horizontalHeader()->setStretchLastSection(true);
    // One width per column, in the order of the Column enum.
    const int widths[MonthRunModel::ColumnCount] = {32, 110, 50, 84, 48, 54, 40, 48, 48, 54, 40, 48,
                                                    48, 54, 40, 48, 50, 54, 66, 170, 40};
    for (int c = 0; c < MonthRunModel::ColumnCount; ++c)
        RunGrid->setColumnWidth(c, widths[c]);
    column->addWidget(RunGrid, 1);

    auto *bottom = new QHBoxLayout;
    SummaryLabel = new QLabel(panel);
    SummaryLabel->setObjectName(QStringLiteral("SummaryLabel"));
    // Two lines rather than a cut one, when both kinds of red rows are named.
    SummaryLabel->setWordWrap(true);
    bottom->addWidget(SummaryLabel, 1);
    const struct {
        QPushButton **button;
        const char *text, *name;
    } buttons[] = {{&TickAllButton, "全选", "TickAllButton"},
                   {&TickNoneButton, "全不选", "TickNoneButton"},
                   {&SaveAllButton, "保存全部", "SaveAllButton"},
                   {&CloseButton, "关闭", "CloseButton"}};
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QString::fromUtf8(b.text), panel);
        (*b.button)->setObjectName(QString::fromLatin1(b.name));
        (*b.button)->setMinimumSize(96, 32);
        (*b.button)->setAutoDefault(false);
        bottom->addWidget(*b.button);
    }
    column->addLayout(bottom);
    connect(TickAllButton, &QPushButton::clicked, this, [this] { model_->tickAll(true); });
    connect(TickNoneButton, &QPushButton::clicked, this, [this] { model_->tickAll(false); });
    connect(SaveAllButton, &QPushButton::clicked, this, [this] { saveAll(); });
    connect(CloseButton, &QPushButton::clicked, this, &MonthRunWindow::reject);
}

bool MonthRunWindow::loadHouses()
{
    // Unsaved readings are settled first; StayOpen keeps the dialog open if they are saved.
    if (!typedReadingsSettled(AfterSaving::StayOpen))
        return false;
    try {
        // A DbError leaves the model as it was and the reload counts as refused.
        model_->load(dm_.monthRunHouses(DaysBox->value()), AppClock::now().date(), state_.LoginName);
    } catch (const DbError &error) {
        MsgInfo(error.message());
        return false;
    }
    // Updated only after a load succeeds, so a refused change can be undone to this value.
    shownDays_ = DaysBox->value();
    // With no houses `goToRow` does nothing.
    goToRow(0);
    return true;
}

void MonthRunWindow::widenColumnsFor(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // A figure cut to "100…" reads as another number: a column grows to
    // its widest text instead. Digits are equally wide, so the longest
    // text of a column is the one measured. The titles show whole too; the
    // remarks stretch and have their tooltip.
    const QFontMetrics metrics = RunGrid->fontMetrics();
    // Room for the focus frame's margins on both sides plus a few pixels.
    const int padding = 2 * (RunGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, RunGrid) + 1) + 4;
    // The tick and note columns are skipped. A column is only ever widened here, never narrowed.
    for (int c = qMax(topLeft.column(), int(MonthRunModel::Address)); c <= qMin(bottomRight.column(), MonthRunModel::Note - 1); ++c) {
        QString longest;
        for (int r = topLeft.row(); r <= bottomRight.row(); ++r)
            if (const QString text = model_->data(model_->index(r, c), Qt::DisplayRole).toString(); text.size() > longest.size())
                longest = text;
        // The header's own size hint is the floor, so a short column still shows its whole title.
        const int needed = qMax(metrics.horizontalAdvance(longest) + padding, RunGrid->horizontalHeader()->sectionSizeHint(c));
        if (needed > RunGrid->columnWidth(c))
            RunGrid->setColumnWidth(c, needed);
    }
}

void MonthRunWindow::goToRow(int row)
{
    // Out-of-range rows, including any row of an empty grid, are ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    // The electricity reading is the one read first, as on the bill panel.
    const QModelIndex at = model_->index(row, MonthRunModel::ElectricityCurrent);
    RunGrid->setCurrentIndex(at);
    RunGrid->scrollTo(at);
    RunGrid->setFocus();
}

void MonthRunWindow::showSummary()
{
    // A ticked row without a total is either never billed or has a figure in error; a never-billed
    // row always has a problem and so never a total.
    const QList<int> ticked = model_->tickedRows();
    double total = 0;
    int neverBilled = 0, wrongFigures = 0;
    for (int row : ticked) {
        if (const MonthRunFigures &f = model_->figures(row); f.total)
            total += *f.total;
        else if (model_->rows()[row].neverBilled())
            ++neverBilled;
        else
            ++wrongFigures;
    }
    QString text = QStringLiteral("共 ") + QString::number(model_->rowCount()) + QStringLiteral(" 户，开单 ")
                   + QString::number(ticked.size()) + QStringLiteral(" 户，合计 ") + yuan(total) + QStringLiteral(" 元");
    if (neverBilled > 0)
        text += QStringLiteral("；") + QString::number(neverBilled)
                + QStringLiteral(" 户从未开单（红色），不能在这里开单，请取消勾选");
    if (wrongFigures > 0)
        text += QStringLiteral("；") + QString::number(wrongFigures) + QStringLiteral(" 户的金额有误（红色），保存前请改正");
    SummaryLabel->setText(text);
    // The button stays enabled while red rows are ticked, so that `saveAll` can name the row to
    // put right.
    SaveAllButton->setEnabled(!ticked.isEmpty());
}

// Gives the first ticked row, in grid order, that has a problem, or -1 when there is none.
int MonthRunWindow::firstRowThatCannotBeSaved() const
{
    for (int row : model_->tickedRows())
        if (!model_->figures(row).problem.isEmpty())
            return row;
    return -1;
}

// Collects every ticked row with a doubt, in the same utility order as the note. The first is
// remembered so the grid can return to it.
bool MonthRunWindow::doubtfulReadingsConfirmed()
{
    QStringList lines;
    int first = -1, count = 0;
    for (int row : model_->tickedRows()) {
        QStringList notes;
        for (int u : {1, 0, 2})
            if (const QString n = doubtNote(u, model_->figures(row).doubts[u]); !n.isEmpty())
                notes << n;
        if (notes.isEmpty())
            continue;
        if (first < 0)
            first = row;
        // At most eight houses are named in the question.
        if (++count <= 8)
            lines << QStringLiteral("“") + model_->rows()[row].address() + QStringLiteral("”：")
                         + notes.join(QStringLiteral("，"));
    }
    if (count == 0)
        return true;
    // For example, 11 doubtful houses give eight named lines and then "……共 11 户".
    if (count > lines.size())
        lines << QStringLiteral("……共 ") + QString::number(count) + QStringLiteral(" 户");
    // A replaced or rolled-over meter reads like a slip: asked once for all.
    if (MsgQuestionDefaultNo(QStringLiteral("下列房屋的读数可疑（“提示”栏已标出）：\r") + lines.join(u'\r')
                             + QStringLiteral("\r读数无误点“是”照此保存全部；\r否则点“否”改正读数。"))
        == MsgYes)
        return true;
    // Answering No takes the user to the first doubtful row to correct it.
    goToRow(first);
    return false;
}

// Emitting `commitData` has the delegate pass the open editor's text through `setData`, just as
// Enter would.
void MonthRunWindow::commitOpenReading()
{
    // A reading still in its box counts as typed, whatever ends the edit.
    if (auto *editor = RunGrid->findChild<QLineEdit *>(QStringLiteral("ReadingEditor")); editor && editor->isVisible())
        emit RunGrid->itemDelegate()->commitData(editor);
}

// The order matters: the open reading is committed, then the ticked rows are checked for problems,
// then doubts are confirmed. Only after all three are the bills built and saved in a single
// `saveNewBills` call. Every failure before the stored bills come back returns false.
bool MonthRunWindow::saveAll(AfterSaving after)
{
    commitOpenReading();
    const QList<int> ticked = model_->tickedRows();
    if (ticked.isEmpty()) {
        MsgInfo(QStringLiteral("没有勾选要开单的房屋。"));
        return false;
    }
    if (const int row = firstRowThatCannotBeSaved(); row >= 0) {
        MsgInfo(QStringLiteral("“") + model_->rows()[row].address() + QStringLiteral("”的单据不能保存：\r")
                + model_->figures(row).problem + QStringLiteral("\r本月开单一张也没有保存，请改正后再保存全部。"));
        goToRow(row);
        return false;
    }
    if (!doubtfulReadingsConfirmed())
        return false;

    QList<TDM1::NewBill> bills;
    bills.reserve(ticked.size());
    for (int row : ticked) {
        const MonthRunRow &r = model_->rows()[row];
        bills.append({r.address(), monthRunBillValues(r, model_->figures(row)), r.basis});
    }
    QList<TDM1::StoredBill> stored;
    try {
        stored = dm_.saveNewBills(bills);
    } catch (const MonthRunRefused &refused) {
        MsgInfo(refused.message());
        for (int row : ticked)
            if (model_->rows()[row].address() == refused.address()) {
                goToRow(row);
                break;
            }
        return false;
    } catch (const DbError &error) {
        MsgInfo(error.message() + QStringLiteral("\r本月开单一张也没有保存。"));
        return false;
    }

    // Holds only the keys from this save.
    saved_.clear();
    for (const TDM1::StoredBill &s : stored)
        saved_ << s.key;
    try {
        // A failed reopen does not undo the save.
        dm_.reopenHouseLists();
    } catch (const DbError &) {
        // The bills are stored; the lists show them when next read.
    }
    // The print question is asked before closing, and `receiptsRequested` is emitted after
    // `accept`, so the receipts are asked for once the dialog has closed.
    const bool print = MsgConfirm(QStringLiteral("已保存 ") + QString::number(saved_.size())
                                  + QStringLiteral(" 张单据。\r现在把它们的收据一起打印吗？"))
                       == MsgYes;
    if (after == AfterSaving::Close)
        accept();
    if (print)
        emit receiptsRequested(saved_);
    return true;
}

// Yes saves and returns whether the save went through; No drops the typed readings and goes on;
// Cancel, or closing the question, stops.
bool MonthRunWindow::typedReadingsSettled(AfterSaving after)
{
    commitOpenReading();
    if (!model_->hasTypedReadings())
        return true;
    switch (MsgYesNoCancel(QStringLiteral("输入的读数还没有保存。\r先保存全部吗？"), QStringLiteral("保存全部"),
                           QStringLiteral("不保存"))) {
    case MsgYes:
        return saveAll(after);
    case MsgNo:
        return true;
    default:
        return false;
    }
}

void MonthRunWindow::reject()
{
    // Saving with AfterSaving::Close may already have accepted the dialog; the visibility test
    // keeps it from being rejected afterwards.
    if (!typedReadingsSettled(AfterSaving::Close))
        return;
    if (isVisible())
        QDialog::reject();
}

void MonthRunWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    skin::paintWindowFrame(painter, rect(), stripHeight, cornerEllipse / 2);
}

void MonthRunWindow::showEvent(QShowEvent *event)
{
    // Only a show made by the program and not yet moved by the user is centred on the owner.
    if (!event->spontaneous() && !testAttribute(Qt::WA_Moved))
        centreOnOwner(this);
    QDialog::showEvent(event);
    // The grid was scrolled to the reading before it had its width: the
    // houses' names come back into view.
    QTimer::singleShot(0, this, [this] {
        RunGrid->horizontalScrollBar()->setValue(0);
        RunGrid->scrollTo(RunGrid->currentIndex());
    });
}
