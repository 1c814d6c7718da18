// The file layer: error texts, the fault seam, and the replace that never loses
// the old file.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "core/FixedData.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace skel;

class TestFileLayer : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void errorTexts_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("folderMissing");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file") << ENOENT << false << "The specified file was not found";
        QTest::newRow("missing folder") << ENOENT << true << "Invalid file name - %s";
        QTest::newRow("not a folder") << ENOTDIR << true << "Invalid file name - %s";
        QTest::newRow("EMFILE") << EMFILE << false << "Too many open files";
        QTest::newRow("ENFILE") << ENFILE << false << "Too many open files";
        QTest::newRow("EACCES") << EACCES << false << "File access denied";
        QTest::newRow("EPERM (immutable)") << EPERM << false << "File access denied";
        QTest::newRow("EROFS") << EROFS << false << "File access denied";
        QTest::newRow("EISDIR (a folder)") << EISDIR << false << "File access denied";
        QTest::newRow("ENOSPC") << ENOSPC << false << "Disk full";
        QTest::newRow("EDQUOT") << EDQUOT << false << "Disk full";
        QTest::newRow("EIO") << EIO << false << "I/O error 5";
        QTest::newRow("EBUSY") << EBUSY << false << "I/O error 16";
    }
    void errorTexts()
    {
        QFETCH(int, err);
        QFETCH(bool, folderMissing);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(fileErrorText(fileErrorKindForErrno(err, folderMissing), err)), text);
    }

    void realFailuresAreReportedByKind()
    {
        testing::GameDir dir;
        dir.write("short.dat", QByteArray(10, 'x'));
        const auto expectKind = [](auto &&action, FileErrorKind kind) {
            try {
                action();
            } catch (const FileError &e) {
                QCOMPARE(int(e.kind()), int(kind));
                return;
            }
            QFAIL("no error reported");
        };
        expectKind([&] { GameFile::openExisting(dir.file("absent.dat").toStdString()); }, FileErrorKind::FileNotFound);
        expectKind([&] { GameFile::openExisting(dir.file("nofolder/absent.dat").toStdString()); },
                   FileErrorKind::PathNotFound);
        expectKind(
            [&] {
                GameFile f = GameFile::openExisting(dir.file("short.dat").toStdString());
                std::uint8_t buf[11];
                f.read(buf, sizeof buf);
            },
            FileErrorKind::ReadBeyondEnd);
        expectKind(
            [&] {
                replaceFile(dir.file("nofolder/new.dat").toStdString(), {1, 2});
            },
            FileErrorKind::PathNotFound);
    }

    void seamFailsTheChosenStep()
    {
        testing::GameDir dir;
        dir.write("a.dat", QByteArray(8, 'a'));
        testing::failStep([](int step, const QString &) { return step == int(FileStep::Seek); }, EIO);
        GameFile f = GameFile::openExisting(dir.file("a.dat").toStdString());
        try {
            f.seek(2);
            QFAIL("seek did not fail");
        } catch (const FileError &e) {
            QCOMPARE(QString::fromStdString(e.text()), QStringLiteral("I/O error 5"));
        }
        // The hook fails once; the next seek goes through.
        f.seek(2);
    }

    void failedReplaceKeepsOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("newContent");
        QTest::newRow("create") << int(FileStep::Create) << false;
        QTest::newRow("write") << int(FileStep::Write) << false;
        QTest::newRow("sync") << int(FileStep::Sync) << false;
        QTest::newRow("close") << int(FileStep::Close) << false;
        QTest::newRow("rename") << int(FileStep::Rename) << false;
        // The rename has happened when the folder flush fails: the file is wholly new.
        QTest::newRow("sync folder") << int(FileStep::SyncFolder) << true;
    }
    void failedReplaceKeepsOldFile()
    {
        QFETCH(int, step);
        QFETCH(bool, newContent);
        testing::GameDir dir;
        const QByteArray old = testing::randomBytes(300, 7);
        dir.write("geodata/obdata.dat", old);
        ::chmod(dir.file("geodata/obdata.dat").toLocal8Bit().constData(), 0640);
        const std::vector<std::uint8_t> fresh(4320, 0x5A);

        testing::failStep([step](int s, const QString &) { return s == step; }, ENOSPC);
        try {
            replaceFile(dir.file("geodata/obdata.dat").toStdString(), fresh);
            QFAIL("the replace did not fail");
        } catch (const FileError &e) {
            QCOMPARE(QString::fromStdString(e.text()), QStringLiteral("Disk full"));
        }
        const QByteArray now = dir.read("geodata/obdata.dat");
        QCOMPARE(now, newContent ? QByteArray(4320, 0x5A) : old);
        QCOMPARE(dir.strayFiles("geodata", {"obdata.dat"}), QStringList());
        struct stat st {};
        ::stat(dir.file("geodata/obdata.dat").toLocal8Bit().constData(), &st);
        QCOMPARE(int(st.st_mode & 0777), 0640);
    }

    void replaceKeepsPermissionsAndLength()
    {
        testing::GameDir dir;
        dir.write("x.dat", QByteArray(5000, 'o'));
        ::chmod(dir.file("x.dat").toLocal8Bit().constData(), 0604);
        replaceFile(dir.file("x.dat").toStdString(), std::vector<std::uint8_t>(12, 1));
        QCOMPARE(dir.read("x.dat"), QByteArray(12, 1));
        struct stat st {};
        ::stat(dir.file("x.dat").toLocal8Bit().constData(), &st);
        QCOMPARE(int(st.st_mode & 0777), 0604);
        QCOMPARE(dir.strayFiles("", {"x.dat"}), QStringList());
    }

    void patchNeverChangesLength()
    {
        testing::GameDir dir;
        dir.write("p.dat", QByteArray(100, 0));
        GameFile f = GameFile::openToPatch(dir.file("p.dat").toStdString());
        const std::uint8_t bytes[2] = {138, 2};
        f.seek(50);
        f.write(bytes, 2);
        f.close();
        const QByteArray now = dir.read("p.dat");
        QCOMPARE(now.size(), 100);
        QCOMPARE(quint8(now[50]), quint8(138));
        QCOMPARE(quint8(now[51]), quint8(2));
    }

    void patchPastTheEndIsRefused()
    {
        testing::GameDir dir;
        const QByteArray old = testing::randomBytes(100, 3);
        dir.write("p.dat", old);
        GameFile f = GameFile::openToPatch(dir.file("p.dat").toStdString());
        const std::uint8_t bytes[4] = {1, 2, 3, 4};
        f.seek(98);
        try {
            f.write(bytes, 4);
            QFAIL("a patch past the end was written");
        } catch (const FileError &e) {
            QCOMPARE(QString::fromStdString(e.text()), QStringLiteral("Read beyond end of file"));
        }
        f.close();
        QCOMPARE(dir.read("p.dat"), old);
    }

    // A copy keeps the source's permission bits and never replaces a file that has its name.
    void copyKeepsPermissionsAndNeverReplaces()
    {
        testing::GameDir dir;
        const QByteArray content = testing::randomBytes(3000, 5);
        dir.write("save.dat", content);
        dir.write("taken.dat", "mine");
        ::chmod(dir.file("save.dat").toLocal8Bit().constData(), 0600);
        GameFile source = GameFile::openExisting(dir.file("save.dat").toStdString());
        copyToNewFile(source, GamePath(dir.file("copy.dat").toStdString(), "copy.dat"));
        QCOMPARE(dir.read("copy.dat"), content);
        struct stat st {};
        ::stat(dir.file("copy.dat").toLocal8Bit().constData(), &st);
        QCOMPARE(int(st.st_mode & 0777), 0600);
        try {
            copyToNewFile(source, GamePath(dir.file("taken.dat").toStdString(), "taken.dat"));
            QFAIL("an existing file was replaced");
        } catch (const FileError &e) {
            QCOMPARE(QString::fromStdString(e.text()), QStringLiteral("I/O error %1").arg(EEXIST));
            QCOMPARE(QString::fromStdString(e.name()), QStringLiteral("taken.dat"));
        }
        QCOMPARE(dir.read("taken.dat"), QByteArray("mine"));
        QCOMPARE(dir.strayFiles("", {"save.dat", "taken.dat", "copy.dat"}), QStringList());
    }

    void executableRegionsFitAndDoNotOverlap()
    {
        for (std::size_t i = 0; i < ExeRegions.size(); ++i) {
            QVERIFY(ExeRegions[i].end() <= 495616u);
            QCOMPARE(std::size_t(ExeRegions[i].id), i);
            for (std::size_t j = i + 1; j < ExeRegions.size(); ++j) {
                const bool apart =
                    ExeRegions[i].end() <= ExeRegions[j].offset || ExeRegions[j].end() <= ExeRegions[i].offset;
                QVERIFY2(
                    apart,
                    qPrintable(
                        QStringLiteral("%1 overlaps %2")
                            .arg(QString::fromUtf8(ExeRegions[i].name.data(), qsizetype(ExeRegions[i].name.size())))
                            .arg(QString::fromUtf8(ExeRegions[j].name.data(), qsizetype(ExeRegions[j].name.size())))));
            }
        }
    }
};

QTEST_MAIN(TestFileLayer)
#include "tst_filelayer.moc"
