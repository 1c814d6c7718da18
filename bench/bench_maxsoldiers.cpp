// How long "Max ALL soldiers!" takes on a full roster: a sample game whose slot 1
// holds 250 named soldiers, the window open on the "Soldiers" page, the slot chosen
// again before every run so that each run raises 250 recruits. Prints the median
// and the spread; it measures, it never judges.
//
// Usage: bench_maxsoldiers [runs]   (default 15)

#include "Medians.h"
#include "TestSupport.h"

#include "core/SoldierRecords.h"
#include "window/TAMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The sample's soldiers, every one of them given a name so that none ends the roster.
QByteArray namedRoster(const QByteArray &sample)
{
    constexpr int size = int(skel::SoldierRecord::Size);
    QByteArray roster = sample;
    for (int n = 0; n < 250; ++n) {
        const QByteArray name = "Bench Soldier " + QByteArray::number(n + 1);
        for (int i = 0; i < int(skel::SoldierRecord::NameLength); ++i)
            roster[n * size + int(skel::SoldierRecord::NameOffset) + i] = i < name.size() ? name[i] : '\0';
    }
    return roster;
}

using bench::median;

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;

    testing::GameDir dir;
    dir.makeSample();
    const QByteArray sample = dir.read(QStringLiteral("game_1/soldier.dat"));
    if (sample.size() != 250 * int(skel::SoldierRecord::Size)) {
        std::fprintf(stderr, "the sample's soldier.dat has %lld bytes\n", static_cast<long long>(sample.size()));
        return 1;
    }
    dir.write(QStringLiteral("game_1/soldier.dat"), namedRoster(sample));

    auto w = testing::makeWindow();
    if (w->startupAborted()) {
        std::fprintf(stderr, "the window did not start\n");
        return 1;
    }
    w->show();
    testing::child<QTabWidget>(w.get(), QStringLiteral("pcMain"))->setCurrentIndex(2);
    w->cbSavedGameSelect(0);
    testing::child<QTabWidget>(w.get(), QStringLiteral("pcSaved"))
        ->setCurrentWidget(testing::child<QWidget>(w.get(), QStringLiteral("tabSoldiers")));
    auto *maxAll = testing::child<QToolButton>(w.get(), QStringLiteral("sbMaxAllSoldiers"));
    QApplication::processEvents();

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from the recruits as stored, with soldier 1 shown.
        w->cbSavedGameSelect(0);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        maxAll->click();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }

    const skel::SoldierRecord &last = w->slotTables().SoldierTable[249];
    if (last.initTU() != 250 || last.armor() != 3) {
        std::fprintf(stderr, "soldier 250 was not raised\n");
        return 1;
    }

    const auto [low, high] = std::minmax_element(times.begin(), times.end());
    std::printf("Max ALL soldiers! on 250 named soldiers, %d runs: median %.2f ms, min %.2f ms, max %.2f ms\n", runs,
                median(times), *low, *high);
    return 0;
}
