// The change log window: which logged writes each filter lists, newest
// first; a copy into a folder the user chooses, itself logged.
#include "core/filter_text.h"
#include "lists/change_log/change_log_window.h"
#include "platform/db/db_error.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "window/folder_chooser.h"
#include "window/safekeeping_menu.h"
#include "main_desk.h"
#include "message_script.h"
#include "type_date.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Each slot builds its own desk; each _data slot feeds rows to the slot of the same name, which
// runs once per row.
class TstChangeLog : public QObject {
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void manyRowsAreCut();
    void longTextInAFilter_data();
    void longTextInAFilter();
    void impossibleDateIsNotQueried();
    void copyIntoAChosenFolder_data();
    void copyIntoAChosenFolder();
};

namespace {

// One LOGS row as UTF-8 text, its fields in the column order LogDesk inserts: Log_date,
// Log_username, Log_table, Log_type, Log_linkID, Log_msg.
struct Entry {
    const char *moment, *user, *table, *type, *link, *message;
};

// A few logged writes around the days the filters cut at.
const Entry entries[] = {
    {"2011-03-31 23:59:59", "张三", "单据明细", "添加", "-1", "'000007','A101'"},
    {"2011-04-01 00:00:00", "张三", "单据明细", "修改", "12", "UPDATE 单据明细 SET 房租=1500 WHERE IDS=12"},
    {"2011-04-10 09:30:00", "李四", "房屋资料", "修改", "3", "UPDATE 房屋资料 SET 地址='O''Brien 巷' WHERE IDS=3"},
    {"2011-04-12 14:00:00", "admin", "租户资料", "删除", "5", "DELETE from 租户资料 where ids=5"},
    {"2011-04-15 23:59:59", "李四", "单据明细", "删除", "9", "折扣 5% 已退"},
    {"2011-04-16 00:00:00", "张三", "单据明细", "添加", "-1", "'000009','B202'"},
    {"9999-12-31 23:59:59", "张三", "单据明细", "修改", "9", "the last moment a date can name"},
};

// Reads the 时间 field of each row of the change log dataset, in the dataset's order; a dataset that
// is not open yields an empty list, because the loop checks isOpen before every row.
QStringList momentsListed(TDM1 &dm)
{
    Dataset &log = dm.changeLog();
    QStringList moments;
    for (int row = 0; log.isOpen() && row < log.recordCount(); ++row)
        moments << log.fieldAt(row, log.fieldIndex(QStringLiteral("时间"))).asString();
    return moments;
}

// Empties LOGS first, so the window sees exactly the seven entries, each value quoted through
// sqlLiteral; the third entry's message already holds a doubled quote in its text.
struct LogDesk : MainDesk {
    LogDesk()
    {
        database.db().execute(QStringLiteral("DELETE FROM LOGS"));
        for (const Entry &e : entries)
            database.db().execute(SqlText(u"INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_type,Log_linkID,Log_msg) VALUES (")
                                  << sqlLiteral(QString::fromUtf8(e.moment)) << u"," << sqlLiteral(QString::fromUtf8(e.user))
                                  << u"," << sqlLiteral(QString::fromUtf8(e.table)) << u"," << sqlLiteral(QString::fromUtf8(e.type))
                                  << u"," << sqlLiteral(QString::fromUtf8(e.link)) << u"," << sqlLiteral(QString::fromUtf8(e.message))
                                  << u")");
    }
};

} // namespace

void TstChangeLog::filters_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("listed");
    // The entries one second outside these bounds, 03-31 23:59:59 and 04-16 00:00:00, are left out
    // of the first row, while 04-15 23:59:59 is in: the bounds are taken as whole days.
    const QDate first(2011, 4, 1), last(2011, 4, 15);
    const QString all;
    QTest::newRow("whole days, newest first")
        << first << last << all << all << all
        << QStringList{"2011-04-15 23:59:59", "2011-04-12 14:00:00", "2011-04-10 09:30:00", "2011-04-01 00:00:00"};
    QTest::newRow("one day") << QDate(2011, 4, 16) << QDate(2011, 4, 16) << all << all << all
                             << QStringList{"2011-04-16 00:00:00"};
    QTest::newRow("to the last day a date can name")
        << QDate(2011, 4, 16) << QDate(9999, 12, 31) << all << all << all
        << QStringList{"9999-12-31 23:59:59", "2011-04-16 00:00:00"};
    // The stored user is "admin"; typing "ADMIN" is expected to find it.
    QTest::newRow("user, whatever the case") << first << last << "ADMIN" << all << all
                                             << QStringList{"2011-04-12 14:00:00"};
    QTest::newRow("table") << first << last << all << "单据明细" << all
                           << QStringList{"2011-04-15 23:59:59", "2011-04-01 00:00:00"};
    QTest::newRow("user and table") << first << last << "李四" << "单据明细" << all
                                    << QStringList{"2011-04-15 23:59:59"};
    QTest::newRow("text in the values") << QDate(2011, 3, 1) << QDate(2011, 5, 1) << all << all << "A101"
                                        << QStringList{"2011-03-31 23:59:59"};
    // "12" also stands in the moment 2011-04-12 14:00:00, which is not expected, so the text is
    // not matched against the date; it matches the 04-01 entry's link ID and message.
    QTest::newRow("text is the record number") << first << last << all << all << "12"
                                               << QStringList{"2011-04-01 00:00:00"};
    // Found in a logged statement, where it stands doubled.
    QTest::newRow("a quote as typed") << first << last << all << all << "O'Brien"
                                      << QStringList{"2011-04-10 09:30:00"};
    // Read as a wildcard, "5%" would also match "房租=1500" and "ids=5" and list 04-01 and 04-12;
    // only the entry holding the literal "5%" is expected.
    QTest::newRow("% is a percent sign") << first << last << all << all << "5%"
                                         << QStringList{"2011-04-15 23:59:59"};
    QTest::newRow("nothing") << first << last << all << all << "没有这个" << QStringList{};
}

void TstChangeLog::filters()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QString, user);
    QFETCH(QString, table);
    QFETCH(QString, text);
    QFETCH(QStringList, listed);
    LogDesk desk;
    ChangeLogWindow window(*desk.dm, desk.form.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // All five filters are set before one query runs, so each row checks them together.
    window.fromDate->setDate(from);
    window.toDate->setDate(to);
    window.userChoice->setEditText(user);
    window.tableChoice->setEditText(table);
    window.textFilter->setText(text);
    window.textFilter->setFocus();
    QTest::keyClick(window.textFilter, Qt::Key_Return); // Enter queries
    QCOMPARE(momentsListed(*desk.dm), listed);
    // With an empty list the label reads 共0条。 and the detail view must be empty.
    QCOMPARE(window.rowCountLabel->text(), QStringLiteral("共%1条。").arg(listed.size()));
    QCOMPARE(window.logGrid->model()->rowCount(), listed.size());
    // The current row's values stand whole below the list.
    QCOMPARE(window.detailView->toPlainText(),
             listed.isEmpty() ? QString() : desk.dm->changeLog().field(QStringLiteral("内容")).asString());
}

void TstChangeLog::manyRowsAreCut()
{
    LogDesk desk;
    // Adds 1200 rows, 第1 to 第1200, all stamped 2011-04-14 08:00:00, giving 1207 rows in LOGS, more
    // than the window lists.
    desk.database.db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1200) "
        "INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_type,Log_msg) "
        "SELECT '2011-04-14 08:00:00','张三','单据明细','修改','第' || i FROM n"));
    ChangeLogWindow window(*desk.dm, desk.form.get());
    // Opening the window alone queries: before any click the dataset already holds shownRows rows.
    QCOMPARE(desk.dm->changeLog().recordCount(), ChangeLogWindow::shownRows);
    QVERIFY2(window.rowCountLabel->text().contains(QStringLiteral("只列出最新的1000条")), qPrintable(window.rowCountLabel->text()));
    // The newest come first: the last rows written on the same second too.
    QCOMPARE(momentsListed(*desk.dm).first(), QStringLiteral("2011-04-15 23:59:59"));
    // Row 1 is the first of the same-second rows, and it must be 第1200, the last inserted: ties on
    // the moment come newest written first.
    QCOMPARE(desk.dm->changeLog().fieldAt(1, desk.dm->changeLog().fieldIndex(QStringLiteral("内容"))).asString(),
             QStringLiteral("第1200"));
}

// A text pasted into a filter box is cut to what the box takes, and the
// query runs without the engine's English; a longer condition reaching the
// statement is refused in words that name it.
void TstChangeLog::longTextInAFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("caption");
    QTest::newRow("content") << "textFilter" << "内容包含";
    QTest::newRow("user") << "userChoice" << "操作员";
    QTest::newRow("table") << "tableChoice" << "数据表";
}

void TstChangeLog::longTextInAFilter()
{
    QFETCH(QString, box);
    QFETCH(QString, caption);
    LogDesk desk;
    ChangeLogWindow window(*desk.dm, desk.form.get());
    window.show();
    window.fromDate->setDate(QDate(2011, 1, 1));
    // The box is found by object name; for the two combo boxes the text goes into their line edit.
    auto *edit = window.findChild<QLineEdit *>(box);
    if (auto *list = window.findChild<QComboBox *>(box))
        edit = list->lineEdit();
    QVERIFY(edit);
    // Of 100,000 characters pasted the box keeps filterText::longest; the query then runs without
    // a message and lists nothing, as no entry holds a run of x.
    const QString pasted(100000, QLatin1Char('x'));
    edit->insert(pasted);
    QCOMPARE(edit->text().size(), filterText::longest);
    MessageScript messages;
    window.queryButton->click();
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(momentsListed(*desk.dm), QStringList());

    // The full pasted text goes straight into the filter, past the box's limit; the conditional
    // picks the field that belongs to this row's box.
    ChangeLogFilter filter{QDate(2011, 1, 1), QDate(2011, 12, 31), {}, {}, {}};
    (box == QLatin1String("textFilter") ? filter.text : box == QLatin1String("userChoice") ? filter.user : filter.table)
        = pasted;
    // openChangeLog must throw a DbError naming the box's caption and the 1000-character limit;
    // the test fails if the query returns.
    try {
        desk.dm->openChangeLog(filter, ChangeLogWindow::shownRows);
        QFAIL("a condition of 100,000 characters was queried");
    } catch (const DbError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("“") + caption + QStringLiteral("”的条件太长"))
                     && error.message().contains(QStringLiteral("最多1000个字")),
                 qPrintable(error.message()));
    }
    // After the refusal the change log dataset must not be open.
    QVERIFY(!desk.dm->changeLog().isOpen());
}

void TstChangeLog::impossibleDateIsNotQueried()
{
    LogDesk desk;
    ChangeLogWindow window(*desk.dm, desk.form.get());
    window.show();
    const QStringList before = momentsListed(*desk.dm);
    // 2011-02-30 names no day; the query button must give one message naming it and leave the list
    // read when the window opened as it was.
    typeDate(window.toDate, QStringLiteral("2011-02-30"));
    MessageScript messages;
    window.queryButton->click();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("2011-02-30")), qPrintable(messages.texts[0]));
    QCOMPARE(momentsListed(*desk.dm), before);
}

void TstChangeLog::copyIntoAChosenFolder_data()
{
    QTest::addColumn<QString>("choice"); // "" gives up, "blocked" is a file
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("copies");
    QTest::newRow("a folder") << "stick" << "已备份到" << 1;
    QTest::newRow("given up") << "" << "" << 0;
    QTest::newRow("cannot be made") << "blocked" << "没有备份" << 0;
}

void TstChangeLog::copyIntoAChosenFolder()
{
    QFETCH(QString, choice);
    QFETCH(QString, told);
    QFETCH(int, copies);
    MainDesk desk;
    QTemporaryDir place;
    // A plain file named "blocked", so choosing that path asks for a folder where a file already
    // stands.
    QFile blocker(place.filePath(QStringLiteral("blocked")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // An empty choice stands for a cancelled chooser; any other choice is a path inside the
    // temporary folder, where "stick" does not exist yet.
    const QString folder = choice.isEmpty() ? QString() : place.filePath(choice);
    setFolderChooser([&](QWidget *, const QString &) { return folder; });
    const int logsBefore = desk.logs();
    MessageScript messages;
    desk.form->safekeeping->backUpToChosenFolder();
    // The chooser is reset so later code gets the default again.
    setFolderChooser({});

    QCOMPARE(messages.texts.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QVERIFY2(messages.texts[0].contains(told), qPrintable(messages.texts[0]));
    // Copies are counted in "stick" only; for the other rows that folder does not exist and
    // entryList gives none.
    const QStringList made = QDir(place.filePath(QStringLiteral("stick"))).entryList(QDir::Files);
    QCOMPARE(made.size(), copies);
    // One log row per copy made: a cancelled or failed copy logs nothing.
    QCOMPARE(desk.logs(), logsBefore + copies);
    if (copies)
        QCOMPARE(made[0], QStringLiteral("Data_2011-04-15_100000.dx"));
}

QTEST_MAIN(TstChangeLog)
#include "tst_change_log.moc"
