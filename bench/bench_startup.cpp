// Start-up against a bare Qt window: a whole process that builds the editor's
// window in the sample game, shows it and quits once the event loop is idle,
// next to the same process showing a bare QWidget of the same size. Prints the
// medians of wall time and peak memory over repeated runs, and their ratio.
//
// Usage: bench_startup [runs]   (default 15)
//        bench_startup --child window|bare   (one measured process)

#include "TestSupport.h"

#include "app/TAMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

int child(int argc, char **argv, const std::string &mode)
{
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (mode == "window") {
        window = std::make_unique<TAMain>();
    } else {
        window = std::make_unique<QWidget>();
        window->setFixedSize(637, 555);
        // A second reference: the bare window with one line of text, which makes
        // Qt load the system's fonts as any window with text must.
        if (mode == "text")
            (new QLabel(QStringLiteral("Skelvane"), window.get()))->move(10, 10);
    }
    window->show();
    // A zero timer fires once the queued events of the start are handled.
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

struct Run {
    double ms;
    double peakMiB;
};

Run measure(const char *self, const char *mode)
{
    const char *args[] = {self, "--child", mode, nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, const_cast<char **>(args), environ) != 0)
        return {-1, -1};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {double(timer.nsecsElapsed()) / 1e6, double(usage.ru_maxrss) / 1024.0};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--child")
        return child(argc, argv, argv[2]);

    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QCoreApplication app(argc, argv);
    // The children start in the sample game, so they are found by their full path.
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    testing::GameDir dir;
    dir.makeSample();

    std::vector<double> windowMs, bareMs, textMs, windowMiB, bareMiB, textMiB;
    for (int i = 0; i < runs; ++i) {
        // Interleaved so that all three see the same machine load.
        const Run w = measure(self.constData(), "window");
        const Run b = measure(self.constData(), "bare");
        const Run t = measure(self.constData(), "text");
        windowMs.push_back(w.ms);
        bareMs.push_back(b.ms);
        textMs.push_back(t.ms);
        windowMiB.push_back(w.peakMiB);
        bareMiB.push_back(b.peakMiB);
        textMiB.push_back(t.peakMiB);
    }
    const double tW = median(windowMs), tB = median(bareMs), tT = median(textMs);
    const double mW = median(windowMiB), mB = median(bareMiB), mT = median(textMiB);
    std::printf("start-up time      %7.1f ms   bare window %7.1f ms   ratio %.2f   target <= 1.30"
                "   (bare window with one label %.1f ms, ratio %.2f)\n",
                tW, tB, tW / tB, tT, tW / tT);
    std::printf("start-up peak mem  %7.1f MiB  bare window %7.1f MiB  ratio %.2f   target <= 1.30"
                "   (bare window with one label %.1f MiB, ratio %.2f)\n",
                mW, mB, mW / mB, mT, mW / mT);
    return 0;
}
