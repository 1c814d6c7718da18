// Only one copy runs per user: a second start hands the first a request to come
// to the front and ends at once with exit code 0, without a window.

#include "TestSupport.h"

#include "window/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Copy {
    QProcess process;
    // With an empty `runtime` the copy has no runtime folder and `temp` as its temporary folder.
    explicit Copy(const QString &runtime, const QString &folder, const QString &temp = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (runtime.isEmpty()) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            env.insert(QStringLiteral("TMPDIR"), temp);
        } else {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        }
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

// The folder of its own that the program uses in the temporary folder when there is no runtime folder.
QString ownFolder(const QString &temp)
{
    return temp + QStringLiteral("/skelvane-%1").arg(::getuid());
}

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// Sets the runtime folder of this process while it lives.
class RuntimeFolder {
public:
    explicit RuntimeFolder(const QString &path) : m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", local(path));
    }
    ~RuntimeFolder() { qputenv("XDG_RUNTIME_DIR", m_old); }
    RuntimeFolder(const RuntimeFolder &) = delete;
    RuntimeFolder &operator=(const RuntimeFolder &) = delete;

private:
    QByteArray m_old;
};

// The sample game and a runtime folder of the user's own, in which copies start.
struct Place {
    Place()
    {
        game.makeSample();
        ::chmod(local(runtime.path()).constData(), 0700);
    }
    testing::GameDir game;
    QTemporaryDir runtime;
};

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
        const Place place;

        Copy first(place.runtime.path(), place.game.path());
        first.process.start();
        QVERIFY(first.process.waitForStarted());
        QVERIFY(waitForListening(place.runtime.path()));

        Copy second(place.runtime.path(), place.game.path());
        second.process.start();
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void twoCopiesStartingTogetherLeaveOne()
    {
        const Place place;
        Copy a(place.runtime.path(), place.game.path());
        Copy b(place.runtime.path(), place.game.path());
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
        const Place place;
        Copy first(place.runtime.path(), place.game.path());
        first.process.start();
        QVERIFY(waitForListening(place.runtime.path()));
        QLocalSocket socket;
        socket.connectToServer(socketPath(place.runtime.path()));
        QVERIFY(socket.waitForConnected(2000));
        socket.write("quit now please\n");
        socket.waitForBytesWritten(1000);
        // The running copy closes the line and goes on.
        QTRY_VERIFY_WITH_TIMEOUT(socket.state() == QLocalSocket::UnconnectedState, 5000);
        QCOMPARE(first.process.state(), QProcess::Running);
        QFileInfo socketFile(socketPath(place.runtime.path()));
        QCOMPARE(socketFile.permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
    }

    // Without a runtime folder the lock and the socket go to a folder of the
    // program's own in the temporary folder, made for the user alone.
    void ownFolderWithoutRuntimeFolder()
    {
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir temp;
        Copy first(QString(), game.path(), temp.path());
        first.process.start();
        QVERIFY(waitForListening(ownFolder(temp.path())));
        struct stat st {};
        QCOMPARE(::lstat(local(ownFolder(temp.path())).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QCOMPARE(st.st_uid, ::getuid());

        Copy second(QString(), game.path(), temp.path());
        second.process.start();
        QVERIFY(second.process.waitForFinished(10000));
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // A runtime folder deep enough that the socket's path does not fit a local
    // address: no copy could reach another, so each runs without the guard rather
    // than a later one ending as if it had found the first.
    void runtimeFolderTooDeepForASocket()
    {
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir runtime;
        const QString deep = runtime.path() + QLatin1Char('/') + QString(120, QLatin1Char('r'));
        QVERIFY(QDir().mkpath(deep));
        ::chmod(local(deep).constData(), 0700);
        Copy first(deep, game.path());
        Copy second(deep, game.path());
        first.process.start();
        second.process.start();
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += second.process.readAllStandardError()).contains("running without it"), 10000);
        QTest::qWait(300);
        QCOMPARE(first.process.state(), QProcess::Running);
        QCOMPARE(second.process.state(), QProcess::Running);
    }

    // A folder in the program's place in the temporary folder that someone else
    // could have planted a lock in is not used: the program runs without the guard,
    // and leaves what it found there alone.
    void plantedFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("owned by another user") << "other user";
        QTest::newRow("a link to a folder") << "link";
        QTest::newRow("writable by others") << "open";
    }
    void plantedFolder()
    {
        QFETCH(QString, kind);
        testing::GameDir game;
        game.makeSample();
        QTemporaryDir temp;
        const QString planted = ownFolder(temp.path());
        if (kind == "link") {
            QVERIFY(QDir(temp.path()).mkdir("elsewhere"));
            ::chmod(local(temp.filePath("elsewhere")).constData(), 0700);
            QCOMPARE(::symlink(local(temp.filePath("elsewhere")).constData(), local(planted).constData()), 0);
        } else {
            QVERIFY(QDir(temp.path()).mkdir(QFileInfo(planted).fileName()));
            ::chmod(local(planted).constData(), 0777);
        }
        // A lock that a live process seems to hold, where the program would look for it.
        const QString lock = planted + QStringLiteral("/skelvane-%1.lock").arg(::getuid());
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(QByteArray::number(::getppid()) + "\nskelvane\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lockFile.close();
        if (kind == "other user") {
            if (::chown(local(planted).constData(), 4242, 4242) != 0 ||
                ::chown(local(lock).constData(), 4242, 4242) != 0)
                QSKIP("planting a folder of another user needs the right to give files away (root)");
            ::chmod(local(planted).constData(), 0755);
        }
        const auto before = testing::snapshot(temp.path());

        Copy copy(QString(), game.path(), temp.path());
        copy.process.start();
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += copy.process.readAllStandardError()).contains("running without it"), 10000);
        QCOMPARE(copy.process.state(), QProcess::Running);
        QCOMPARE(testing::snapshot(temp.path()), before);
    }

    // A later copy asks the running one for its game folder: for the same folder it
    // brings it to the front and ends quietly; for another it says which folder the
    // running copy edits.
    void laterCopyForAnotherFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("the same folder") << "same";
        QTest::newRow("the same folder through a link") << "link";
        QTest::newRow("another folder") << "other";
    }
    void laterCopyForAnotherFolder()
    {
        QFETCH(QString, folder);
        QTemporaryDir runtime;
        ::chmod(local(runtime.path()).constData(), 0700);
        QTemporaryDir elsewhere;
        const QString running = QFileInfo(elsewhere.path()).canonicalFilePath() + QStringLiteral("/game");
        QVERIFY(QDir().mkpath(running));
        QString later = running;
        if (folder == "link") {
            later = elsewhere.filePath("link");
            QCOMPARE(::symlink(local(running).constData(), local(later).constData()), 0);
        }
        testing::GameDir game;
        game.makeSample();
        if (folder != "other") {
            for (const QString &name : QDir(game.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                QVERIFY(QDir().rename(game.file(name), running + QLatin1Char('/') + name));
        } else {
            later = game.path();
            QVERIFY(QDir().rename(game.file("UFO Defense.exe"), running + "/UFO Defense.exe"));
            QVERIFY(QDir().rename(game.file("geodata"), running + "/geodata"));
        }
        Copy first(runtime.path(), running);
        first.process.start();
        QVERIFY(waitForListening(runtime.path()));

        const RuntimeFolder env(runtime.path());
        SingleInstance guard(QStringLiteral("skelvane"), later);
        testing::BoxAnswerer boxes;
        QVERIFY(!claimOrTell(guard));
        QCOMPARE(guard.runningFolder(), running);
        if (folder == "other") {
            QCOMPARE(boxes.texts(), QStringList{otherFolderMessage(running)});
            QVERIFY(boxes.texts().first().contains(QDir::toNativeSeparators(running)));
            QCOMPARE(boxes.seen[0].title, QStringLiteral("Error"));
        } else {
            QCOMPARE(boxes.texts(), QStringList());
        }
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // The running copy answers each line on its own: a later copy that connects and
    // says nothing holds up no one, a request may come in pieces, and the socket
    // goes with the copy.
    void requestsInPiecesBesideASilentLine()
    {
        QTemporaryDir runtime;
        ::chmod(local(runtime.path()).constData(), 0700);
        const RuntimeFolder env(runtime.path());
        const QString folder = QStringLiteral("/games/x com/Ufo Défense 100%");
        {
            SingleInstance guard(QStringLiteral("skelvane"), folder);
            QCOMPARE(guard.claim(), SingleInstance::Claim::First);
            QSignalSpy raised(&guard, &SingleInstance::raiseRequested);

            QLocalSocket silent;
            silent.connectToServer(socketPath(runtime.path()));
            QVERIFY(silent.waitForConnected(2000));
            QLocalSocket asking;
            asking.connectToServer(socketPath(runtime.path()));
            QVERIFY(asking.waitForConnected(2000));
            asking.write("fol");
            asking.flush();
            QTest::qWait(50);
            asking.write("der?\n");
            QTRY_VERIFY_WITH_TIMEOUT(asking.canReadLine(), 5000);
            QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(asking.readLine().chopped(1))), folder);
            QCOMPARE(raised.count(), 0);
            asking.write("raise\n");
            QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(asking.state() == QLocalSocket::UnconnectedState, 5000);
            QCOMPARE(silent.state(), QLocalSocket::ConnectedState);

            // A later copy for the same folder asks to come to the front and closes at once.
            QLocalSocket leaving;
            leaving.connectToServer(socketPath(runtime.path()));
            QVERIFY(leaving.waitForConnected(2000));
            leaving.write("raise\n");
            leaving.disconnectFromServer();
            QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 2, 5000);
        }
        QVERIFY(!QFileInfo::exists(socketPath(runtime.path())));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
