/*
 * Lists the backup copies in a folder, newest first, and lets the user choose one to restore. The
 * constructor builds the widgets and lists the program's backup folder; chooseOtherFolder relists
 * another one. Every cell of a row carries the copy's path under pathRole, so any selected cell
 * leads to the file. A copy whose summary cannot be read is shown in red and cannot be selected.
 * Both the restore button and a double-click go through chooseSelected, which reads the chosen
 * copy whole, asks, and only then stores its path and accepts.
 */
#include "window/restore_window.h"

#include "core/data_module.h"
#include "core/receipt_layouts.h"
#include "dialogs/message_box.h"
#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/ui/skin.h"
#include "safekeeping/backup_rotation.h"
#include "safekeeping/companion_files.h"
#include "window/folder_chooser.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The colour of rows whose copy could not be read.
const QColor damagedText(190, 30, 30);
// The role under which each cell keeps its copy's full path.
constexpr int pathRole = Qt::UserRole;

// In the order of the header labels; columnCount, last, counts the seven columns.
enum Column { Made, Size, Houses, Tenants, Bills, NewestBill, State, columnCount };

// For example 1572864 bytes give "1.5 MB".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

// Restores the cursor on every way out of the scope, an exception included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

RestoreWindow::RestoreWindow(TDM1 &dataModule, QWidget *owner)
    : SkinnedDialog(QStringLiteral("恢复数据"), QSize(820, 460), owner), dm(dataModule)
{
    setObjectName(QStringLiteral("RestoreWindow"));

    folderLabel = new QLabel(this);
    folderLabel->setObjectName(QStringLiteral("folderLabel"));
    folderLabel->setGeometry(20, titleHeight + 10, 660, 24);
    otherFolderButton = skin::makeButton(QStringLiteral("换文件夹…"), QRect(696, titleHeight + 8, 104, 28), this,
                                         "otherFolderButton");
    connect(otherFolderButton, &QPushButton::clicked, this, &RestoreWindow::chooseOtherFolder);

    copyList = new QTableWidget(0, columnCount, this);
    copyList->setObjectName(QStringLiteral("copyList"));
    copyList->setGeometry(20, titleHeight + 44, 780, 300);
    copyList->setHorizontalHeaderLabels({QStringLiteral("备份时间"), QStringLiteral("大小"), QStringLiteral("房屋"),
                                         QStringLiteral("租户"), QStringLiteral("单据"), QStringLiteral("最新单据"),
                                         QStringLiteral("状态")});
    copyList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    copyList->setSelectionBehavior(QAbstractItemView::SelectRows);
    copyList->setSelectionMode(QAbstractItemView::SingleSelection);
    copyList->verticalHeader()->hide();
    copyList->horizontalHeader()->setStretchLastSection(true);
    // State, the last column, is left out here: it stretches to fill the rest.
    for (const auto &[column, width] : {std::pair{Made, 150}, {Size, 80}, {Houses, 60}, {Tenants, 60}, {Bills, 80},
                                        {NewestBill, 100}})
        copyList->setColumnWidth(column, width);
    connect(copyList, &QTableWidget::cellDoubleClicked, this, &RestoreWindow::chooseSelected);

    auto *note = new QLabel(QStringLiteral("恢复前，现在的数据会先做一份备份；原文件改名保留，不会删除。"), this);
    note->setGeometry(20, titleHeight + 354, 560, 24);
    restoreButton = skin::makeButton(QStringLiteral("恢复"), QRect(590, titleHeight + 352, 100, 28), this, "restoreButton");
    connect(restoreButton, &QPushButton::clicked, this, &RestoreWindow::chooseSelected);
    closeButton = skin::makeButton(QStringLiteral("关闭"), QRect(700, titleHeight + 352, 100, 28), this, "closeButton");
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    listCopies(dm.backupFolder());
}

void RestoreWindow::listCopies(const QString &folder)
{
    folderLabel->setText(QStringLiteral("备份所在文件夹：") + QDir::toNativeSeparators(folder));
    // QMap keeps its keys in ascending time, so the loop below walks it from the end to list the
    // newest first.
    const QMap<QDateTime, QString> copies = copiesIn(folder);

    // Set after the folder label, for the reading of each copy's summary that follows.
    WaitCursor waiting;
    // Drops the rows of a folder listed before.
    copyList->setRowCount(0);
    // constEnd is past the last entry, so the iterator steps back before it is used.
    for (auto it = copies.constEnd(); it != copies.constBegin();) {
        --it;
        const int row = copyList->rowCount();
        copyList->insertRow(row);
        // Seven empty strings, so a damaged copy's count columns stay blank.
        QStringList cells(columnCount);
        cells[Made] = it.key().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        cells[Size] = megabytes(QFileInfo(it.value()).size());
        bool sound = true;
        try {
            // Any DbError while reading the summary marks the copy damaged.
            const TDM1::CopySummary held = TDM1::summaryOfCopy(it.value());
            cells[Houses] = QString::number(held.houses);
            cells[Tenants] = QString::number(held.tenants);
            cells[Bills] = QString::number(held.bills);
            cells[NewestBill] = held.newestBill;
            cells[State] = QStringLiteral("完好");
        } catch (const DbError &) {
            sound = false;
            cells[State] = QStringLiteral("已损坏，不能恢复");
        }
        for (int column = 0; column < columnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // Each cell, not only the first, carries the path, since the selection may report any
            // of them.
            item->setData(pathRole, it.value());
            if (column != Made && column != State)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!sound) {
                item->setForeground(damagedText);
                // Without ItemIsSelectable the row cannot be chosen, and the loop below passes
                // over it.
                item->setFlags(Qt::ItemIsEnabled);
            }
            copyList->setItem(row, column, item);
        }
    }
    // Selects the first selectable row, the newest sound copy; when every copy is damaged nothing
    // is selected and chooseSelected asks for a choice.
    for (int row = 0; row < copyList->rowCount(); ++row)
        if (copyList->item(row, Made)->flags() & Qt::ItemIsSelectable) {
            copyList->selectRow(row);
            break;
        }
}

void RestoreWindow::chooseOtherFolder()
{
    // On an empty answer the list stays as it was.
    const QString folder = chooseFolder(this, QStringLiteral("在哪个文件夹里找备份（例如U盘）"));
    if (!folder.isEmpty())
        listCopies(folder);
}

void RestoreWindow::chooseSelected()
{
    // Selection is by whole rows and single, so the items belong to one row; the first gives the
    // path, and the row's Made cell the time shown in the question.
    const QList<QTableWidgetItem *> selected = copyList->selectedItems();
    if (selected.isEmpty()) {
        MsgInfo(QStringLiteral("请先在列表中选择一份完好的备份。"));
        return;
    }
    const QString copy = selected.first()->data(pathRole).toString();
    const QString made = copyList->item(selected.first()->row(), Made)->text();
    QString damage;
    {
        // The list read what it shows; a restore reads the copy whole.
        WaitCursor waiting;
        try {
            // An empty answer means the copy is whole; a DbError's message counts as damage as
            // well.
            damage = TDM1::damageOfCopy(copy);
        } catch (const DbError &error) {
            damage = error.message();
        }
    }
    if (!damage.isEmpty()) {
        MsgInfo(QStringLiteral("这份备份不能用来恢复：") + damage);
        return;
    }
    // Only sound layouts replace those in use; a damaged one is named after.
    bool withLayouts = false;
    const Companions layouts = receiptLayouts();
    // Looks next to the copy for each receipt layout; once one reads, the || skips the reads for
    // the names after it.
    for (const QString &name : layouts.names) {
        QString problem;
        withLayouts = withLayouts || readCompanion(companionOfCopy(copy, name), layouts, &problem).has_value();
    }
    // The default is No; any answer but Yes leaves chosen_ empty.
    if (MsgQuestionDefaultNo(QStringLiteral("用") + made + QStringLiteral("的备份恢复数据吗？\r现在的数据先做一份备份，"
                                                                      "然后被替换：那次备份以后的修改将不在恢复的数据里。")
                             + (withLayouts ? QStringLiteral("\r收据格式也换成这份备份里的，现在的格式改名保留。") : QString()))
        != MsgYes)
        return;
    // Set before accept so that a caller reading chosenCopy after the dialog ends finds it.
    chosen_ = copy;
    accept();
}
