// 恢复…: the copies listed with what each holds, a damaged one shown and
// never restored, and a restore that keeps the file it replaces twice
// over (a copy and the renamed file), logs itself and asks for a login.
#include "damage_file.h"
#include "dialogs/message_box.h"
#include "main_desk.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/report/template_xml.h"
#include "window/folder_chooser.h"
#include "window/restore_window.h"
#include "window/safekeeping_menu.h"

#include <QFrame>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

class TstRestoreWindow : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(!dropPendingModals()); }
    void restoreAChosenCopy();
    void aDamagedCopyIsNotRestored();
    void theChosenCopyIsNeverThinnedAway();
    void receiptLayoutsComeBackWithTheCopy_data();
    void receiptLayoutsComeBackWithTheCopy();
};

namespace {

QStringList row(QTableWidget &list, int r)
{
    QStringList cells;
    for (int c = 0; c < list.columnCount(); ++c)
        cells << list.item(r, c)->text();
    return cells;
}

// Two copies of the small landlord's file, the newer one gone bad, and a
// house deleted after them.
struct RestoreDesk : MainDesk {
    QStringList copies;
    int houses = 0;
    RestoreDesk()
    {
        houses = count(QStringLiteral("房屋资料"));
        for (int hour : {8, 9}) {
            AppClock::setFixed(SmallLandlord::now().addSecs(-3600 * (10 - hour)));
            copies << dm->backUp();
        }
        AppClock::setFixed(SmallLandlord::now());
        QVERIFY(damageFile(copies[1], Damage::MiddlePage));
        database.db().execute(QStringLiteral("DELETE FROM 房屋资料 WHERE 地址='A101'"));
        dm->reopenHouseLists();
    }
};

} // namespace

void TstRestoreWindow::restoreAChosenCopy()
{
    RestoreDesk desk;
    const int logsOfCopy = [&] {
        Connection copy(desk.copies[0], desk.database.db().key());
        return copy.query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toInt();
    }();
    QStringList listed;
    onNextModal([&](QDialog &dialog) {
        auto &window = static_cast<RestoreWindow &>(dialog);
        QCOMPARE(window.copyList->rowCount(), 2);
        listed = row(*window.copyList, 0) + row(*window.copyList, 1);
        // The damaged copy cannot be selected: the sound one is.
        QCOMPARE(window.copyList->selectedItems().first()->row(), 1);
        window.restoreButton->click();
    });
    MessageScript messages({MsgYes, MsgYes});
    emit desk.form->safekeeping->restoreRequested();

    QCOMPARE(listed.mid(0, 1), QStringList{QStringLiteral("2011-04-15 09:00:00")});
    QCOMPARE(listed[6], QStringLiteral("已损坏，不能恢复"));
    QCOMPARE(listed[7], QStringLiteral("2011-04-15 08:00:00"));
    QCOMPARE(listed[9], QString::number(desk.houses));
    QCOMPARE(listed[13], QStringLiteral("完好"));

    QCOMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("用2011-04-15 08:00:00的备份恢复数据吗"))
                 && !messages.texts[0].contains(QStringLiteral("收据格式")),
             qPrintable(messages.texts[0]));
    QVERIFY2(messages.texts[1].contains(QStringLiteral("请重新登录")), qPrintable(messages.texts[1]));
    // Its folder held no layouts; a copy without them leaves them alone.
    QVERIFY2(messages.texts[1].contains(QStringLiteral("这个备份里没有收据格式，收据格式没有改变。")), qPrintable(messages.texts[1]));
    // The test's own connection still has the replaced file open.
    desk.database.db().close();
    // The deleted house is back; the restore is the restored log's last row.
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), desk.houses);
    QCOMPARE(desk.logs(), logsOfCopy + 1);
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_type FROM LOGS ORDER BY rowid DESC LIMIT 1")), QStringLiteral("恢复"));
    // The file it replaced: copied first, and kept under another name.
    QCOMPARE(desk.dm->backups().size(), 3);
    Connection replaced(desk.database.path() + QStringLiteral(".恢复前-20110415-100000"), desk.database.db().key());
    QCOMPARE(replaced.query(QStringLiteral("SELECT count(*) FROM 房屋资料")).value(0, 0).toInt(), desk.houses - 1);
    // The session ends; the login comes again, and the lists are those of
    // the restored file.
    QVERIFY(!desk.form->Panel1->isVisible());
    QVERIFY(desk.form->Timer2->isActive());
    QCOMPARE(desk.state().LoginName, QString());
    desk.form->Timer2->stop();
    desk.state().LoginName = QStringLiteral("张三");
    desk.logIn(everyRight);
    QCOMPARE(desk.dm->houseRegister().recordCount(), desk.houses);
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("A101")));
}

void TstRestoreWindow::aDamagedCopyIsNotRestored()
{
    RestoreDesk desk;
    // The copy goes bad after the list read it.
    onNextModal([&](QDialog &dialog) {
        auto &window = static_cast<RestoreWindow &>(dialog);
        QVERIFY(damageFile(desk.copies[0], Damage::MiddlePage));
        window.restoreButton->click();
        QVERIFY(window.isVisible());
    });
    MessageScript messages;
    emit desk.form->safekeeping->restoreRequested();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("这份备份不能用来恢复")), qPrintable(messages.texts[0]));
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), desk.houses - 1);
    QCOMPARE(desk.dm->backups().size(), 2);
    QVERIFY(desk.form->Panel1->isVisibleTo(desk.form.get()));
}

// Ten copies of today: the copy of the file made before the restore would
// be the eleventh, and thinning out drops the oldest, the one chosen. It is
// read before, and never deleted.
void TstRestoreWindow::theChosenCopyIsNeverThinnedAway()
{
    MainDesk desk;
    QStringList copies;
    for (int minute = 0; minute < 10; ++minute) {
        AppClock::setFixed(SmallLandlord::now().addSecs(-3600 + 60 * minute));
        copies << desk.dm->backUp();
        if (minute == 0)
            desk.database.db().execute(QStringLiteral("DELETE FROM 房屋资料 WHERE 地址='A101'"));
    }
    AppClock::setFixed(SmallLandlord::now());
    const int housesThen = [&] {
        Connection oldest(copies[0], desk.database.db().key());
        return oldest.query(QStringLiteral("SELECT count(*) FROM 房屋资料")).value(0, 0).toInt();
    }();
    onNextModal([&](QDialog &dialog) {
        auto &window = static_cast<RestoreWindow &>(dialog);
        QCOMPARE(window.copyList->rowCount(), 10);
        window.copyList->selectRow(9);
        window.restoreButton->click();
    });
    MessageScript messages({MsgYes, MsgYes});
    emit desk.form->safekeeping->restoreRequested();
    QVERIFY2(messages.texts.last().contains(QStringLiteral("请重新登录")), qPrintable(messages.texts.join(u'|')));
    desk.database.db().close();
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), housesThen);
    QVERIFY(QFile::exists(copies[0]));
}

namespace {

// A layout of the page's width in mm: the landlord's own paper.
QByteArray layoutOfWidth(double width)
{
    report::ReportTemplate layout = report::ReportTemplate::builtIn();
    layout.pages[0].width = width;
    return report::writeTemplate(layout);
}

} // namespace

void TstRestoreWindow::receiptLayoutsComeBackWithTheCopy_data()
{
    QTest::addColumn<bool>("toChosenFolder");
    QTest::newRow("the copy of the day") << false;
    QTest::newRow("备份到… a USB stick") << true;
}

// The receipt layouts are copied with the file, by the program's own copy
// and by 备份到…, and 恢复… puts them back, keeping the ones it replaces.
void TstRestoreWindow::receiptLayoutsComeBackWithTheCopy()
{
    QFETCH(bool, toChosenFolder);
    MainDesk desk;
    const QDir beside(desk.database.folder());
    const QStringList names{QStringLiteral("收据.fr3"), QStringLiteral("押金.fr3")};
    const auto writeLayouts = [&](double width) {
        for (const QString &name : names) {
            QFile file(beside.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(layoutOfWidth(width));
        }
    };
    writeLayouts(241);
    QTemporaryDir usb;
    setFolderChooser([&](QWidget *, const QString &) { return usb.path(); });
    AppClock::setFixed(SmallLandlord::now().addSecs(-3600));
    if (toChosenFolder) {
        MessageScript told;
        desk.form->safekeeping->backUpToChosenFolder();
        QVERIFY2(told.texts.value(0).contains(QStringLiteral("并已检查无误")), qPrintable(told.texts.join(u'|')));
    } else {
        desk.dm->backUp();
    }
    AppClock::setFixed(SmallLandlord::now());
    // The landlord moves to narrower paper.
    writeLayouts(210);

    onNextModal([&](QDialog &dialog) {
        auto &window = static_cast<RestoreWindow &>(dialog);
        if (toChosenFolder)
            window.otherFolderButton->click();
        QCOMPARE(window.copyList->rowCount(), 1);
        window.restoreButton->click();
    });
    MessageScript messages({MsgYes, MsgYes});
    emit desk.form->safekeeping->restoreRequested();
    setFolderChooser({});
    QVERIFY2(messages.texts.value(0).contains(QStringLiteral("收据格式也换成这份备份里的，现在的格式改名保留。")),
             qPrintable(messages.texts.join(u'|')));
    QVERIFY2(messages.texts.value(1).contains(QStringLiteral("收据格式也已用备份中的恢复，原来的格式改名保留为“收据.fr3.恢复前-20110415-100000”、"
                                                                     "“押金.fr3.恢复前-20110415-100000”。")),
             qPrintable(messages.texts.join(u'|')));
    for (const QString &name : names) {
        QCOMPARE(fileBytes(beside.filePath(name)), layoutOfWidth(241));
        QCOMPARE(fileBytes(beside.filePath(name + QStringLiteral(".恢复前-20110415-100000"))), layoutOfWidth(210));
    }
    desk.database.db().close();
    const QString logged = desk.stored(QStringLiteral("SELECT Log_msg FROM LOGS ORDER BY rowid DESC LIMIT 1"));
    QVERIFY2(logged.contains(QStringLiteral(".dx”恢复（连同收据格式）；")), qPrintable(logged));
    // The copy made of the file before the restore holds the narrow ones.
    const QStringList before = QDir(desk.dm->backupFolder()).entryList({QStringLiteral("*.收据.fr3")}, QDir::Files);
    QVERIFY(!before.isEmpty());
    QCOMPARE(fileBytes(QDir(desk.dm->backupFolder()).filePath(before.last())), layoutOfWidth(210));
}

QTEST_MAIN(TstRestoreWindow)
#include "tst_restore_window.moc"
