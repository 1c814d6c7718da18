// What the other suites lean on: a missing control fails only the test that asked
// for it, and the byte helpers read, write and compare what the files hold.

#include "TestSupport.h"

#include <QListWidget>
#include <QTest>

class TestTestSupport : public QObject {
    Q_OBJECT

private slots:
    // The test fails at the caller's line and goes on with a hidden stand-in of a
    // class that can be made, so that the rest of it does not crash.
    void missingControlFailsTheTestWithAStandIn()
    {
        QWidget root;
        auto *present = new QListWidget(&root);
        present->setObjectName(QStringLiteral("lbPresent"));
        QCOMPARE(testing::child<QListWidget>(&root, QStringLiteral("lbPresent")), present);

        QEXPECT_FAIL("", "there is no control of that name", Continue);
        QAbstractButton *button = testing::child<QAbstractButton>(&root, QStringLiteral("sbMissing"));
        QVERIFY(qobject_cast<QToolButton *>(button));
        button->click();
        QVERIFY(!button->isVisibleTo(&root));
        QCOMPARE(button->parentWidget()->parentWidget(), &root);

        QEXPECT_FAIL("", "there is no list of that name", Continue);
        QListWidget *list = testing::child<QListWidget>(&root, QStringLiteral("lbMissing"));
        QCOMPARE(list->count(), 0);
        QVERIFY(list != present);
        // The stand-ins are no controls of the window: their names stay free.
        QCOMPARE(root.findChildren<QWidget *>(QStringLiteral("sbMissing")).size(), 0);
    }

    void littleEndianValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one byte") << 1 << 0xABu << QByteArray::fromHex("ab");
        QTest::newRow("two bytes") << 2 << 0x9C40u << QByteArray::fromHex("409c");
        QTest::newRow("four bytes") << 4 << 0xFFFA9100u << QByteArray::fromHex("0091faff");
    }
    void littleEndianValues()
    {
        QFETCH(int, width);
        QFETCH(quint32, value);
        QFETCH(QByteArray, bytes);
        QByteArray file(8, '\x55');
        testing::writeLe(file, 3, width, value);
        QCOMPARE(file.mid(3, width), bytes);
        QCOMPARE(file.left(3) + file.mid(3 + width), QByteArray(8 - width, '\x55'));
        QCOMPARE(testing::readLe(file, 3, width), value);
    }

    void changedOffsets_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QList<int>>("changed");
        QTest::newRow("same") << QByteArray("abcd") << QByteArray("abcd") << QList<int>();
        QTest::newRow("two bytes") << QByteArray("abcd") << QByteArray("xbcy") << QList<int>{0, 3};
        QTest::newRow("longer after") << QByteArray("ab") << QByteArray("abcd") << QList<int>{2, 3};
        QTest::newRow("shorter after") << QByteArray("abcd") << QByteArray("ab") << QList<int>{2, 3};
    }
    void changedOffsets()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QList<int>, changed);
        QCOMPARE(testing::changedOffsets(before, after), changed);
    }
};

QTEST_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
