// Game text both ways: every byte the code page has reads back to itself, and names
// that do not fit or hold characters the game cannot store are refused whole.

#include "core/GameText.h"

#include <QTest>

#include <array>

class TestGameText : public QObject {
    Q_OBJECT

private slots:
    void everyByteReadsBackToItself()
    {
        for (int b = 1; b < 256; ++b) {
            const std::uint8_t in[1] = {std::uint8_t(b)};
            const std::string text = skel::decodeGameText(in, 1);
            std::array<std::uint8_t, 1> out{};
            QVERIFY2(skel::encodeGameText(text, out.data(), out.size()), qPrintable(QString::number(b)));
            QCOMPARE(int(out[0]), b);
        }
    }

    void namesAreZeroPaddedOrRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("short name") << QByteArray("Alpha") << true << QByteArray("Alpha\0\0\0", 8);
        QTest::newRow("all eight") << QByteArray("Kestrels") << true << QByteArray("Kestrels");
        QTest::newRow("too long") << QByteArray("Kestrel Point") << false << QByteArray("xxxxxxxx");
        QTest::newRow("euro sign") << QByteArray("\xE2\x82\xAC 5") << true << QByteArray("\x80 5\0\0\0\0\0", 8);
        QTest::newRow("accented") << QByteArray("Ren\xC3\xA9") << true << QByteArray("Ren\xE9\0\0\0\0", 8);
        QTest::newRow("no byte for it") << QByteArray("\xCE\xA9mega") << false << QByteArray("xxxxxxxx");
        QTest::newRow("not UTF-8") << QByteArray("\xC3") << false << QByteArray("xxxxxxxx");
        QTest::newRow("empty") << QByteArray() << true << QByteArray(8, '\0');
    }
    void namesAreZeroPaddedOrRefusedWhole()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(bool, stored);
        QFETCH(QByteArray, bytes);
        std::array<std::uint8_t, 8> field;
        field.fill('x');
        QCOMPARE(skel::encodeGameText(std::string_view(utf8.constData(), std::size_t(utf8.size())), field.data(),
                                      field.size()),
                 stored);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(field.data()), 8), bytes);
    }
};

QTEST_MAIN(TestGameText)
#include "tst_gametext.moc"
