// Only one copy runs per user: a second start hands the first a request to come
// to the front and ends at once with exit code 0, without a window.

#include "TestSupport.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Copy {
    QProcess process;
    explicit Copy(const QString &runtime, const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProgram(QStringLiteral(SKELVANE_BIN));
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

QString socketPath(const QString &runtime)
{
    return runtime + QStringLiteral("/skelvane-%1.socket").arg(::getuid());
}

bool waitForListening(const QString &runtime)
{
    for (int i = 0; i < 200; ++i) {
        QLocalSocket probe;
        probe.connectToServer(socketPath(runtime));
        if (probe.waitForConnected(50)) {
            probe.abort();
            return true;
        }
        QTest::qWait(25);
    }
    return false;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void secondCopyEndsWithZero()
    {
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir runtime;
        ::chmod(runtime.path().toLocal8Bit().constData(), 0700);

        Copy first(runtime.path(), game.path());
        first.process.start();
        QVERIFY(first.process.waitForStarted());
        QVERIFY(waitForListening(runtime.path()));

        Copy second(runtime.path(), game.path());
        second.process.start();
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void twoCopiesStartingTogetherLeaveOne()
    {
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir runtime;
        ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
        Copy a(runtime.path(), game.path());
        Copy b(runtime.path(), game.path());
        a.process.start();
        b.process.start();
        QVERIFY(a.process.waitForStarted() && b.process.waitForStarted());
        // One of them ends with 0 shortly; the other keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(a.process.state() == QProcess::NotRunning || b.process.state() == QProcess::NotRunning,
                                 10000);
        QTest::qWait(300);
        Copy &ended = a.process.state() == QProcess::NotRunning ? a : b;
        Copy &running = &ended == &a ? b : a;
        QCOMPARE(ended.process.exitCode(), 0);
        QCOMPARE(running.process.state(), QProcess::Running);
    }

    void runningCopyIgnoresOtherRequests()
    {
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir runtime;
        ::chmod(runtime.path().toLocal8Bit().constData(), 0700);
        Copy first(runtime.path(), game.path());
        first.process.start();
        QVERIFY(waitForListening(runtime.path()));
        QLocalSocket socket;
        socket.connectToServer(socketPath(runtime.path()));
        QVERIFY(socket.waitForConnected(2000));
        socket.write("quit now please\n");
        socket.waitForBytesWritten(1000);
        // The running copy closes the line and goes on.
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(first.process.state(), QProcess::Running);
        QFileInfo socketFile(socketPath(runtime.path()));
        QCOMPARE(socketFile.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
