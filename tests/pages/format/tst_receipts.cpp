/*
 * Qt Test cases for printing rent and deposit receipts from the main window: loading the shipped
 * templates at login, laying out bills per sheet, counting prints, previewing, editing layouts in
 * the designer, and checking the PDF text. Office builds the logged-out window over the small
 * landlord's file and copies both templates into its folder, so logIn must come after
 * construction. Prints go to one PDF file, which pdfText and checkShownWhole read back.
 * ReportEngine's printer hooks are process-wide, and cleanup fails any test whose onNextModal
 * handler was never used.
 */
#include "billing/bill_money.h"
#include "core/data_module.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/format/format_page.h"
#include "pages/format/receipt_reports.h"
#include "pages/registers/house_page.h"
#include "window/main_form.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/db/sql_text.h"
#include "platform/report/designer/design_document.h"
#include "platform/report/designer/design_scene.h"
#include "platform/report/designer/design_view.h"
#include "platform/report/designer/report_designer.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/template_xml.h"
#include "pages/format/batch_print_frame.h"
#include "core/rights.h"
#include "dialogs/message_box.h"
#include "dialogs/program_messages.h"
#include "main_desk.h"
#include "pdf_words.h"

#include <QtTest>

#include <QAction>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>

namespace {

// The main window on the small landlord's file with the shipped receipt
// templates beside it, logged in; its prints go to a PDF file.
struct Office : MainDesk {
    // paper is a reference into this member, so printer must stay declared first: members are
    // built in declaration order.
    PdfPrinter printer{database.folder() + QStringLiteral("/printed.pdf")};
    const QString &paper = printer.paper;

    // withTemplates false leaves the folder without either template, for the tests that write a
    // damaged file or none at all.
    explicit Office(int userRights = everyRight, bool withTemplates = true)
        : MainDesk(userRights, SmallLandlord::fill, false)
    {
        // Before the login, which loads the templates.
        if (withTemplates)
            for (const char *name : {"收据.fr3", "押金.fr3"})
                QFile::copy(QStringLiteral(ASSETS_DIR "/") + QString::fromUtf8(name),
                            database.folder() + u'/' + QString::fromUtf8(name));
    }

    // IFNULL turns a count never written into the text NULL, so a failed counter write reads
    // differently from one that was written. After one print this gives "1".
    QString printCount(qint64 key)
    {
        return database.value(QStringLiteral("SELECT IFNULL(Prn_Count, 'NULL') FROM 单据明细 WHERE IDS=")
                              + QString::number(key)).toString();
    }
};

// The text of a PDF as pdftotext reads it back, without blanks: spaced
// Chinese text comes back with or without its spaces.
QString pdfText(const QString &file)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // pdftotext writes to stdout because of "-". After 20 seconds, or on a nonzero exit, the error
    // text is returned instead, so a contains check fails and shows why.
    if (!reader.waitForFinished(20000) || reader.exitCode() != 0)
        return QStringLiteral("pdftotext failed: ") + QString::fromUtf8(reader.readAllStandardError());
    // simplified collapses every whitespace run to one space and remove then drops it. Expected
    // strings are stripped the same way, so "租 金 收 据" matches whether or not the PDF kept its
    // spaces.
    return QString::fromUtf8(reader.readAllStandardOutput()).simplified().remove(u' ');
}

// The piece is appended until the text is at least the asked length, then cut. The 19-character
// address piece asked for 60 is appended 4 times (76 characters), then cut to 60.
QString repeated(const QString &piece, int characters)
{
    QString text;
    while (text.size() < characters)
        text += piece;
    return text.left(characters);
}

// Both values are built once, at program start, and shared by the long-value tests and their
// expected texts.
const QString longAddress = repeated(QStringLiteral("广东省深圳市南山区科技园北区清华信息港"), 60);
const QString longRemark =
    repeated(QStringLiteral("押一付三，水电按月结清，逾期按日加收滞纳金，退房时押金无息退还。Deposit back on leaving. "), 300);

// Each text of the PDF's first page read back whole from its own box.
void checkShownWhole(const QString &pdf, const report::PreparedReport &prepared)
{
    const QList<PdfWord> words = pdfWords(pdf);
    QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
    // Page 0 of the PDF is checked against the first prepared page. Each fault is a line of the
    // failure message.
    const QStringList faults = textsNotShownWhole(words, 0, prepared.pages.at(0));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void keepPdf(const QString &file, const QString &name)
{
    // Kept only when SCREENSHOT_DIR is set. The old copy is removed first because QFile::copy does
    // not overwrite.
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        QFile::remove(QDir(dir).filePath(name));
        QFile::copy(file, QDir(dir).filePath(name));
    }
}

} // namespace

class TstReceipts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installProgramMessages(); }
    // Runs after every test function and data row, so a scripted dialog that never appeared fails
    // the test that scripted it.
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void shippedTemplatesLoad();
    void damagedTemplateIsNamed();
    void receiptsPerSheet_data();
    void receiptsPerSheet();
    void saveAndPrintPrintsTheNewBill();
    void countKeptIsWrittenWhenTheProgramEnds();
    void previewWindowShowsTheSameBills();
    void editingTheFormat_data();
    void editingTheFormat();
    void editingTheDepositFormatAsksForNoRight();
    void designerKeepsTheReceiptPrintable_data();
    void designerKeepsTheReceiptPrintable();
    void depositReceipt();
    void longValuesShowWhole();
    void depositWithLongValuesShowsWhole();
    void printWithoutReceiptBand_data();
    void printWithoutReceiptBand();
};

void TstReceipts::shippedTemplatesLoad()
{
    Office office;
    MessageScript messages;
    office.logIn();
    // An empty join means login showed no message at all.
    QCOMPARE(messages.texts.join(u'|'), QString());
    ReportEngine &receipts = *office.form->frxReport1;
    QCOMPARE(receipts.fileName(), QStringLiteral("收据.fr3"));
    QVERIFY(receipts.findPage(QStringLiteral("Page1")));
    QVERIFY(receipts.findBand(QStringLiteral("MasterData1")));
    QVERIFY(receipts.findBand(QStringLiteral("ReportSummary1")));
    // Three receipts to an A4 page.
    QCOMPARE(int(receipts.findPage(QStringLiteral("Page1"))->height
                 / receipts.findBand(QStringLiteral("MasterData1"))->height),
             3);
    QVERIFY(office.form->frxReport2->findPage(QStringLiteral("Page1")));
}

void TstReceipts::damagedTemplateIsNamed()
{
    // No templates are copied, so the broken receipt file is the only one in the folder.
    Office office(everyRight, false);
    QFile broken(office.database.folder() + QStringLiteral("/收据.fr3"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("<report version=\"1\"><page");
    broken.close();
    MessageScript messages;
    office.logIn();
    // Exactly one message: the damaged receipt file is reported, the absent deposit file is not.
    QCOMPARE(messages.texts.size(), 1); // the missing 押金.fr3 says nothing
    QVERIFY2(messages.texts.first().contains(QStringLiteral("收据.fr3")), qPrintable(messages.texts.first()));
    // The built-in layout stands in.
    QVERIFY(!office.form->frxReport1->findBand(QStringLiteral("MasterData1")));
}

void TstReceipts::receiptsPerSheet_data()
{
    QTest::addColumn<int>("bills");
    QTest::addColumn<int>("sheets");
    // In page units; 297 is the A4 height the three-receipt page reaches.
    QTest::addColumn<double>("firstSheetHeight");
    // Fewer than a sheet holds: one sheet as high as its receipts.
    QTest::newRow("one") << 1 << 1 << 108.0;
    // Three and their sum on one A4 sheet; a fourth starts another.
    QTest::newRow("three") << 3 << 1 << 297.0;
    QTest::newRow("four") << 4 << 2 << 297.0;
}

void TstReceipts::receiptsPerSheet()
{
    QFETCH(int, bills);
    QFETCH(int, sheets);
    QFETCH(double, firstSheetHeight);
    Office office;
    office.logIn();
    // A remark of two lines keeps to its receipt.
    office.database.db().execute(QStringLiteral(
        "UPDATE 单据明细 SET 备注='本月起房租按合同调整，水电按表计收，请于每月五日前交清，"
        "逾期按日加收滞纳金，谢谢合作配合，如有疑问请与房东联系' WHERE IDS=1"));
    // With bills 3 this builds " WHERE (IDS <= 3)", which selects the first three bills for
    // frxReport1's prepared report.
    SqlText firstBills(u" WHERE (IDS <= ");
    firstBills << bills << u")";
    office.form->BatPrnFrame->UpdateDJ(firstBills);
    const report::PreparedReport &prepared = office.form->frxReport1->prepared();
    QCOMPARE(int(prepared.pages.size()), sheets);
    if (bills == 3) {
        // exportPdf returns an empty string on success and an error text otherwise. Only the
        // three-bill row exports.
        QCOMPARE(office.form->frxReport1->exportPdf(office.paper), QString());
        keepPdf(office.paper, QStringLiteral("three-receipts.pdf"));
    }
    // Both sides are rounded so that fractional layout heights still compare equal.
    QCOMPARE(qRound(prepared.pages.front().size.height()), qRound(firstSheetHeight));
}

void TstReceipts::saveAndPrintPrintsTheNewBill()
{
    Office office;
    office.logIn();
    BillPage &page = *office.form->TabSheet1;
    QVERIFY(office.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("B202")));
    page.Panel5->BitBtn12->click();
    page.Panel5->Edit9->setText(QStringLiteral("0.5"));
    page.Panel5->Edit7->setText(QStringLiteral("1600"));
    page.Panel5->BitBtn10->click();

    // The new bill takes number 8, printed as "No. 000008".
    const qint64 bill = office.database.value(QStringLiteral("SELECT IDS FROM 单据明细 WHERE 单号=8")).toLongLong();
    // One save-and-print counts once.
    QCOMPARE(office.printCount(bill), QStringLiteral("1"));
    const QString text = pdfText(office.paper);
    for (const QString &expected : {QStringLiteral("租 金 收 据"), QStringLiteral("No. 000008"), QStringLiteral("B202"),
                                    QStringLiteral("2011-04-01 至 2011-05-01"), QStringLiteral("1600"),
                                    QStringLiteral("¥1600.00"), MoneyToDX(1600).simplified(), QStringLiteral("张三")})
        QVERIFY2(text.contains(QString(expected).remove(u' ')), qPrintable(expected + QStringLiteral(" not in: ") + text));
    keepPdf(office.paper, QStringLiteral("receipt.pdf"));

    // Printed again from the preview's own button: counted again.
    office.form->SetLVButton(4);
    office.form->TabSheet5->frxPreview1->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    QCOMPARE(office.printCount(bill), QStringLiteral("2"));

    // No printer, and the offer of a PDF declined: nothing counts.
    ReportEngine::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    ReportEngine::setNoPrinterFallback([] { return QString(); });
    office.form->TabSheet5->frxPreview1->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    QCOMPARE(office.printCount(bill), QStringLiteral("2"));

    // The offer taken: the receipt is saved, counted, and the user is told
    // where the file went.
    const QString pdf = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("tenvora-no-printer.pdf"));
    // The fallback now returns a path, so the print goes to that PDF and counts.
    ReportEngine::setNoPrinterFallback([pdf] { return pdf; });
    {
        MessageScript messages;
        office.form->TabSheet5->frxPreview1->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
        // The message joins its parts with \r and shows the path with native separators.
        QCOMPARE(messages.texts, QStringList{QStringLiteral("收据已保存为PDF文件：\r") + QDir::toNativeSeparators(pdf)});
    }
    // The fallback is process-wide and is cleared so later tests do not inherit it. The file's
    // removal also proves it was written.
    ReportEngine::setNoPrinterFallback({});
    QVERIFY(QFile::remove(pdf));
    QCOMPARE(office.printCount(bill), QStringLiteral("3"));
}

// Save and print while the file refuses the counter: the receipt is on
// paper, the count is kept (the user said "否" to trying again at once),
// and closing the program writes it.
void TstReceipts::countKeptIsWrittenWhenTheProgramEnds()
{
    Office office;
    office.logIn();
    // Any update of Prn_Count now aborts with this text, which becomes the first message shown.
    office.database.db().execute(QStringLiteral("CREATE TRIGGER 不计数 BEFORE UPDATE OF Prn_Count ON 单据明细 "
                                                "BEGIN SELECT RAISE(ABORT, '打印次数不能修改'); END"));
    BillPage &page = *office.form->TabSheet1;
    QVERIFY(office.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("B202")));
    page.Panel5->BitBtn12->click();
    page.Panel5->Edit7->setText(QStringLiteral("1600"));
    MessageScript messages({MsgYes, MsgNone});
    page.Panel5->BitBtn10->click();

    const qint64 bill = office.database.value(QStringLiteral("SELECT IDS FROM 单据明细 WHERE 单号=8")).toLongLong();
    // The receipt was still printed even though the count could not be written.
    QVERIFY(QFileInfo(office.paper).size() > 0);
    // NULL shows the count was kept in memory, not written.
    QCOMPARE(office.printCount(bill), QStringLiteral("NULL"));
    QCOMPARE(messages.texts.size(), 2);
    QCOMPARE(messages.texts[0], QStringLiteral("打印次数不能修改"));
    QVERIFY2(messages.texts[1].startsWith(QStringLiteral("单号 000008\r")), qPrintable(messages.texts[1]));

    // With the trigger gone, closing the form writes the kept count as 1 and shows no further
    // message.
    office.database.db().execute(QStringLiteral("DROP TRIGGER 不计数"));
    office.form->close();
    QCOMPARE(office.printCount(bill), QStringLiteral("1"));
    QCOMPARE(messages.texts.size(), 2);
}

void TstReceipts::previewWindowShowsTheSameBills()
{
    Office office;
    office.logIn();
    office.form->SetLVButton(4);
    FormatPage &format = *office.form->TabSheet5;
    const int pages = office.form->frxReport1->pageCount();
    // Stays at -1 if the dialog holds no ReportPreview, so the compare below fails.
    int shownPages = -1;
    onNextModal([&](QDialog &window) {
        if (auto *preview = window.findChild<ReportPreview *>())
            shownPages = preview->pageCount();
        window.reject();
    });
    format.BitBtn27->click();
    // The page count taken before the click must match what the preview dialog showed.
    QCOMPARE(shownPages, pages);
    // Afterwards the page's own preview is in use again.
    QCOMPARE(office.form->frxReport1->preview(), format.frxPreview1);
    QCOMPARE(format.frxPreview1->pageCount(), pages);
}

void TstReceipts::editingTheFormat_data()
{
    QTest::addColumn<int>("userRights");
    QTest::addColumn<bool>("designerOpens");
    // The row removes only ManageMasterData from every right, so the designer must refuse to open.
    QTest::newRow("without bit 16") << (everyRight & ~rights::ManageMasterData) << false;
    QTest::newRow("with bit 16") << everyRight << true;
}

void TstReceipts::editingTheFormat()
{
    QFETCH(int, userRights);
    QFETCH(bool, designerOpens);
    Office office(userRights);
    office.logIn();
    office.form->SetLVButton(4);
    const report::PreparedReport &prepared = office.form->frxReport1->prepared();
    // One bill on a sheet that holds three: the sheet is as high as its receipt.
    QCOMPARE(qRound(prepared.pages.front().size.height()), 108);
    MessageScript messages;
    QString opened;
    if (designerOpens)
        onNextModal([&](QDialog &window) {
            auto &designer = static_cast<ReportDesigner &>(window);
            opened = designer.windowTitle();
            // The landlord's telephone under the total, which grows and
            // moves; the receipt grows so that only one fits a sheet.
            designer.scene().selectNames({QStringLiteral("Memo52")});
            designer.findChild<QDoubleSpinBox *>(QStringLiteral("objectFontSize"))->setValue(14);
            QTest::keyClick(&designer.view(), Qt::Key_Left, Qt::ShiftModifier);
            designer.findChild<QAction *>(QStringLiteral("addTextAction"))->trigger();
            auto *editor = designer.view().findChild<QPlainTextEdit *>(QStringLiteral("inPlaceEditor"));
            editor->selectAll();
            editor->insertPlainText(QStringLiteral("房东电话：13800138000"));
            // Return ends in-place editing, so the typed text reaches the new object before the
            // selection is cleared.
            QTest::keyClick(editor, Qt::Key_Return);
            designer.scene().clearSelection();
            designer.scene().setCurrentBand(QStringLiteral("MasterData1"));
            // A band 200 high leaves room for only int(297 / 200) = 1 receipt per sheet.
            designer.findChild<QDoubleSpinBox *>(QStringLiteral("bandHeight"))->setValue(200);
            QVERIFY(designer.save());
            window.reject();
        });
    office.form->TabSheet5->BitBtn13->click();
    // Without the right, the click only shows this refusal and opens no dialog.
    QCOMPARE(messages.texts, designerOpens ? QStringList() : QStringList{QStringLiteral("您没有修改权限！")});
    QCOMPARE(opened, designerOpens ? QStringLiteral("格式设计 - 收据.fr3") : QString());
    if (!designerOpens)
        return;

    // Back on the page the preview shows the new layout at once, by the
    // rule of receipts per sheet: now one fills a sheet.
    QCOMPARE(qRound(prepared.pages.front().size.height()), 297);
    const report::ReportObject *total = office.form->frxReport1->findObject(QStringLiteral("Memo52"));
    QCOMPARE(total->fontSize, 14.0);
    QCOMPARE(total->geometry.x(), 139.9);
    QVERIFY(office.form->frxReport1->print());
    // Checked on the printed PDF, which proves the text object added in the designer reaches
    // paper.
    QVERIFY2(pdfText(office.paper).contains(QStringLiteral("房东电话：13800138000")), qPrintable(pdfText(office.paper)));
    // And so it stays after the next start.
    ReceiptReports reloaded(*office.dm);
    reloaded.loadTemplates();
    QCOMPARE(reloaded.frxReport1->findObject(QStringLiteral("Memo52"))->fontSize, 14.0);
}

void TstReceipts::editingTheDepositFormatAsksForNoRight()
{
    // Only the login right is given, yet the deposit designer still opens.
    Office office(rights::Login);
    office.logIn();
    QString opened;
    onNextModal([&](QDialog &window) { opened = window.windowTitle(); });
    office.form->TabSheet3->BitBtn26Click();
    QCOMPARE(opened, QStringLiteral("格式设计 - 押金.fr3"));
}

void TstReceipts::designerKeepsTheReceiptPrintable_data()
{
    QTest::addColumn<bool>("deposit");
    QTest::newRow("receipt") << false;
    QTest::newRow("deposit receipt") << true;
}

// A receipt whose bill band is deleted is not saved unawares, and either
// designer puts back the shipped layout, as a step, whatever was saved.
void TstReceipts::designerKeepsTheReceiptPrintable()
{
    QFETCH(bool, deposit);
    Office office;
    office.logIn();
    const QString file = QString::fromUtf8(deposit ? ReceiptReports::depositFile : ReceiptReports::receiptFile);
    QFile asset(QStringLiteral(ASSETS_DIR "/") + file);
    QVERIFY(asset.open(QIODevice::ReadOnly));
    QString problem;
    // The asset is read and rewritten through writeTemplate, so it compares with the designer's
    // output in the same serialization.
    const QByteArray shipped = report::writeTemplate(*report::readTemplate(asset.readAll(), &problem));
    QStringList asked;
    QByteArray restored;
    onNextModal([&](QDialog &window) {
        auto &designer = static_cast<ReportDesigner &>(window);
        // The change is named 删除, making it one undoable step that removes every MasterData band
        // from every page.
        designer.document().change(QStringLiteral("删除"), [](report::ReportTemplate &layout) {
            for (report::ReportPage &page : layout.pages)
                std::erase_if(page.bands, [](const report::Band &band) { return band.kind == report::Band::Kind::MasterData; });
        });
        {
            // The receipt designer asks before saving a layout without a bill band, and the
            // scripted 否 makes save return false. The deposit designer saves without asking, so
            // save returns deposit.
            MessageScript messages({MsgNo}); // 不保存
            QCOMPARE(designer.save(), deposit);
            asked = messages.texts;
        }
        // Restoring the default must give back the shipped layout byte for byte, whatever was just
        // saved.
        designer.findChild<QAction *>(QStringLiteral("restoreDefaultAction"))->trigger();
        restored = report::writeTemplate(designer.document().layout());
        // The answer 否 is for any prompt shown while the designer closes.
        MessageScript closing({MsgNo});
        window.reject();
    });
    if (deposit)
        office.form->TabSheet3->BitBtn26Click();
    else
        office.form->TabSheet5->BitBtn13->click();
    QCOMPARE(restored, shipped);
    if (deposit) {
        QCOMPARE(asked, QStringList());
        return;
    }
    QCOMPARE(asked, QStringList{QStringLiteral("这个格式没有连到 DB1 的数据区，\n印出的收据上将没有任何单据。\n"
                                               "仍然保存吗？（可用“恢复默认格式”找回）")});
    // The refused save left the loaded receipt layout with its bill band.
    QVERIFY(office.form->frxReport1->findBand(QStringLiteral("MasterData1")));
}

void TstReceipts::depositReceipt()
{
    Office office;
    office.logIn();
    QVERIFY(office.dm->houseRegister().locate(QStringLiteral("地址"), QStringLiteral("B202")));
    onNextModal([&](QDialog &window) {
        // Either removing the file or finding it absent will do, so the text read later can only
        // come from this print.
        QVERIFY(QFile::remove(office.paper) || !QFile::exists(office.paper));
        QVERIFY(office.form->frxReport2->print());
        window.reject();
    });
    office.form->TabSheet3->BitBtn25Click();
    const QString text = pdfText(office.paper);
    for (const QString &expected : {QStringLiteral("押 金 收 据"), QStringLiteral("B202"), QStringLiteral("赵六,钱七"),
                                    QStringLiteral("¥1500.00"), MoneyToDX(1500).simplified(),
                                    QStringLiteral("2011-01-01 至 2012-01-01")})
        QVERIFY2(text.contains(QString(expected).remove(u' ')), qPrintable(expected + QStringLiteral(" not in: ") + text));
    keepPdf(office.paper, QStringLiteral("deposit.pdf"));
}

// The shipped receipt with values as long as a landlord may type or a
// meter may read: every text on paper whole, inside its own box.
void TstReceipts::longValuesShowWhole()
{
    Office office;
    office.logIn();
    // Electricity readings of twelve digits, a unit price with four decimals and totals near 10^11
    // test the widest values in every box.
    office.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 住址='%1', 租户姓名='欧阳娜娜、司马相如、诸葛孔明、上官婉儿',"
                                                " 备注='%2', 电费本月读数=123456789012.5, 电费上月读数=123456789000,"
                                                " 电费单价=1234.5678, 合计金额=99999999999.99, 房租=99999999999.99,"
                                                " 收款人='张三丰李四光王五六' WHERE IDS=1")
                                     .arg(longAddress, longRemark));
    office.form->BatPrnFrame->UpdateDJ(SqlText(u" WHERE (IDS=1)"));
    const report::PreparedReport &prepared = office.form->frxReport1->prepared();
    // Even with these values the one bill stays on one page.
    QCOMPARE(prepared.pages.size(), size_t(1));
    QCOMPARE(office.form->frxReport1->exportPdf(office.paper), QString());
    keepPdf(office.paper, QStringLiteral("receipt-long.pdf"));
    checkShownWhole(office.paper, prepared);
    const QString text = pdfText(office.paper);
    for (const QString &expected : {longAddress, longRemark, QStringLiteral("123456789012.5"), QStringLiteral("¥99999999999.99")})
        QVERIFY2(text.contains(QString(expected).remove(u' ')), qPrintable(expected));
}

void TstReceipts::depositWithLongValuesShowsWhole()
{
    Office office;
    // Changed before login, so the house register loads the long address.
    office.database.db().execute(
        QStringLiteral("UPDATE 房屋资料 SET 地址='%1', 备注='%2' WHERE 地址='B202'").arg(longAddress, longRemark));
    office.logIn();
    QVERIFY(office.dm->houseRegister().locate(QStringLiteral("地址"), longAddress));
    ReportEngine &deposit = *office.form->frxReport2;
    deposit.prepare();
    QCOMPARE(deposit.exportPdf(office.paper), QString());
    keepPdf(office.paper, QStringLiteral("deposit-long.pdf"));
    checkShownWhole(office.paper, deposit.prepared());
}

void TstReceipts::printWithoutReceiptBand_data()
{
    // The special value "shipped" selects the copied templates instead of a written file.
    QTest::addColumn<QByteArray>("receiptFile"); // empty: none
    QTest::addColumn<bool>("printed");
    QTest::newRow("no template file: the built-in layout") << QByteArray() << false;
    QTest::newRow("damaged template: the built-in layout") << QByteArray("<report version=\"1\"><page") << false;
    QTest::newRow("bills shown by a title band only")
        << QByteArray("<report><page name=\"Page1\" width=\"210\" height=\"297\">"
                      "<band kind=\"ReportTitle\" name=\"ReportTitle1\" height=\"20\">"
                      "<text name=\"Memo1\" rect=\"0 0 190 10\">[DB1.\"住址\"]</text></band></page></report>")
        << false;
    QTest::newRow("shipped template") << QByteArray("shipped") << true;
}

// Six unprinted bills ticked and printed from the preview's own button: a
// layout that shows none of them says so, puts nothing on paper and
// counts nothing.
void TstReceipts::printWithoutReceiptBand()
{
    QFETCH(QByteArray, receiptFile);
    QFETCH(bool, printed);
    // Only the shipped row copies templates. An empty value writes nothing, so the built-in layout
    // loads.
    const bool shipped = receiptFile == "shipped";
    Office office(everyRight, shipped);
    if (!shipped && !receiptFile.isEmpty()) {
        QFile file(office.database.folder() + QStringLiteral("/收据.fr3"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(receiptFile);
    }
    {
        // Absorbs the message about a damaged file shown at login, so it is not taken as the print
        // warning.
        MessageScript loading; // a damaged file is named as the program starts
        office.logIn();
    }
    office.form->SetLVButton(4);
    office.form->BatPrnFrame->N1Click();
    // N1Click ticks the six unprinted bills, listed in this order.
    QCOMPARE(office.form->BatPrnFrame->SelectedIDs(), QStringLiteral("1,2,6,3,7,4"));
    // The counts of all bills, with NULL read as 0, are joined so that any change shows up in the
    // compare.
    const QString before = office.database.value(QStringLiteral("SELECT group_concat(IFNULL(Prn_Count, 0)) FROM 单据明细")).toString();
    // Removed so that the file's existence afterwards means this print wrote it.
    QFile::remove(office.paper);

    MessageScript messages;
    office.form->TabSheet5->frxPreview1->findChild<QAction *>(QStringLiteral("printAction"))->trigger();
    const QString warned = messages.texts.value(0);

    QCOMPARE(QFile::exists(office.paper), printed);
    const QString after = office.database.value(QStringLiteral("SELECT group_concat(IFNULL(Prn_Count, 0)) FROM 单据明细")).toString();
    if (printed) {
        QCOMPARE(warned, QString());
        // All six ticked bills count one print each, so none had been printed before.
        QCOMPARE(office.database.value(QStringLiteral("SELECT count(*) FROM 单据明细 WHERE Prn_Count=1")).toInt(), 6);
        return;
    }
    // The counts are unchanged and the warning names the receipt layout, the missing bill band and
    // DB1.
    QCOMPARE(after, before);
    QVERIFY2(warned.startsWith(QStringLiteral("收据格式")), qPrintable(warned));
    QVERIFY2(warned.contains(QStringLiteral("没有显示单据的数据区，打印不出任何单据。")), qPrintable(warned));
    QVERIFY2(warned.contains(QStringLiteral("数据区应连到 DB1")), qPrintable(warned));
}

// QTEST_MAIN creates the application and runs the private slots in the order they are declared.
// The moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TstReceipts)
#include "tst_receipts.moc"
