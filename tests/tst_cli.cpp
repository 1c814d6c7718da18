// skelvane-cli, the built program, as a process: what the companion's commands return
// is the program's exit status, messages go to standard error alone, a document comes in
// on standard input, and input larger than any document is refused in bounded memory.
// What the commands do is tested in the core's suite (tests/core), where they run in its
// process, also under Wine.

#include "TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// The game's files, without the backups.
QMap<QString, QByteArray> gameFiles(const testing::GameDir &dir)
{
    QMap<QString, QByteArray> files = testing::snapshot(dir.path());
    for (auto it = files.begin(); it != files.end();) {
        if (it.key().startsWith(QLatin1String("skelvane-backups/")))
            it = files.erase(it);
        else
            ++it;
    }
    return files;
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private slots:
    // The program as a script runs it: each exit status, the output and the messages apart.
    void programExitStatuses()
    {
        testing::GameDir dir;
        dir.makeSample();
        const auto program = [&](const QStringList &args, const QString &in = {}) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            if (!in.isEmpty())
                process.setStandardInputFile(in);
            process.start(QStringLiteral(SKELVANE_CLI_BIN), args);
            process.waitForFinished(30000);
            return Result{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                          QString::fromUtf8(process.readAllStandardError())};
        };
        const Result help = program({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(QLatin1String("import")));
        QCOMPARE(help.err, QString());
        const Result unknown = program({QStringLiteral("frobnicate")});
        QCOMPARE(unknown.status, 2);
        QCOMPARE(unknown.out, QString());
        QVERIFY(unknown.err.startsWith(QLatin1String("skelvane-cli: ")));

        // A document exported by the program comes back in on standard input.
        const Result exported = program({QStringLiteral("export"), QStringLiteral("2")});
        QCOMPARE(exported.status, 0);
        QCOMPARE(exported.err, QString());
        dir.write(QStringLiteral("doc.json"), exported.out.toUtf8());
        const Result same = program({QStringLiteral("import"), QStringLiteral("2"), QStringLiteral("-")},
                                    dir.file(QStringLiteral("doc.json")));
        QCOMPARE(same.status, 0);
        QCOMPARE(same.out, QStringLiteral("Nothing to change: every value is what the files hold.\n"));
        QCOMPARE(program({QStringLiteral("diff"), QStringLiteral("2"), QStringLiteral("doc.json")}).status, 0);
        QCOMPARE(program({QStringLiteral("diff"), QStringLiteral("2"), QStringLiteral("3")}).status, 1);

        dir.write(QStringLiteral("game_2/up.dat"), QByteArray(5, '\0'));
        const Result broken = program({QStringLiteral("export"), QStringLiteral("2")});
        QCOMPARE(broken.status, 2);
        QVERIFY2(broken.err.startsWith(QLatin1String("skelvane-cli: game_2/up.dat: ")), qPrintable(broken.err));
        QCOMPARE(broken.out, QString());
    }

    // Input larger than any document is refused while it is read, in bounded memory: an
    // endless stream, and a document with a base name of 100 MB.
    void hugeInputIsRefusedInBoundedMemory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("a base name of 100 MB") << "huge.json";
    }
    void hugeInputIsRefusedInBoundedMemory()
    {
        QFETCH(QString, file);
        testing::GameDir dir;
        dir.makeSample();
        if (file == QLatin1String("huge.json")) {
            QFile huge(dir.file(file));
            QVERIFY(huge.open(QIODevice::WriteOnly));
            huge.write(R"({"bases": {"1": {"name": ")");
            const QByteArray block(1 << 20, 'N');
            for (int i = 0; i < 100; ++i)
                huge.write(block);
            huge.write(R"("}}})");
        }
        const auto before = gameFiles(dir);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(QStringLiteral(SKELVANE_CLI_BIN), {QStringLiteral("import"), QStringLiteral("3"), file});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(err.contains("larger than 64 MiB"), err.constData());
        rusage children{};
        QCOMPARE(::getrusage(RUSAGE_CHILDREN, &children), 0);
        // The largest child this suite waited for; without the limit the read takes all memory there is.
        QVERIFY2(children.ru_maxrss < 256 * 1024, qPrintable(QString::number(children.ru_maxrss)));
        QVERIFY(gameFiles(dir) == before);
    }

    // A file size limit (ulimit -f) that a write reaches ends the import with its message,
    // not with the signal that would kill the program, and changes nothing.
    void fileSizeLimitIsAMessage()
    {
        testing::GameDir dir;
        dir.makeSample();
        dir.write(QStringLiteral("doc.json"), R"({"soldiers": {"1": {"kills": 9}}})");
        const auto before = gameFiles(dir);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        // 4 KiB: the backups' copies and the new soldier.dat (17,000 bytes) cannot be written.
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"), QStringLiteral("ulimit -f 8; exec \"$0\" import 2 doc.json"),
                       QStringLiteral(SKELVANE_CLI_BIN)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("File too large.")), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("Nothing was changed.")), qPrintable(err));
        QVERIFY(gameFiles(dir) == before);
    }
};

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
