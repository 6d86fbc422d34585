#include "window/main_form.h"

#include "core/data_module.h"
#include "lists/grid_export.h"
#include "lists/grid_print.h"
#include "lists/report/report_form.h"
#include "pages/bill/bill_page.h"
#include "pages/format/batch_print_frame.h"
#include "pages/format/print_progress_window.h"
#include "pages/format/format_page.h"
#include "pages/format/receipt_design.h"
#include "pages/format/receipt_reports.h"
#include "pages/overview/overview_page.h"
#include "pages/registers/house_page.h"
#include "window/main_backdrop.h"
#include "window/nav_strip.h"
#include "window/nav_tab.h"
#include "window/restore_window.h"
#include "window/safekeeping_menu.h"
#include "window/start_check.h"
#include "core/copies_behind.h"
#include "core/file_check.h"
#include "platform/ui/print_stop.h"
#include "platform/ui/wait_window.h"
#include "pages/registers/payee_page.h"
#include "pages/registers/tenant_page.h"
#include "platform/db/app_clock.h"
#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/report_engine.h"
#include "platform/ui/close_area.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"
#include "signin/login.h"
#include "dialogs/message_box.h"
#include "core/rights.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

namespace {

constexpr int clockInterval = 60000;
constexpr int overviewPage = 5;
// The part of the navigation strip that a change of selection repaints.
const QRect navigationArea(QPoint(28, 43), QPoint(784, 104));

} // namespace

TMFormX12::TMFormX12(TDM1 &dataModule, QWidget *parent)
    : QWidget(parent), dm_(dataModule)
{
    setObjectName(QStringLiteral("MFormX12"));
    setWindowTitle(QStringLiteral("Tenvora v1.0"));
    setFont(skin::font(12));
    makeFrameless(this, QSize(1015, 607), 20);
    dm_.setState(&state_);
    for (int page = 0; page < pageCount; ++page)
        for (bool selected : {false, true})
            pictures_[page][selected] = nav::picture(page, selected);

    Label44 = skin::makeStripLabel(QStringLiteral("★Tenvora  未登录......"), QRect(44, 12, 413, 20), this, "Label44");
    Label44->setFont(skin::font(13, true));
    Label36 = skin::makeStripLabel(QStringLiteral("★"), QRect(781, 70, 222, 18), this, "Label36", Qt::AlignRight);
    statusLine = new QLabel(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setGeometry(24, 587, 967, 18);
    statusLine->setFont(skin::font(12));
    connect(&backup_, &SessionBackup::told, this, &TMFormX12::tell);
    Label37 = new CloseArea(this);
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setGeometry(981, 7, 26, 24);
    connect(Label37, &CloseArea::closeRequested, this, &QWidget::close);

    safekeeping = new SafekeepingMenu(dm_, this);
    safekeeping->setGeometry(868, 8, 96, 24);
    safekeeping->hide();
    connect(safekeeping, &SafekeepingMenu::restoreRequested, this, &TMFormX12::restoreFromCopy);

    auto *strip = new DragStrip(this);
    strip->addHandle(Label44);

    createPages();
    createNavTabs();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(clockInterval);
    connect(Timer1, &QTimer::timeout, this, &TMFormX12::Timer1Timer);
    Timer1->start();

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, &TMFormX12::Timer2Timer);
    Timer2->start();
}

TMFormX12::~TMFormX12()
{
    // The pages hold the shared state and hear the data module: they go
    // first, while both are whole. The data module outlives the window and
    // must not use the state afterwards.
    delete Panel1;
    dm_.setState(nullptr);
}

void TMFormX12::createPages()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(19, 101, 976, 485);
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1 { background: white; border: none; }"));
    Panel1->hide();

    receipts = new ReceiptReports(dm_, this);
    frxReport1 = receipts->frxReport1;
    frxReport2 = receipts->frxReport2;
    // The house and tenant lists print through this one, each in turn.
    PrintDBGridEh1 = new GridPrinter(this);
    PrintDBGridEh1->fitToPageWidth = true;
    PrintDBGridEh1->optimalColumnWidths = true;

    // A stacked widget has no tabs: pages are chosen by the navigation strip.
    PageControl1 = new QStackedWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 976, 485);
    TabSheet1 = new BillPage(dm_, state_);
    TabSheet3 = new HousePage(dm_, state_, *frxReport2);
    TabSheet2 = new TenantPage(dm_, state_);
    TabSheet4 = new PayeePage(dm_, state_);
    TabSheet5 = new FormatPage(dm_, state_, *frxReport1);
    TabSheet6 = new OverviewPage(dm_, state_);
    BatPrnFrame = TabSheet5->BatPrnFrame;
    pages_ = {TabSheet1, TabSheet3, TabSheet2, TabSheet4, TabSheet5, TabSheet6};
    for (MainPage *page : pages_)
        PageControl1->addWidget(page);
    PageControl1->setCurrentIndex(0);
    connectPages();
}

void TMFormX12::createNavTabs()
{
    for (int page = 0; page < pageCount; ++page) {
        auto *tab = new NavTab(nav::caption(page), this);
        tab->setObjectName(QStringLiteral("NavTab") + QString::number(page));
        tab->hide();
        connect(tab, &NavTab::pressedAt, this, &TMFormX12::FormMouseDown);
        connect(tab, &QAbstractButton::clicked, this, [this, page] { showPage(page); });
        NavTabs[size_t(page)] = tab;
    }
    // Ctrl+1 to Ctrl+6: the tabs as they stand, from the left.
    for (int slot = 0; slot < pageCount; ++slot) {
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + slot)), this);
        connect(key, &QShortcut::activated, this, [this, slot] {
            if (const int page = pageInSlot(slot); page >= 0)
                showPage(page);
        });
    }
}

void TMFormX12::placeNavTabs()
{
    int shown = 0;
    for (int page = 0; page < pageCount; ++page) {
        NavTab *tab = NavTabs[size_t(page)];
        tab->setVisible(PageVisible[size_t(page)]);
        if (PageVisible[size_t(page)])
            tab->setGeometry(nav::slotArea(shown++));
    }
}

int TMFormX12::pageInSlot(int slot) const
{
    int shown = 0;
    for (int page = 0; page < pageCount; ++page)
        if (PageVisible[size_t(page)] && shown++ == slot)
            return page;
    return -1;
}

void TMFormX12::showPage(int index)
{
    selectPage(index);
    // The keyboard goes on where it was on that page, else to its first field.
    QWidget *page = pages_[size_t(index)];
    QWidget *target = page->focusWidget();
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = page;
        for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
    }
    target->setFocus(Qt::ShortcutFocusReason);
}

void TMFormX12::connectPages()
{
    // A save on one register changes the choices another page offers.
    connect(TabSheet3, &HousePage::housesChanged, this, [this] { TabSheet2->fillHouseChoices(dm_.houseRegister()); });
    connect(TabSheet2, &TenantPage::tenantsChanged, TabSheet3, &HousePage::fillTenantChoices);
    connect(TabSheet4, &PayeePage::payeesChanged, TabSheet1, &BillPage::fillChoices);

    connect(TabSheet1, &BillPage::receiptRequested, this, [this](qint64 billKey) {
        try {
            BatPrnFrame->PrintOneBill(billKey);
        } catch (const DbError &error) {
            MsgInfo(error.message());
        }
    });
    connect(TabSheet1, &BillPage::receiptsRequested, this, &TMFormX12::printReceipts);
    connect(TabSheet5, &FormatPage::designRequested, this, &TMFormX12::design);
    connect(TabSheet3, &HousePage::designRequested, this, &TMFormX12::design);
    connect(TabSheet1, &BillPage::reportsRequested, this, [this] { ShowReportForm(dm_, this); });
    for (MainPage *page : std::initializer_list<MainPage *>{TabSheet3, TabSheet2, TabSheet6}) {
        connect(page, &MainPage::printListRequested, this, [this](DataGrid *list, const QString &title) {
            PrintDBGridEh1->setGrid(list);
            try {
                PrintGridPreview(*PrintDBGridEh1, title, dm_);
            } catch (const GridPrintError &error) {
                MsgInfo(QString::fromStdString(error.what()));
            }
        });
        connect(page, &MainPage::exportListRequested, this,
                [this](DataGrid *list, const QString &title) { ExportGridToXls(*list, title, dm_, this); });
    }
}

void TMFormX12::printReceipts(const QList<qint64> &billKeys)
{
    PrintProgressWindow progress(int(billKeys.size()), this);
    progress.start();
    try {
        BatPrnFrame->PrintBills(
            billKeys, [&progress](int done, int total) { return progress.advance(done, total); },
            [&progress](int done, int total) { return progress.laidOut(done, total); },
            [&progress] { progress.cannotStop(printStop::whyNotStoppable()); });
    } catch (const DbError &error) {
        progress.hide();
        MsgInfo(error.message());
    }
}

void TMFormX12::design(ReportEngine *report)
{
    const bool receipt = report == receipts->frxReport1;
    if (receipt)
        BatPrnFrame->RestoreLayout();
    ReportDesigner designer(*report, this);
    offerShippedLayout(designer, receipt ? ReceiptReports::receiptFile : ReceiptReports::depositFile);
    // The deposit receipt reads its house anywhere on the page; a receipt
    // prints its bills only in their data band.
    if (receipt)
        guardBillBand(designer, ReceiptReports::receiptLink);
    // The receipts' preview in the designer follows the rules of the page
    // "单据格式": the bills on show, so many receipts to a page.
    if (receipt)
        designer.setPreparer([this] {
            try {
                BatPrnFrame->PrepareAgain();
            } catch (const DbError &error) {
                MsgInfo(error.message());
            }
        });
    designer.exec();
}

void TMFormX12::Timer2Timer()
{
    Timer2->stop();
    if (!fileThereAtStart(dm_)) {
        close();
        return;
    }
    // The file is checked beside the login, which is there at once.
    const FileIdentity checked = dm_.fileIdentity();
    FileCheck check(dm_);
    // A sound file is brought up to date before the login writes to it.
    connect(&check, &FileCheck::finished, this, [&] {
        if (check.damage().isEmpty())
            dm_.releaseUpgrades();
    });
    const int answer = ShowLogin(dm_, state_, &check);
    if (answer == loginFoundDamage) {
        if (goOnAfterCheck(dm_, checked, check.damage()))
            Timer2->start(); // the login again, on the copy put in place
        else
            close();
        return;
    }
    if (answer != MsgYes) {
        close();
        return;
    }
    try {
        EnterSession();
    } catch (const DbError &error) {
        // The lists could not be read: say why and end, rather than leave
        // a window with empty pages that would mislead.
        MsgInfo(error.message());
        close();
        return;
    }
    backup_.backUpForTheDay();
}

void TMFormX12::EnterSession()
{
    backup_.sessionStarted();
    Panel1->show();
    Init();
    const bool mayChange = (state_.UserRights & rights::ManageMasterData) != 0;
    for (QFrame *bar : {TabSheet4->Panel6, TabSheet3->Panel2, TabSheet2->Panel3})
        bar->setVisible(mayChange);
    safekeeping->setVisible(mayChange);
    Label44->setText(QStringLiteral("★Tenvora v1.003   --【%1】").arg(state_.LoginName));
}

void TMFormX12::Init()
{
    PageVisible.fill(true);
    // The overview shows every house's money: a user without the right to
    // reports is not offered it at all, rather than a tab that only refuses.
    PageVisible[overviewPage] = (state_.UserRights & rights::Reports) != 0;
    placeNavTabs();
    CurPage = 0;
    SetLVButton(0);
    repaint();

    const QDate today = AppClock::now().date();
    for (MainPage *page : pages_)
        page->setDatesToToday(today);

    dm_.openLists();
    for (MainPage *page : pages_)
        page->fillChoices();

    state_.TenantKey = 0;
    state_.HouseKey = 0;
    state_.PayeeKey = 0;
    for (MainPage *page : pages_)
        page->lockPanels();
    Timer1Timer();
    receipts->loadTemplates();
}

void TMFormX12::SetLVButton(int index)
{
    if (index < 0 || index >= pageCount)
        return;
    PageControl1->setCurrentIndex(index);
    pages_[size_t(index)]->pageSelected();
}

void TMFormX12::FormMouseDown(Qt::MouseButton, QPoint pos)
{
    // The title strip: a left press there has already been taken by the
    // drag strip, which moves the window; other buttons do nothing.
    if (pos.y() < DragStrip::defaultHeight)
        return;
    if (const QRect strip = nav::slotArea(0); pos.y() < strip.top() || pos.y() > strip.bottom())
        return;

    const int slot = nav::slotAt(pos.x());
    const int page = slot >= 0 ? pageInSlot(slot) : -1;
    const int chosen = page >= 0 ? page : CurPage;
    // Also when unchanged: a page refreshes what it shows on every press.
    selectPage(chosen);
}

void TMFormX12::selectPage(int index)
{
    if (CurPage != index) {
        CurPage = index;
        update(navigationArea);
    }
    SetLVButton(CurPage);
}

bool TMFormX12::leaveOpenEdits()
{
    for (int index = 0; index < pageCount; ++index) {
        MainPage *page = pages_[size_t(index)];
        if (!page->hasTypedChanges())
            continue;
        selectPage(index);
        if (!page->leaveOpenEdit())
            return false;
    }
    return true;
}

void TMFormX12::restoreFromCopy()
{
    // The file the user decides to replace: another program's restore
    // meanwhile is not replaced in its turn.
    const FileIdentity current = dm_.fileIdentity();
    RestoreWindow chooser(dm_, this);
    centreOnOwner(&chooser);
    if (chooser.exec() != QDialog::Accepted || !leaveOpenEdits())
        return;
    // A copy being written reads the file the restore replaces.
    CopiesBehind &copies = dm_.copiesBehind();
    if (!waitInWindow(QStringLiteral("恢复数据"), QStringLiteral("正在备份数据，备份完成后就恢复……"),
                      [&] { return !copies.underWay(); },
                      [&] { return copies.percent(QFileInfo(dm_.filePath()).size()); }, this))
        return;
    for (MainPage *page : pages_)
        page->lockPanels();
    TDM1::Restored restored;
    try {
        // The file as it is now stays within reach: a restore of the
        // wrong copy can itself be undone.
        restored = dm_.restoreFrom(chooser.chosenCopy(), QStringLiteral("恢复前"), TDM1::KeepCurrent::CopyFirst, current);
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("没有恢复数据：\r") + error.message() + QStringLiteral("\r数据文件没有改变。"));
        return;
    }
    MsgInfo(QStringLiteral("已用备份") + quotedPath(chooser.chosenCopy()) + QStringLiteral("恢复数据。原来的数据已备份，并改名保留为")
            + quotedPath(restored.aside) + QStringLiteral("。\r") + restored.layouts + QStringLiteral("\r请重新登录。"));
    Panel1->hide();
    safekeeping->hide();
    Label44->setText(QStringLiteral("★Tenvora  未登录......"));
    state_ = AppState();
    Timer2->start();
}

void TMFormX12::closeEvent(QCloseEvent *event)
{
    if (!leaveOpenEdits()) {
        event->ignore();
        return;
    }
    BatPrnFrame->countKeptPrintsBeforeTheEnd();
    backup_.backUpIfChanged();
    QWidget::closeEvent(event);
}

void TMFormX12::mousePressEvent(QMouseEvent *event)
{
    FormMouseDown(event->button(), event->position().toPoint());
}

void TMFormX12::tell(const QString &text, bool failed)
{
    // Light on the dark frame at the window's foot.
    statusLine->setStyleSheet(failed ? QStringLiteral("QLabel { color: #ffc8a0; font-weight: bold; }")
                                     : QStringLiteral("QLabel { color: #dcefff; }"));
    statusLine->setText(text);
    statusLine->setToolTip(text);
}

void TMFormX12::Timer1Timer()
{
    Label36->setText(QStringLiteral("当前时间: ") + AppClock::now().toString(QStringLiteral("yyyy年MM月dd hh:mm")));
}

bool TMFormX12::CheckXGQX()
{
    return ::CheckXGQX(state_);
}

void TMFormX12::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!centred_) {
        centred_ = true;
        centreOnOwner(this);
    }
}

void TMFormX12::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    mainskin::paintBackdrop(painter, rect());
    int shown = 0;
    for (int page = 0; page < pageCount; ++page) {
        if (!PageVisible[page])
            continue;
        const QPoint at = nav::firstPicture + QPoint(nav::pictureSize.width() * shown, 0);
        painter.drawPixmap(at, pictures_[page][page == CurPage]);
        ++shown;
    }
}
