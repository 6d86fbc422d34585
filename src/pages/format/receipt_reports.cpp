/*
 * Creates the two receipt reports and binds each to its data link on the data module before any
 * template is loaded. Both get the same no-printer question, the same PDF notice and the same
 * capital-amount function. loadTemplates then reads each report's layout file and shows any
 * problem it reports.
 */
#include "pages/format/receipt_reports.h"

#include "billing/bill_money.h"
#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "platform/report/report_engine.h"

ReceiptReports::ReceiptReports(TDM1 &dataModule, QObject *parent) : QObject(parent)
{
    frxReport1 = new ReportEngine(this);
    frxReport1->setObjectName(QStringLiteral("frxReport1"));
    frxReport1->setDataLink(QString::fromLatin1(receiptLink), &dataModule.receipts());
    frxReport2 = new ReportEngine(this);
    frxReport2->setObjectName(QStringLiteral("frxReport2"));
    frxReport2->setDataLink(QString::fromLatin1(depositLink), &dataModule.houseRegister());
    // The same three handlers go on both reports, so the two receipts behave alike when no printer
    // is found.
    for (ReportEngine *report : {frxReport1, frxReport2}) {
        report->setNoPrinterQuestion([] {
            // Answering yes lets the report save the receipt as a PDF instead.
            return MsgConfirm(QStringLiteral("没有找到可以使用的打印机。\r要把收据保存为PDF文件吗？")) == MsgYes;
        });
        report->setPdfSavedNotice([](const QString &path) {
            MsgInfo(QStringLiteral("收据已保存为PDF文件：\r") + path);
        });
        report->registerFunction(QStringLiteral("大写"), [](const QVariant &amount) {
            // When MoneyToDX throws a MoneyError, its message is printed where the amount would
            // stand, and the report is not stopped.
            try {
                return MoneyToDX(amount.toDouble());
            } catch (const MoneyError &error) {
                return error.message();
            }
        });
    }
}

void ReceiptReports::loadTemplates()
{
    const struct {
        ReportEngine *report;
        const char *file;
    } templates[] = {{frxReport1, receiptFile}, {frxReport2, depositFile}};
    for (const auto &t : templates)
        if (const QString problem = t.report->loadFromFile(QString::fromUtf8(t.file)); !problem.isEmpty())
            MsgInfo(problem);
}
