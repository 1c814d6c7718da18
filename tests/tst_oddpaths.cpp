// Game files that are not plain files: links to files and folders outside the
// game folder or to another slot, links that loop or lead nowhere, and a FIFO, a
// folder or a device in a game file's place. Every load and write gives its
// message at once, writes through links to their targets (the links stay links),
// and touches nothing but those files and the run's own backups.

#include "TestSupport.h"

#include "window/TAMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum class Kind { LinkOutside, LinkOtherSlot, Loop, Dangling, Fifo, Folder, Device };
enum class Action { Load, Write };

const QStringList kSlotWritten = {"liglob.dat",  "iglob.dat", "facil.dat", "astore.dat",
                                  "soldier.dat", "base.dat",  "up.dat"};

#ifdef _WIN32
// Windows has no alarm signal: the test runner's limit ends a file step that blocks.
class HangGuard {
public:
    explicit HangGuard(unsigned) {}
};
#else
// Ends the test at once when a file step blocks, instead of at the test runner's limit.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds)
    {
        std::signal(SIGALRM, &HangGuard::hung);
        ::alarm(seconds);
    }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    static void hung(int)
    {
        static const char text[] = "FAIL: a file step blocked\n";
        if (::write(STDERR_FILENO, text, sizeof text - 1) < 0) {
            // Nothing more to tell.
        }
        ::_exit(1);
    }
};

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}
#endif

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The files a command writes, relative to the game folder: a slot's, or with slot 0 the fixed values'.
QStringList writtenBy(int slot)
{
    if (slot == 0)
        return {"UFO Defense.exe", "geodata/obdata.dat"};
    QStringList out;
    for (const QString &name : kSlotWritten)
        out << QStringLiteral("game_%1/%2").arg(slot).arg(name);
    return out;
}

QByteArray readThrough(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void removeEntry(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isDir() && !entry.isSymLink())
        QVERIFY(QDir(path).removeRecursively());
    else
        QVERIFY(QFile::remove(path));
}

void link(const QString &target, const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(target);
    QFAIL(qPrintable("no link is made on Windows: " + path));
#else
    QCOMPARE(::symlink(local(target).constData(), local(path).constData()), 0);
#endif
}

// Puts the odd thing of `kind` in the place of the game folder's entry `path`.
void makeOdd(Kind kind, const QString &path, const QString &outside)
{
    const QString name = QFileInfo(path).fileName();
    switch (kind) {
    case Kind::LinkOutside: {
        // The entry moves out of the game folder, whole, and a link leads to it.
        const QString moved = outside + QLatin1Char('/') + name;
        QVERIFY(QDir().rename(path, moved));
        link(moved, path);
        return;
    }
    case Kind::LinkOtherSlot:
        // game_2/soldier.dat leads to game_1/soldier.dat, or game_2 to game_1.
        removeEntry(path);
        link(path.endsWith(QLatin1String("/game_2")) ? QStringLiteral("game_1") : "../game_1/" + name, path);
        return;
    case Kind::Loop:
        removeEntry(path);
        link(name, path);
        return;
    case Kind::Dangling:
        removeEntry(path);
        link(outside + QStringLiteral("/nothing"), path);
        return;
    case Kind::Fifo:
        removeEntry(path);
#ifndef _WIN32
        QCOMPARE(::mkfifo(local(path).constData(), 0666), 0);
#endif
        return;
    case Kind::Folder:
        removeEntry(path);
        QVERIFY(QDir().mkdir(path));
        return;
    case Kind::Device:
        removeEntry(path);
        link(QStringLiteral("/dev/zero"), path);
        return;
    }
}

void editFor(TAMain &w, int slot)
{
    if (slot != 0) {
        testing::editEverySlotFile(w);
        return;
    }
    w.fixedTables().CraftTable[0].setFuel(w.fixedTables().CraftTable[0].fuel() ^ 1);
    w.fixedTables().ObjectTable[5].setWeight(w.fixedTables().ObjectTable[5].weight() ^ 1);
}

// Loads what the command writes (the fixed values are loaded by the start-up), edits it and writes it.
void loadFor(TAMain &w, int slot)
{
    if (slot != 0)
        testing::chooseSlot(w, slot);
}

void writeFor(TAMain &w, int slot)
{
    testing::press(&w, slot != 0 ? QStringLiteral("sbSavedWrite") : QStringLiteral("sbFixedWrite"));
}

} // namespace

class TestOddPaths : public QObject {
    Q_OBJECT

    QTemporaryDir m_sample;
    // What each command writes into a plain game folder, by file.
    QMap<int, QMap<QString, QByteArray>> m_written;

    void fill(const testing::GameDir &dir) const
    {
        QDirIterator it(m_sample.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            dir.write(QDir(m_sample.path()).relativeFilePath(path), readThrough(path));
        }
    }

    // Every entry of the game folder and of the folder outside it.
    static QMap<QString, QByteArray> state(const QString &root, const QString &outside)
    {
        QMap<QString, QByteArray> all;
        const auto add = [&all](const QString &prefix, const QMap<QString, QByteArray> &entries) {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                all[prefix + it.key()] = it.value();
        };
        add(QStringLiteral("game:"), testing::snapshot(root));
        add(QStringLiteral("outside:"), testing::snapshot(outside));
        return all;
    }

    // The same without the writers' lock, which a write takes whether it writes or not.
    static QMap<QString, QByteArray> withoutLock(QMap<QString, QByteArray> all)
    {
        all.remove(QStringLiteral("game:skelvane-backups/writer.lock"));
        return all;
    }

    // The question a write asks about the files of a slot that now lead to another slot's.
    static QString question(const QString &entry)
    {
        QStringList files;
        if (entry == QLatin1String("game_2")) {
            for (const char *name :
                 {"liglob.dat", "iglob.dat", "facil.dat", "astore.dat", "soldier.dat", "base.dat", "up.dat"})
                files << QStringLiteral("game_2/") + QLatin1String(name);
        } else {
            files << entry;
        }
        const QString names = files.size() == 1 ? files[0]
                                                : files.mid(0, files.size() - 1).join(QStringLiteral(", ")) +
                                                      QStringLiteral(" and ") + files.last();
        return names + (files.size() == 1 ? QStringLiteral(" changed on disk since it was loaded, perhaps by the game.")
                                          : QStringLiteral(" changed on disk since they were loaded, perhaps by the "
                                                           "game."));
    }

    static QString keyOf(const QString &path, const QString &root, const QString &outside)
    {
        if (path.startsWith(root + QLatin1Char('/')))
            return QStringLiteral("game:") + path.mid(root.size() + 1);
        if (path.startsWith(outside + QLatin1Char('/')))
            return QStringLiteral("outside:") + path.mid(outside.size() + 1);
        return path;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QProcess::execute(QStringLiteral(SKELVANE_SAMPLE_BIN), {m_sample.path()}), 0);
        for (int slot : {0, 1, 2}) {
            testing::GameDir dir;
            fill(dir);
            testing::BoxAnswerer boxes;
            auto w = testing::makeWindow(&boxes);
            loadFor(*w, slot);
            editFor(*w, slot);
            writeFor(*w, slot);
            QCOMPARE(boxes.texts(), QStringList());
            for (const QString &file : writtenBy(slot))
                m_written[slot][file] = dir.read(file);
        }
    }

    void nonPlainPaths_data()
    {
        QTest::addColumn<QString>("entry"); // what is replaced, relative to the game folder
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("slot"); // the slot loaded and written; 0 for the fixed values
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message"); // empty when the command goes through

        struct Case {
            const char *name;
            Kind kind;
            QString message;
        };
        const QList<Case> cases = {
            {"link to a file outside", Kind::LinkOutside, QString()},
            {"link loop", Kind::Loop, QStringLiteral("I/O error %1.").arg(ELOOP)},
            {"link to nothing", Kind::Dangling, QStringLiteral("The specified file was not found.")},
            {"FIFO", Kind::Fifo, QStringLiteral("File access denied.")},
            {"folder", Kind::Folder, QStringLiteral("File access denied.")},
            {"device", Kind::Device, QStringLiteral("File access denied.")},
        };
        for (Action action : {Action::Load, Action::Write}) {
            const char *verb = action == Action::Load ? "load" : "write";
            const auto row = [&](const QString &entry, const char *what, Kind kind, int slot, const QString &message) {
                QTest::addRow("%s, %s: %s", verb, qPrintable(entry), what)
                    << entry << int(kind) << slot << int(action) << message;
            };
            for (const QString &file : {QStringLiteral("game_1/soldier.dat"), QStringLiteral("game_1/liglob.dat"),
                                        QStringLiteral("UFO Defense.exe"), QStringLiteral("geodata/obdata.dat")}) {
                const int slot = file.startsWith(QLatin1String("game_1")) ? 1 : 0;
                for (const Case &c : cases)
                    row(file, c.name, c.kind, slot, c.message);
                if (slot != 0)
                    row("game_2/" + QFileInfo(file).fileName(), "link to another slot's file", Kind::LinkOtherSlot, 2,
                        QString());
            }
            row(QStringLiteral("game_1"), "slot folder linked from outside", Kind::LinkOutside, 1, QString());
            row(QStringLiteral("game_2"), "slot folder linked to another slot", Kind::LinkOtherSlot, 2, QString());
        }
    }
    void nonPlainPaths()
    {
        QFETCH(QString, entry);
        QFETCH(int, kind);
        QFETCH(int, slot);
        QFETCH(int, action);
        QFETCH(QString, message);
#ifdef _WIN32
        if (Kind(kind) != Kind::Folder)
            QSKIP("links, FIFOs and devices in a game file's place are made with POSIX calls; Windows has no FIFOs "
                  "or devices in a folder, and making a link there takes a privilege a player does not have");
#endif
        const HangGuard guard(60);
        testing::GameDir dir;
        fill(dir);
        QTemporaryDir outsideDir;
        const QString root = canonical(dir.path());
        const QString outside = canonical(outsideDir.path());
        const bool fails = !message.isEmpty();
        const QStringList expectedBoxes = fails ? QStringList{message} : QStringList();
        testing::BoxAnswerer boxes;

        if (Action(action) == Action::Load) {
            makeOdd(Kind(kind), root + QLatin1Char('/') + entry, outside);
            const auto before = state(root, outside);
            auto w = testing::makeWindow(&boxes);
            loadFor(*w, slot);
            QCOMPARE(boxes.texts(), expectedBoxes);
            if (fails)
                QCOMPARE(boxes.seen[0].informative, entry);
            else if (slot != 0)
                QCOMPARE(testing::child<QListWidget>(w.get(), "lbSoldiers")->count(), 250);
            else
                QCOMPARE(testing::child<QListWidget>(w.get(), "lbWeapons")->count(), 18);
            QCOMPARE(state(root, outside), before);
            return;
        }

        auto w = testing::makeWindow(&boxes);
        loadFor(*w, slot);
        QCOMPARE(boxes.texts(), QStringList());
        makeOdd(Kind(kind), root + QLatin1Char('/') + entry, outside);
        // A file that leads to another slot's now holds what the window did not load: the
        // write asks first, and is told to write over it.
        QStringList asked = expectedBoxes;
        if (Kind(kind) == Kind::LinkOtherSlot) {
            asked = QStringList{question(entry)};
            boxes.answerWith(QMessageBox::Save);
        }
        editFor(*w, slot);
        // What each written file reads as through its name, and the file it leads to.
        QMap<QString, QByteArray> seen;
        QStringList targets;
        if (!fails) {
            for (const QString &file : writtenBy(slot)) {
                seen[file] = readThrough(root + QLatin1Char('/') + file);
                targets << keyOf(canonical(root + QLatin1Char('/') + file), root, outside);
            }
        }
        const auto before = state(root, outside);
        writeFor(*w, slot);
        const auto after = state(root, outside);
        QCOMPARE(boxes.texts(), asked);
        if (fails) {
            QCOMPARE(boxes.seen[0].informative, entry + QStringLiteral("\nNothing was changed."));
            QCOMPARE(withoutLock(after), withoutLock(before)); // nothing written, not even a backup
            return;
        }
        boxes.seen.clear();

        // Each file got its new content through its name; the funds patch keeps the target's other bytes.
        for (const QString &file : writtenBy(slot)) {
            const QByteArray written = m_written[slot][file];
            const QByteArray expected =
                file.endsWith(QLatin1String("liglob.dat")) ? written.left(4) + seen[file].mid(4) : written;
            QVERIFY2(readThrough(root + QLatin1Char('/') + file) == expected, qPrintable(file));
        }
        // Nothing else changed but the files the names lead to (links stay links), and the backups
        // are the written files under their own names in the run's folder, as they read before.
        const QStringList runs =
            QDir(root + QStringLiteral("/skelvane-backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(runs.size(), 1);
        const QString run = QStringLiteral("game:skelvane-backups/") + runs[0] + QLatin1Char('/');
        QStringList backups;
        QStringList expectedBackups;
        for (const QString &file : writtenBy(slot))
            expectedBackups << run + file;
        for (const QString &key : after.keys()) {
            if (key.startsWith(run))
                backups << key;
            else if (before.value(key) != after.value(key) && !withoutLock({{key, {}}}).isEmpty())
                QVERIFY2(targets.contains(key), qPrintable(key + " changed"));
        }
        for (const QString &key : before.keys())
            QVERIFY2(after.contains(key), qPrintable(key + " is gone"));
        std::sort(expectedBackups.begin(), expectedBackups.end());
        QCOMPARE(backups, expectedBackups);
        for (const QString &file : writtenBy(slot))
            QVERIFY2(after[run + file] == seen[file], qPrintable(file));

        // A second run writes the same files again; the first run's backups stay as they were.
        w.reset();
        auto second = testing::makeWindow(&boxes);
        loadFor(*second, slot);
        editFor(*second, slot);
        writeFor(*second, slot);
        QCOMPARE(boxes.texts(), QStringList());
        const auto later = state(root, outside);
        for (const QString &key : backups)
            QVERIFY2(later[key] == after[key], qPrintable(key));
        QCOMPARE(QDir(root + QStringLiteral("/skelvane-backups")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 2);
    }
};

QTEST_MAIN(TestOddPaths)
#include "tst_oddpaths.moc"
