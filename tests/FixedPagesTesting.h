#pragma once
// The window on a game with a page of the fixed game values opened as a user does,
// and checks of the bytes that a write changed.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QByteArray>
#include <QListWidget>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdint>
#include <map>

namespace fixedpages {

inline const QString Exe = QStringLiteral("UFO Defense.exe");
inline const QString Objects = QStringLiteral("geodata/obdata.dat");

// The picture groups of the lists of crafts, craft weapons and armor, in row order.
inline const QStringList CraftPictures = {"imgSkyranger", "imgLightning",  "imgAvenger",     "imgInterceptor",
                                          "imgFirestorm", "imgSmallScout", "imgMediumScout", "imgLargeScout",
                                          "imgAbductor",  "imgHarvester",  "imgTerrorShip",  "imgBattleship",
                                          "imgSupplyShip"};
inline const QStringList CraftWeaponPictures = {"imgStingray",   "imgAvalanche", "imgCannon",
                                                "imgFusionBall", "imgLaser",     "imgPlasma"};
inline const QStringList ArmorPictures = {"imgNoArmor", "imgPersonalArmor", "imgPowerSuit", "imgFlyingSuit"};

enum Page { NoPage = -1, ObjectsPage = 0, CraftsPage = 1, AlienStatsPage = 2, OtherPage = 3 };

// Clicks the tab of page `index` of a page control.
inline void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// The bytes a file is expected to hold after a write: offset -> value.
using Expected = std::map<int, std::uint8_t>;

// Checks that `after` is `before` with exactly the expected bytes in place.
inline void verifyOnly(const QByteArray &before, const QByteArray &after, const Expected &expected)
{
    QCOMPARE(after.size(), before.size());
    for (const auto &[offset, value] : expected)
        QVERIFY2(
            quint8(after[offset]) == value,
            qPrintable(QStringLiteral("byte %1 is %2, expected %3").arg(offset).arg(quint8(after[offset])).arg(value)));
    for (int offset : testing::changedOffsets(before, after))
        QVERIFY2(expected.count(offset), qPrintable(QStringLiteral("byte %1 changed").arg(offset)));
}

// A 16-bit value expected little-endian at `offset`.
inline void expect16(Expected &expected, int offset, std::uint16_t value)
{
    expected[offset] = std::uint8_t(value & 0xFF);
    expected[offset + 1] = std::uint8_t(value >> 8);
}

// The window on the sample game, or with a seed on a game of random bytes, whose
// files `prepare` changed first; `page` of "Fixed game values" is open.
class FixedGame : public testing::GameWindow {
public:
    explicit FixedGame(Page page = NoPage, const testing::Prepare &prepare = {}, quint32 randomSeed = 0)
        : GameWindow(prepare, randomSeed)
    {
        if (page != NoPage)
            open(page);
    }

    // Opens a page of "Fixed game values" with clicks on the tabs.
    void open(Page page) const
    {
        clickTab(get<QTabWidget>(QStringLiteral("pcMain")), 1);
        clickTab(get<QTabWidget>(QStringLiteral("pcFixed")), page);
    }

    // "Write changes!" of the fixed game values.
    void write() const { press(QStringLiteral("sbFixedWrite")); }

    // The two files as they lie on disk now, and as they were when the window was built.
    QByteArray exe() const { return dir.read(Exe); }
    QByteArray objects() const { return dir.read(Objects); }
    QByteArray exeBefore() const { return before(Exe); }
    QByteArray objectsBefore() const { return before(Objects); }

    QListWidget *list(const QString &name) const { return get<QListWidget>(name); }
};

} // namespace fixedpages
