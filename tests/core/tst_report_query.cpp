#include "core/data_module.h"
#include "core/filter_text.h"
#include "platform/db/db_error.h"
#include "test_database.h"

#include <QtTest>

namespace {

// The small landlord's bills 1-7 (A101 January to April, B202 January to
// March, each dated the 1st and issued that day at 09:30), and some whose
// texts a careless statement would break.
void fill(TestDatabase &d)
{
    SmallLandlord::fill(d);
    using provision::Bill;
    Bill odd = SmallLandlord::bill(8, QStringLiteral("C303"), QDate(2011, 2, 15));
    odd.issued = QDateTime(QDate(2011, 2, 20), QTime(12, 0));
    odd.issuer = QStringLiteral("李四");
    odd.payee = QStringLiteral(" ");
    odd.remark = QStringLiteral("50% 押金 O'Brien");
    d.add().add(odd);
    Bill quoted = SmallLandlord::bill(9, QStringLiteral("D'404"), QDate(2011, 3, 10));
    quoted.payee = QStringLiteral("O'Neil");
    quoted.remark = QStringLiteral("%1 期");
    d.add().add(quoted);
    Bill zero = SmallLandlord::bill(0, QStringLiteral("E505"), QDate(2011, 3, 20));
    zero.remark = QStringLiteral("A_B");
    d.add().add(zero);
    // The last days a date can name.
    d.add().add(SmallLandlord::bill(10, QStringLiteral("F606"), QDate(9999, 12, 1)));
    // Dated and issued at the very midnight of 1 March, in the long form
    // (the program writes a midnight short, the old one did not).
    d.add().add(SmallLandlord::bill(11, QStringLiteral("G707"), QDate(2011, 3, 1)));
    d.db().execute(QStringLiteral(
        "UPDATE 单据明细 SET 租金日期 = '2011-03-01 00:00:00', 添加日期 = '2011-03-01 00:00:00' WHERE 单号 = 11"));
}

} // namespace

class TestReportQuery : public QObject {
    Q_OBJECT
private slots:
    void conditions_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("byIssueDate");
        QTest::addColumn<QStringList>("typed"); // number, issuer, payee, address, remark
        QTest::addColumn<QList<qint64>>("numbers");
        const QDate feb1(2011, 2, 1), mar1(2011, 3, 1), apr30(2011, 4, 30), jan1(2011, 1, 1);
        const QStringList none{"", "", "", "", ""};
        const auto typed = [](int at, const QString &text) {
            QStringList t{"", "", "", "", ""};
            t[at] = text;
            return t;
        };
        // The end day counts from its midnight: a bill dated that day is
        // in, in either stored form ("2011-03-01", "2011-03-01 00:00:00"),
        // one issued at 09:30 that day is not, nor one of the next
        // midnight.
        const QDate feb28(2011, 2, 28);
        QTest::newRow("rental dates") << feb1 << mar1 << false << none << QList<qint64>{2, 3, 6, 7, 8, 11};
        QTest::newRow("issue dates") << feb1 << mar1 << true << none << QList<qint64>{2, 6, 8, 11};
        QTest::newRow("rental dates to the day before") << feb1 << feb28 << false << none << QList<qint64>{2, 6, 8};
        QTest::newRow("issue dates to the day before") << feb1 << feb28 << true << none << QList<qint64>{2, 6, 8};
        QTest::newRow("one day") << mar1 << mar1 << false << none << QList<qint64>{3, 7, 11};
        QTest::newRow("one day, issued") << mar1 << mar1 << true << none << QList<qint64>{11};
        QTest::newRow("end before start") << mar1 << feb1 << false << none << QList<qint64>{};
        // The widest range the date pickers offer.
        const QDate firstPickable(100, 1, 1), last(9999, 12, 31);
        QTest::newRow("from the first day a picker offers") << firstPickable << QDate(2011, 1, 31) << false << none
                                                            << QList<qint64>{1, 5};
        QTest::newRow("rental dates to the last day") << QDate(9999, 1, 1) << last << false << none << QList<qint64>{10};
        QTest::newRow("issue dates to the last day") << QDate(9999, 1, 1) << last << true << none << QList<qint64>{10};
        QTest::newRow("number") << jan1 << apr30 << false << typed(0, "3") << QList<qint64>{3};
        QTest::newRow("number with zeros") << jan1 << apr30 << false << typed(0, "000006") << QList<qint64>{6};
        QTest::newRow("x1 is number 0") << jan1 << apr30 << false << typed(0, "x1") << QList<qint64>{0};
        QTest::newRow("issuer") << jan1 << apr30 << false << typed(1, "李四") << QList<qint64>{8};
        QTest::newRow("payee, any case") << jan1 << apr30 << false << typed(2, "o'neil") << QList<qint64>{9};
        QTest::newRow("payee a single blank") << jan1 << apr30 << false << typed(2, " ") << QList<qint64>{8};
        QTest::newRow("address contains") << jan1 << apr30 << false << typed(3, "202") << QList<qint64>{5, 6, 7};
        QTest::newRow("address with a quote") << jan1 << apr30 << false << typed(3, "D'4") << QList<qint64>{9};
        QTest::newRow("remark with a quote") << jan1 << apr30 << false << typed(4, "'Bri") << QList<qint64>{8};
        QTest::newRow("remark %1 stays %1") << jan1 << apr30 << false << typed(4, "%1") << QList<qint64>{9};
        QTest::newRow("a typed % is a percent sign") << jan1 << apr30 << false << typed(4, "%") << QList<qint64>{8, 9};
        QTest::newRow("a typed _ is an underscore") << jan1 << apr30 << false << typed(4, "_") << QList<qint64>{0};
        QTest::newRow("conditions together")
            << jan1 << apr30 << false << QStringList{"", "张三", "张三", "A1", ""} << QList<qint64>{1, 2, 3, 4};
    }
    void conditions()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, byIssueDate);
        QFETCH(QStringList, typed);
        QFETCH(QList<qint64>, numbers);
        TestDatabase database;
        fill(database);
        TDM1 dm(database.path());
        ReportConditions c{start, end, byIssueDate, typed[0], typed[1], typed[2], typed[3], typed[4]};
        dm.openReport(c);
        Dataset &bills = dm.reportList();
        QList<qint64> found;
        for (int row = 0; row < bills.recordCount(); ++row)
            found << bills.fieldAt(row, bills.fieldIndex(QStringLiteral("单号"))).asInteger();
        QCOMPARE(found, numbers);
    }

    // A condition longer than a filter box takes is refused in words that
    // name it, before the engine would refuse its pattern in English.
    void tooLongConditionIsNamed_data()
    {
        QTest::addColumn<int>("at"); // number, issuer, payee, address, remark
        QTest::addColumn<QString>("caption");
        QTest::newRow("number") << 0 << "单号";
        QTest::newRow("issuer") << 1 << "开票人";
        QTest::newRow("payee") << 2 << "收款人";
        QTest::newRow("address") << 3 << "地址";
        QTest::newRow("remark") << 4 << "备注";
    }
    void tooLongConditionIsNamed()
    {
        QFETCH(int, at);
        QFETCH(QString, caption);
        TestDatabase database;
        fill(database);
        TDM1 dm(database.path());
        QStringList typed{"", "", "", "", ""};
        typed[at] = QString(filterText::longest, QLatin1Char('x'));
        ReportConditions c{QDate(2011, 1, 1), QDate(2011, 12, 31), false, typed[0], typed[1], typed[2], typed[3], typed[4]};
        dm.openReport(c); // the longest a box takes is queried
        typed[at] = QString(100000, QLatin1Char('x'));
        c = {QDate(2011, 1, 1), QDate(2011, 12, 31), false, typed[0], typed[1], typed[2], typed[3], typed[4]};
        try {
            dm.openReport(c);
            QFAIL("a condition of 100,000 characters was queried");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("“%1”的条件太长（100000个字，最多1000个字），请缩短后再查询。").arg(caption));
        }
        QVERIFY(!dm.reportList().isOpen());
    }

    // The consumptions are worked out by the query; every column the
    // window shows is there.
    void computedFields()
    {
        TestDatabase database;
        SmallLandlord::fill(database);
        provision::Bill b = SmallLandlord::bill(20, QStringLiteral("C303"), QDate(2011, 4, 1));
        b.water = {100, 112.5, 0, 0, 0, 0};
        database.add().add(b);
        TDM1 dm(database.path());
        dm.openReport({QDate(2011, 4, 1), QDate(2011, 4, 1), false, "20", {}, {}, {}, {}});
        Dataset &bills = dm.reportList();
        QCOMPARE(bills.recordCount(), 1);
        QCOMPARE(bills.field(QStringLiteral("水费实用")).asFloat(), 12.5);
        for (const char *field : {"电费实用", "燃气实用", "燃气本月读数", "添加日期", "至租金日期"})
            QVERIFY2(bills.fieldIndex(QString::fromUtf8(field)) >= 0, field);
    }

    // A file that cannot be read says why and leaves the list closed.
    void unreadableFileThrows()
    {
        QTemporaryDir empty;
        TDM1 dm(empty.filePath(QStringLiteral("Data.dx")));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.openReport({QDate(2011, 1, 1), QDate(2011, 1, 2), false, {}, {}, {}, {}, {}}));
        QVERIFY(!dm.reportList().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestReportQuery)
#include "tst_report_query.moc"
