// The command-line companion on the sample game, each command timed as a whole process
// the way a script runs it: export of a slot, import of a document (unchanged, and with
// one changed value, which writes the file after its backup), check of one slot, and
// check of every slot, diff of two slots, of a slot against its export and of two documents
// of 100,000 keys, next to the
// process alone (its help). Prints the median and the
// spread of each next to its target.
//
// Usage: bench_cli [runs]   (default 25)

#include "Medians.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::report;

// Runs the companion once; returns the milliseconds from start to exit.
double runOnce(const QStringList &arguments, const QString &input = {})
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(SKELVANE_CLI_BIN), arguments);
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    process.waitForFinished(30000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1)
        qFatal("skelvane-cli %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))),
               process.readAllStandardError().constData());
    return ms;
}

std::vector<double> time(int runs, const QStringList &arguments)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(runOnce(arguments));
    return ms;
}

QByteArray exported(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(SKELVANE_CLI_BIN), arguments);
    process.waitForFinished(30000);
    return process.readAllStandardOutput();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 25;

    testing::GameDir dir;
    dir.makeSample();
    const QString game = dir.path();
    const QStringList base = {QStringLiteral("--game"), game};

    const QByteArray document = exported(base + QStringList{QStringLiteral("export"), QStringLiteral("3")});
    const QString same = dir.file(QStringLiteral("same.json"));
    dir.write(QStringLiteral("same.json"), document);
    // Two documents that set one value back and forth, so that every run writes.
    dir.write(QStringLiteral("a.json"), "{\"funds\": 1234567}");
    dir.write(QStringLiteral("b.json"), "{\"funds\": 7654321}");

    std::printf("skelvane-cli on the sample game (%d runs each), whole processes\n", runs);
    // What starting the process and printing its help costs: the floor of every command.
    report("--help (the process alone)", time(runs, {QStringLiteral("--help")}), "reference");
    report("export 3", time(runs, base + QStringList{QStringLiteral("export"), QStringLiteral("3")}), "< 20 ms");
    report("import 3 (nothing to change)",
           time(runs, base + QStringList{QStringLiteral("import"), QStringLiteral("3"), same}), "< 20 ms");
    std::vector<double> writes;
    for (int i = 0; i < runs; ++i) {
        const QString file = dir.file(i % 2 ? QStringLiteral("a.json") : QStringLiteral("b.json"));
        writes.push_back(runOnce(base + QStringList{QStringLiteral("import"), QStringLiteral("3"), file}));
    }
    report("import 3 (one value, written)", writes, "< 20 ms");
    report("check 3", time(runs, base + QStringList{QStringLiteral("check"), QStringLiteral("3")}), "< 20 ms");
    report("check all", time(runs, base + QStringList{QStringLiteral("check"), QStringLiteral("all")}), "< 20 ms");
    report("diff 2 3", time(runs, base + QStringList{QStringLiteral("diff"), QStringLiteral("2"), QStringLiteral("3")}),
           "< 20 ms");
    report("diff 3 and its export", time(runs, base + QStringList{QStringLiteral("diff"), QStringLiteral("3"), same}),
           "< 20 ms");
    // Two documents of 100,000 keys, the same keys in opposite orders: the keys are matched
    // by name, never by a search through the other document for each one.
    constexpr int ManyKeys = 100000;
    QByteArray forward = "{\"ufopaedia\": {";
    QByteArray backward = forward;
    for (int i = 0; i < ManyKeys; ++i) {
        forward += (i ? ", " : "") + QByteArray("\"entry ") + QByteArray::number(i) + "\": {}";
        backward += (i ? ", " : "") + QByteArray("\"entry ") + QByteArray::number(ManyKeys - 1 - i) + "\": {}";
    }
    dir.write(QStringLiteral("forward.json"), forward + "}}");
    dir.write(QStringLiteral("backward.json"), backward + "}}");
    report("diff of two 100,000-key documents",
           time(std::min(runs, 5), base + QStringList{QStringLiteral("diff"), dir.file(QStringLiteral("forward.json")),
                                                      dir.file(QStringLiteral("backward.json"))}),
           "< 1 s");
    return 0;
}
