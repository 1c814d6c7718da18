// The file commands of the window on the sample game: choosing a slot (load of
// all its files, then showing the first facility type, soldier and base), writing
// the slot with its durable replace, and writing the fixed game values. Prints the
// median and the spread of each over repeated runs next to its target.
//
// Usage: bench_slot [runs]   (default 25)

#include "Medians.h"
#include "TestSupport.h"

#include "window/TAMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using bench::report;

std::vector<double> time(int runs, const std::function<void()> &action)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        action();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 25;

    testing::GameDir dir;
    dir.makeSample();
    auto w = testing::makeWindow();
    w->show();
    QApplication::processEvents();
    auto *slotWrite = testing::child<QToolButton>(w.get(), QStringLiteral("sbSavedWrite"));
    auto *fixedWrite = testing::child<QToolButton>(w.get(), QStringLiteral("sbFixedWrite"));
    // The first writes of a run also make the backups: do them before measuring.
    w->cbSavedGameSelect(0);
    slotWrite->click();
    fixedWrite->click();

    report("choose a slot (load and show)", time(runs, [&] { w->cbSavedGameSelect(0); }), "< 10 ms");
    report("write a slot (durable replace)", time(runs, [&] { slotWrite->click(); }), "< 50 ms");
    report("write the fixed game values", time(runs, [&] { fixedWrite->click(); }), "< 20 ms");
    return 0;
}
