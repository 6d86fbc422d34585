/*
 * Clicks the print and export buttons of the house and tenant lists. It checks the printed page
 * text, the LOGS row each action writes, and that the exported file is written and opened.
 * PreviewToPdf sends the preview into a PDF and ExportSeams sends the export to a given path while
 * they live. Page 1 selects the house list and any other value the tenant list.
 */
#include "pages/registers/house_page.h"
#include "pages/registers/tenant_page.h"
#include "main_desk.h"
#include "list_seams.h"

#include <QtTest>

#include <QPushButton>

namespace {

struct ListButtons {
    const char *title;
    QPushButton *print;
    QPushButton *exportList;
    const char *firstRow; // a text of the list's first row
};

// Page 1 gives the house page's buttons. Every other value gives the tenant page's.
ListButtons buttonsOf(MainDesk &desk, int page)
{
    if (page == 1)
        return {"房屋资料", desk.form->TabSheet3->BitBtn24, desk.form->TabSheet3->BitBtn23, "A101"};
    return {"租户资料", desk.form->TabSheet2->B_BitBtn1, desk.form->TabSheet2->B_BitBtn3, "王五"};
}

} // namespace

// The house and tenant lists on paper and in a spreadsheet.
class TstListButtons : public QObject {
    Q_OBJECT
private slots:
    void listOut_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("houses") << 1;
        QTest::newRow("tenants") << 2;
    }
    void listOut()
    {
        QFETCH(int, page);
        MainDesk desk;
        // The list page is switched first, before its buttons are clicked.
        desk.form->SetLVButton(page);
        const ListButtons list = buttonsOf(desk, page);
        const QString title = QString::fromUtf8(list.title);
        QTemporaryDir folder;

        PreviewToPdf preview(folder.filePath(QStringLiteral("list.pdf")));
        list.print->click();
        QCOMPARE(preview.previews, 1);
        QVERIFY2(hasPdfToText(), "pdftotext (poppler-utils) reads the printed page back");
        // Only the first page is read. Each expected line must appear somewhere in its text.
        const QString text = pageText(preview.paper, 0);
        for (const QString &expected : {title, QStringLiteral("报表日期:2011-04-15 10:00:00"),
                                        QStringLiteral("打印时间：2011年04月15日 10:00"),
                                        QStringLiteral("第1页 共1页"), QString::fromUtf8(list.firstRow)})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in: ") + text));
        // The LOGS table holds the print's row: table, message and type joined by '|'.
        QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table || '|' || Log_msg || '|' || Log_type FROM LOGS")),
                 title + QStringLiteral("|打印时间：2011年04月15日 10:00|预览/打印"));

        const QString path = folder.filePath(title + QStringLiteral(".xls"));
        ExportSeams seams(path);
        list.exportList->click();
        QVERIFY(QFile::exists(path));
        QCOMPARE(seams.opened, QStringList{path});
        // The export message counts the records of the table named by the title, taken from
        // desk.count.
        QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table || '|' || Log_msg || '|' || Log_type FROM LOGS "
                                            "ORDER BY rowid DESC LIMIT 1")),
                 title + QStringLiteral("|导出 ") + QString::number(desk.count(title)) + QStringLiteral(" 条记录：") + title
                     + QStringLiteral(".xls|导出xls"));
    }
};

QTEST_MAIN(TstListButtons)
#include "tst_list_buttons.moc"
