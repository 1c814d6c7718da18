#pragma once
// Helpers of the suites that drive the pages of the fixed game values: opening a
// page as a user does, retyping a field, writing, and finding the bytes that a
// write changed.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "window/TAMain.h"

#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <map>

namespace fixedpages {

inline const QString Exe = QStringLiteral("UFO Defense.exe");
inline const QString Objects = QStringLiteral("geodata/obdata.dat");

enum Page { ObjectsPage = 0, CraftsPage = 1, AlienStatsPage = 2, OtherPage = 3 };

// Clicks the tab of page `index` of a page control.
inline void clickTab(QTabWidget *tabs, int index)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Shows the window and opens one page of "Fixed game values", as a user does.
inline void openFixedPage(TAMain &w, Page page)
{
    if (!w.isVisible()) {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    clickTab(testing::child<QTabWidget>(&w, "pcMain"), 1);
    clickTab(testing::child<QTabWidget>(&w, "pcFixed"), page);
}

using testing::retype;

inline void pressWrite(TAMain &w)
{
    testing::child<QToolButton>(&w, "sbFixedWrite")->click();
}

// The offsets at which two files of the same length differ (all of `after`
// beyond the shorter length counts as changed).
inline QList<int> changedOffsets(const QByteArray &before, const QByteArray &after)
{
    QList<int> changed;
    for (int i = 0; i < qMax(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed << i;
    }
    return changed;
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
    for (int offset : changedOffsets(before, after))
        QVERIFY2(expected.count(offset), qPrintable(QStringLiteral("byte %1 changed").arg(offset)));
}

// A 16-bit value expected little-endian at `offset`.
inline void expect16(Expected &expected, int offset, std::uint16_t value)
{
    expected[offset] = std::uint8_t(value & 0xFF);
    expected[offset + 1] = std::uint8_t(value >> 8);
}

inline void put16(QByteArray &bytes, int offset, std::uint16_t value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

inline QListWidget *list(TAMain &w, const char *name)
{
    return testing::child<QListWidget>(&w, QString::fromLatin1(name));
}

inline ValidatedEdit *field(TAMain &w, const char *name)
{
    return testing::child<ValidatedEdit>(&w, QString::fromLatin1(name));
}

} // namespace fixedpages
