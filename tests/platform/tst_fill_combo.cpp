#include "core/data_module.h"
#include "platform/controls/fill_combo.h"
#include "test_database.h"

#include <QComboBox>
#include <QtTest>

// Filling a choice list from a register must neither move the register
// nor change the page key that follows it, nor count as a new value.
class TestFillCombo : public QObject {
    Q_OBJECT
private slots:
    void leavesPositionAndKeys()
    {
        TestDatabase d;
        SmallLandlord::fill(d);
        AppState state;
        TDM1 dm(d.path());
        dm.setState(&state);
        Dataset &houses = dm.houseRegister();
        houses.open();
        houses.moveTo(2);
        const qint64 houseKey = state.HouseKey;
        int scrolls = 0;
        auto handler = houses.afterScroll();
        houses.setAfterScroll([&](Dataset &s) { ++scrolls; handler(s); });

        QComboBox pickOnly;
        pickOnly.addItems({"old"});
        pickOnly.setCurrentIndex(0);
        QComboBox typed;
        typed.setEditable(true);
        typed.setEditText(QStringLiteral("A101"));
        int changes = 0;
        connect(&typed, &QComboBox::editTextChanged, [&] { ++changes; });

        FillCombo(QStringLiteral("地址"), houses, &pickOnly);
        FillCombo(QStringLiteral("地址"), houses, &typed);
        for (QComboBox *combo : {&pickOnly, &typed}) {
            QCOMPARE(combo->count(), 3);
            QCOMPARE(combo->itemText(1), QStringLiteral("B202"));
        }
        QCOMPARE(pickOnly.currentIndex(), -1);
        QCOMPARE(typed.currentText(), QStringLiteral("A101"));
        QCOMPARE(changes, 0);
        QCOMPARE(houses.recNo(), 2);
        QCOMPARE(state.HouseKey, houseKey);
        QCOMPARE(scrolls, 0);

        // An empty list, or one that is not open, leaves the items.
        d.db().execute(QStringLiteral("DELETE FROM 租户资料"));
        dm.tenantRegister().open();
        FillCombo(QStringLiteral("租户名称"), dm.tenantRegister(), &pickOnly);
        FillCombo(QStringLiteral("收款人"), dm.payeeRegister(), &pickOnly);
        QCOMPARE(pickOnly.count(), 3);
    }
};

QTEST_MAIN(TestFillCombo)
#include "tst_fill_combo.moc"
