// Only one copy runs per user on Windows too: a second start for the same game folder hands the
// first a request to come to the front and ends at once with exit code 0; one for another folder
// is told which folder the running copy edits. The copies find each other through a named
// mutex and a named pipe, which this suite reaches as a later copy would.

#include "TestSupport.h"

#include "window/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <windows.h>

namespace {

// A copy of the program, started in `folder`, ended with the test.
struct Copy {
    QProcess process;
    explicit Copy(const QString &folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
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

// True once a copy listens on the guard's pipe.
bool waitForListening(const QString &pipe)
{
    for (int i = 0; i < 400; ++i) {
        if (::WaitNamedPipeW(pipe.toStdWString().c_str(), 50))
            return true;
        QTest::qWait(25);
    }
    return false;
}

// Opens the guard's pipe as a later copy does; INVALID_HANDLE_VALUE when no copy listens.
HANDLE openPipe(const QString &pipe)
{
    return ::CreateFileW(pipe.toStdWString().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr);
}

} // namespace

class TestSingleInstanceWindows : public QObject {
    Q_OBJECT

private slots:
    void secondCopyForTheSameFolderEndsWithZero()
    {
        testing::GameDir game;
        game.makeSample();
        Copy first(game.path());
        first.process.start();
        QVERIFY(first.process.waitForStarted());
        QVERIFY(waitForListening(SingleInstance(QStringLiteral("skelvane"), game.path()).lockFolder()));

        Copy second(game.path());
        second.process.start();
        QVERIFY(second.process.waitForFinished(20000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    // A later copy asks the running one for its game folder: for the same folder, however it is
    // spelled, it brings it to the front and ends quietly; for another it says which folder the
    // running copy edits.
    void laterCopy_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("the same folder") << "same";
        QTest::newRow("the same folder in other case and with backslashes") << "spelled";
        QTest::newRow("another folder") << "other";
    }
    void laterCopy()
    {
        QFETCH(QString, folder);
        testing::GameDir game;
        game.makeSample();
        testing::GameDir elsewhere;
        elsewhere.makeSample();
        const QString running = QFileInfo(game.path()).canonicalFilePath();
        {
            SingleInstance first(QStringLiteral("skelvane"), running);
            QCOMPARE(first.claim(), SingleInstance::Claim::First);
            QSignalSpy raised(&first, &SingleInstance::raiseRequested);

            QString later = running;
            if (folder == "spelled")
                later = QDir::toNativeSeparators(running).toUpper();
            else if (folder == "other")
                later = elsewhere.path();
            SingleInstance guard(QStringLiteral("skelvane"), later);
            testing::BoxAnswerer boxes;
            QVERIFY(!claimOrTell(guard));
            QCOMPARE(guard.runningFolder(), running);
            if (folder == "other") {
                QCOMPARE(boxes.texts(), QStringList{otherFolderMessage(running)});
                QVERIFY(boxes.texts().first().contains(QDir::toNativeSeparators(running)));
                QCOMPARE(raised.count(), 0);
            } else {
                QCOMPARE(boxes.texts(), QStringList());
                QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
            }
        }
        // The pipe and the mutex go with the copy: the next one is the first again.
        SingleInstance next(QStringLiteral("skelvane"), running);
        QCOMPARE(next.claim(), SingleInstance::Claim::First);
    }

    // The running copy closes a line that says anything but its requests, or nothing for a
    // while, and answers the next copy as before.
    void runningCopyIgnoresOtherRequests()
    {
        testing::GameDir game;
        game.makeSample();
        SingleInstance first(QStringLiteral("skelvane"), game.path());
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        for (const QByteArray &said : {QByteArray("quit now please\n"), QByteArray()}) {
            const HANDLE pipe = openPipe(first.lockFolder());
            QVERIFY(pipe != INVALID_HANDLE_VALUE);
            DWORD written = 0;
            if (!said.isEmpty())
                QVERIFY(::WriteFile(pipe, said.constData(), DWORD(said.size()), &written, nullptr));
            // The running copy closes the line: the read ends without an answer.
            char answer[64];
            DWORD read = 0;
            QVERIFY(!::ReadFile(pipe, answer, sizeof answer, &read, nullptr) || read == 0);
            ::CloseHandle(pipe);
        }
        QCOMPARE(raised.count(), 0);

        SingleInstance later(QStringLiteral("skelvane"), game.path());
        QCOMPARE(later.claim(), SingleInstance::Claim::SameFolder);
        QTRY_COMPARE_WITH_TIMEOUT(raised.count(), 1, 5000);
    }
};

QTEST_MAIN(TestSingleInstanceWindows)
#include "tst_singleinstance_windows.moc"
