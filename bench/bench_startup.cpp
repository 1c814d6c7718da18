// Start-up against two references, each a whole process that shows its window in
// the sample game and quits once the event loop is idle:
//  - window: the editor's window (startup_window, which loads what the program
//            loads);
//  - floor:  the same controls with none of the program's code (startup_floor,
//            built from the description describe_window writes out of the window):
//            what Qt itself costs for this window;
//  - bare:   a bare QWidget of the window's size, shown by startup_floor, so that
//            floor and bare differ only in the controls.
// Prints the medians of wall time and peak memory over repeated runs, the three
// interleaved so that the machine's drift hits all alike, and, where valgrind is
// installed, the instructions each process executes (callgrind counts them the
// same from run to run). SKELVANE_BENCH_CALLGRIND=0 skips the instruction counts;
// SKELVANE_BENCH_CALLGRIND_DIR=DIR keeps callgrind's profiles there for
// callgrind_annotate.
//
// Usage: bench_startup [runs]   (default 15)

#include "Medians.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

using bench::median;

struct Run {
    double ms = -1;
    double cpuMs = -1; // user and system time: less swayed than wall time by other work on the machine
    double peakMiB = -1;
    int status = -1;
};

// Runs a command to its end in the current folder; its output goes to `output`,
// or nowhere when none is given.
Run run(const std::vector<QByteArray> &command, const char *output = nullptr)
{
    std::vector<char *> args;
    for (const QByteArray &arg : command)
        args.push_back(const_cast<char *>(arg.constData()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output ? output : "/dev/null", O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Run result;
    if (posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const auto msOf = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        result = {double(timer.nsecsElapsed()) / 1e6, msOf(usage.ru_utime) + msOf(usage.ru_stime),
                  double(usage.ru_maxrss) / 1024.0, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
    }
    posix_spawn_file_actions_destroy(&files);
    return result;
}

// One of the three processes; where it has variants (the window's welcome
// pictures), run i takes variant i modulo their number.
struct Subject {
    const char *name;
    std::vector<std::vector<QByteArray>> variants;
    std::vector<double> ms, cpuMs, peakMiB;
};

// The medians of one measure of the three, and the medians of the ratios of the
// runs made one after the other, which the machine's drift sways the least.
void printMedians(const char *what, const char *unit, const std::array<Subject, 3> &subjects,
                  std::vector<double> Subject::*measure)
{
    const auto ratio = [&](std::size_t a, std::size_t b) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < (subjects[a].*measure).size(); ++i)
            ratios.push_back((subjects[a].*measure)[i] / (subjects[b].*measure)[i]);
        return median(ratios);
    };
    std::printf("%s  window %7.1f %s  floor %7.1f %s  bare %7.1f %s  window/floor %.2f   floor/bare %.2f   "
                "window/bare %.2f\n",
                what, median(subjects[0].*measure), unit, median(subjects[1].*measure), unit,
                median(subjects[2].*measure), unit, ratio(0, 1), ratio(1, 2), ratio(0, 2));
}

// The instructions callgrind counts for a whole run of `command`; nothing when valgrind fails.
std::optional<double> instructions(const std::vector<QByteArray> &command, const QString &profile)
{
    std::vector<QByteArray> traced{QStandardPaths::findExecutable(QStringLiteral("valgrind")).toLocal8Bit(),
                                   "--tool=callgrind", "--callgrind-out-file=" + profile.toLocal8Bit()};
    traced.insert(traced.end(), command.begin(), command.end());
    if (run(traced).status != 0)
        return std::nullopt;
    QFile out(profile);
    if (!out.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!out.atEnd()) {
        const QByteArray line = out.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().toDouble();
    }
    return std::nullopt;
}

void printInstructions(std::array<Subject, 3> &subjects, const QString &keepIn)
{
    if (qgetenv("SKELVANE_BENCH_CALLGRIND") == "0")
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("valgrind")).isEmpty()) {
        std::printf("instructions       (valgrind is not installed: apt-get install valgrind to count them)\n");
        return;
    }
    QTemporaryDir scratch;
    const QString dir = keepIn.isEmpty() ? scratch.path() : keepIn;
    QDir().mkpath(dir);
    // The mean over a subject's variants.
    std::array<double, 3> counts{};
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const Subject &subject = subjects[i];
        for (std::size_t v = 0; v < subject.variants.size(); ++v) {
            const QString profile = QStringLiteral("callgrind.%1.%2.out").arg(subject.name).arg(v + 1);
            const auto count = instructions(subject.variants[v], QDir(dir).filePath(profile));
            if (!count) {
                std::printf("instructions       (callgrind failed on the %s)\n", subject.name);
                return;
            }
            counts[i] += *count / 1e6 / double(subject.variants.size());
        }
    }
    std::printf("instructions        window %7.1f M    floor %7.1f M    bare %7.1f M    window/floor %.2f   "
                "floor/bare %.2f   window/bare %.2f\n",
                counts[0], counts[1], counts[2], counts[0] / counts[1], counts[1] / counts[2], counts[0] / counts[2]);
    if (!keepIn.isEmpty())
        std::printf("                   (callgrind profiles in %s)\n", qPrintable(dir));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    QCoreApplication app(argc, argv);
    // Taken before the current folder moves into the sample game.
    QString profiles = qEnvironmentVariable("SKELVANE_BENCH_CALLGRIND_DIR");
    if (!profiles.isEmpty())
        profiles = QDir(profiles).absolutePath();
    testing::GameDir dir;
    dir.makeSample();

    // The floor's description is written by the window itself, outside the game folder.
    QTemporaryDir work;
    const QByteArray description = QDir(work.path()).filePath(QStringLiteral("window.txt")).toLocal8Bit();
    if (run({SKELVANE_DESCRIBE_BIN, description}).status != 0) {
        std::fprintf(stderr, "bench_startup: describe_window failed\n");
        return 1;
    }
    // The floor must hold what the window holds; it says so, or says what differs.
    const QByteArray check = QDir(work.path()).filePath(QStringLiteral("verify.txt")).toLocal8Bit();
    const Run verified = run({SKELVANE_FLOOR_BIN, description, "--verify"}, check.constData());
    QFile verdict(QString::fromLocal8Bit(check));
    if (verdict.open(QIODevice::ReadOnly))
        std::printf("%s", verdict.readAll().constData());
    if (verified.status != 0 && verified.status != 3) {
        std::fprintf(stderr, "bench_startup: startup_floor failed\n");
        return 1;
    }

    std::array<Subject, 3> subjects{
        {{"window", {{SKELVANE_WINDOW_BIN, "1"}, {SKELVANE_WINDOW_BIN, "2"}, {SKELVANE_WINDOW_BIN, "3"}}, {}, {}, {}},
         {"floor", {{SKELVANE_FLOOR_BIN, description}}, {}, {}, {}},
         {"bare", {{SKELVANE_FLOOR_BIN, description, "--bare"}}, {}, {}, {}}}};
    for (int i = 0; i < runs; ++i) {
        // Interleaved so that all three see the same machine load.
        for (Subject &subject : subjects) {
            const Run r = run(subject.variants[std::size_t(i) % subject.variants.size()]);
            subject.ms.push_back(r.ms);
            subject.cpuMs.push_back(r.cpuMs);
            subject.peakMiB.push_back(r.peakMiB);
        }
    }
    printMedians("start-up time     ", "ms ", subjects, &Subject::ms);
    printMedians("start-up CPU time ", "ms ", subjects, &Subject::cpuMs);
    printMedians("start-up peak mem ", "MiB", subjects, &Subject::peakMiB);
    printInstructions(subjects, profiles);
    return 0;
}
