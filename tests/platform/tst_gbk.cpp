/*
 * Checks the GBK helpers. byteLength always agrees with the size of encode's output. leftBytes
 * cuts text to a byte limit without splitting a double-byte character or a surrogate pair. Every
 * Basic Multilingual Plane character encodes and decodes consistently on two passes, and
 * appendEncoded reports how many bytes it added. A character outside the code page counts as the
 * one byte "?".
 */
#include "platform/text/gbk.h"

#include <QtTest>

class TestGbk : public QObject {
    Q_OBJECT
private slots:
    void byteLength_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::newRow("ascii") << QStringLiteral("INSERT INTO") << 11;
        QTest::newRow("chinese") << QStringLiteral("房屋资料") << 8;
        // A101 takes four bytes and 室 takes two, giving six.
        QTest::newRow("mixed") << QStringLiteral("A101室") << 6;
        QTest::newRow("full-width punctuation") << QStringLiteral("￥，") << 4;
        // The emoji is a surrogate pair but becomes a single "?", so a?b is three bytes.
        QTest::newRow("outside the code page counts as '?'") << QStringLiteral("a😀b") << 3;
        QTest::newRow("BMP character outside the code page") << QStringLiteral("a\u0E01b") << 3;
        // The lone surrogate counts as one byte and x as one.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << 2;
    }
    void byteLength()
    {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QCOMPARE(gbk::byteLength(text), bytes);
        QCOMPARE(gbk::encode(text).size(), bytes);
    }

    void leftBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        // 125 double-byte characters make exactly 250 bytes.
        const QString hundredTwentyFive = QString(125, QChar(0x4E2D)); // 中
        QTest::newRow("fits whole") << QStringLiteral("abc") << 250 << QStringLiteral("abc");
        QTest::newRow("exactly 250 bytes") << hundredTwentyFive + QStringLiteral("x") << 250 << hundredTwentyFive;
        // 1 + 125×2 = 251 bytes. The last 中 would end past 250, so the result is 1 + 124×2 = 249
        // bytes.
        QTest::newRow("double-byte character across the limit is left out")
            << QStringLiteral("a") + hundredTwentyFive << 250 << QStringLiteral("a") + QString(124, QChar(0x4E2D));
        // 1 + 248 + 1 = 250 bytes, so "b" fits and "c" would make 251.
        QTest::newRow("ascii tail fills up")
            << QStringLiteral("a") + QString(124, QChar(0x4E2D)) + QStringLiteral("bc") << 250
            << QStringLiteral("a") + QString(124, QChar(0x4E2D)) + QStringLiteral("b");
        QTest::newRow("surrogate pair is never split") << QStringLiteral("ab😀") << 2 << QStringLiteral("ab");
    }
    void leftBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        const QString cut = gbk::leftBytes(text, limit);
        QCOMPARE(cut, expected);
        QVERIFY(gbk::byteLength(cut) <= limit);
    }

    // Encoding keeps what it learnt of each character: every character of
    // the Basic Multilingual Plane must still come out as the code page has
    // it, also when asked a second time.
    void everyBmpCharacterEncodesAsTheCodePageHasIt()
    {
        for (int round = 0; round < 2; ++round) {
            // Surrogates are skipped, because a lone one is not a character.
            for (char16_t unit = 0x80; unit < 0xFFFF; ++unit) {
                if (QChar::isSurrogate(unit))
                    continue;
                const QString character(QChar{unit});
                const QByteArray bytes = gbk::encode(character);
                QCOMPARE(bytes.size(), gbk::byteLength(character));
                // A character outside the code page becomes "?", which cannot decode back to
                // itself, so only the others are round-tripped.
                if (bytes != "?")
                    QCOMPARE(gbk::decode(bytes), character);
            }
        }
        QByteArray appended("x");
        // Returns 3: two bytes for 收 and one for A, appended after the existing "x".
        QCOMPARE(gbk::appendEncoded(appended, QStringLiteral("收A")), 3);
        QCOMPARE(appended, QByteArray("x\xCA\xD5" "A"));
    }

    void roundTrip()
    {
        const QString text = QStringLiteral("收款人 QXII=17 （合计：壹佰元整）€");
        const QByteArray bytes = gbk::encode(text);
        QCOMPARE(bytes.left(3), QByteArray("\xCA\xD5\xBF", 3)); // 收 is CA D5, 款 starts BF
        QCOMPARE(gbk::decode(bytes), text);
    }
};

QTEST_APPLESS_MAIN(TestGbk)
#include "tst_gbk.moc"
