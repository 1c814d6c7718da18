// "Save as new game template!" on the "UFOPaedia" page: the question, the slot's
// "up.dat" rewritten from the table, its 1392 bytes at 471536 of the executable, and
// every failing step with its message and what it leaves behind.

#include "TestSupport.h"

#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cerrno>

using skel::FileStep;

namespace {

const QString Exe = QStringLiteral("UFO Defense.exe");
constexpr int kTemplateOffset = 471536;
constexpr int kTemplateLength = 1392;
constexpr int kStatusOffset = 8;

const QString kQuestion = QStringLiteral("Really save these UFOPaedia entries as the default for all new games?\r\n\r\n"
                                         "Note: this will overwrite default data in main executable!");

QString upFile(int slot)
{
    return QStringLiteral("game_%1/up.dat").arg(slot);
}

// Makes the n-th step `step` (from 1) on a file whose path ends in `fileEnd` fail with `err`.
void failNthStep(FileStep step, const QString &fileEnd, int nth, int err)
{
    auto seen = std::make_shared<int>(0);
    testing::failStep(
        [=](int s, const QString &path) { return s == int(step) && path.endsWith(fileEnd) && ++*seen == nth; }, err);
}

// The sample game with no slot chosen yet, the saved game in front; every question is
// answered with `answer`.
class Window : public testing::SavedGame {
public:
    explicit Window(QMessageBox::StandardButton answer = QMessageBox::Yes)
        : SavedGame({.slot = 0, .page = QStringLiteral("tabSaved"), .answer = answer})
    {
    }

    QToolButton *button(const QString &name) const { return get<QToolButton>(name); }

    // Edits the table without writing it: every entry researched, all but "Skyranger",
    // whose node is chosen and its status set back to "Not yet researched".
    void editEntries() const
    {
        const QString failure = testing::clickTreeNode(get<QTreeWidget>(QStringLiteral("twSavedUP")), 0, 0);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        auto *group = get<QWidget>(QStringLiteral("rgSavedUPStatus"));
        const auto items = group->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QTest::mouseClick(items.at(1), Qt::LeftButton, {}, QPoint(7, items.at(1)->height() / 2));
        press("sbSetAll");
        QTest::mouseClick(items.at(0), Qt::LeftButton, {}, QPoint(7, items.at(0)->height() / 2));
    }

    // The "up.dat" that the edits of editEntries make of a slot's file.
    static QByteArray edited(QByteArray up)
    {
        for (int n = 0; n < 116; ++n)
            up[n * 12 + kStatusOffset] = char(n == 0 ? 0 : 2);
        return up;
    }
};

// The executable with `up` at the template offset.
QByteArray withTemplate(QByteArray exe, const QByteArray &up)
{
    return exe.replace(kTemplateOffset, kTemplateLength, up);
}

} // namespace

class TestUfopaediaTemplate : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    // Edits not yet written reach the slot's "up.dat" and, byte for byte, the
    // template region; nothing else of the executable or the slot changes.
    void yesWritesSlotFileThenExecutable_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("slot 2") << 2;
        QTest::newRow("slot 3") << 3;
    }
    void yesWritesSlotFileThenExecutable()
    {
        QFETCH(int, slot);
        Window win;
        const QByteArray exe = win.dir.read(Exe);
        const QByteArray up = win.dir.read(upFile(slot));
        const QByteArray soldiers = win.dir.read(QStringLiteral("game_%1/soldier.dat").arg(slot));
        win.chooseSlot(slot);
        win.editEntries();
        win.press("sbSaveTemplateUP");

        QCOMPARE(win.boxes.seen.size(), 1);
        const testing::SeenBox &box = win.boxes.seen[0];
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, kQuestion);
        QCOMPARE(box.buttons.size(), 2);
        QVERIFY(box.buttons.contains(QMessageBox::Yes) && box.buttons.contains(QMessageBox::No));

        const QByteArray upNow = win.dir.read(upFile(slot));
        QCOMPARE(upNow, Window::edited(up));
        const QByteArray exeNow = win.dir.read(Exe);
        QCOMPARE(exeNow.mid(kTemplateOffset, kTemplateLength), upNow);
        QCOMPARE(exeNow, withTemplate(exe, upNow));
        QCOMPARE(win.dir.read(QStringLiteral("game_%1/soldier.dat").arg(slot)), soldiers);
        QCOMPARE(win.dir.strayFiles(QStringLiteral("game_%1").arg(slot), testing::SlotFiles), QStringList());
    }

    // A longer "up.dat" is recreated with its 116 records; the executable gets them.
    void longerSlotFileIsRecreated()
    {
        Window win;
        const QByteArray exe = win.dir.read(Exe);
        const QByteArray records = testing::randomBytes(kTemplateLength, 62);
        win.dir.write(upFile(1), records + QByteArray(40, '\x7f'));
        win.chooseSlot(1);
        win.press("sbSaveTemplateUP");
        QCOMPARE(win.boxes.texts(), QStringList{kQuestion});
        QCOMPARE(win.dir.read(upFile(1)), records);
        QCOMPARE(win.dir.read(Exe), withTemplate(exe, records));
    }

    void noLeavesBothFilesUntouched()
    {
        Window win(QMessageBox::No);
        const QByteArray exe = win.dir.read(Exe);
        const QByteArray up = win.dir.read(upFile(1));
        win.chooseSlot(1);
        win.editEntries();
        win.press("sbSaveTemplateUP");
        QCOMPARE(win.boxes.texts(), QStringList{kQuestion});
        QCOMPARE(win.dir.read(upFile(1)), up);
        QCOMPARE(win.dir.read(Exe), exe);
    }

    // The template writes the slot's own file: it waits, as "Write changes!" does,
    // until a slot load has completed.
    void templateNeedsACompletedSlotLoad()
    {
        Window win;
        const QByteArray exe = win.dir.read(Exe);
        const QByteArray up7 = win.dir.read(upFile(7));
        win.chooseSlot(1);
        QVERIFY(win.button("sbSaveTemplateUP")->isEnabled());
        win.chooseSlot(7);
        QCOMPARE(win.boxes.texts(), QStringList{"Selected saved game slot is empty."});
        QVERIFY(!win.button("sbSaveTemplateUP")->isEnabled());
        win.press("sbSaveTemplateUP");
        QCOMPARE(win.boxes.seen.size(), 1);
        QCOMPARE(win.dir.read(upFile(7)), up7);
        QCOMPARE(win.dir.read(Exe), exe);
        win.chooseSlot(2);
        QVERIFY(win.button("sbSaveTemplateUP")->isEnabled());
    }

    // Each file step fails in turn: one error box after the question, saying that
    // nothing was changed, and neither "up.dat" nor the executable changed.
    void everyStepFails_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("file"); // the end of the file's path
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        const QString up = QStringLiteral("/game_2/up.dat");
        const QString exePath = QLatin1Char('/') + Exe;
        // Reading "up.dat" as it is now.
        QTest::newRow("open up.dat") << int(FileStep::Open) << up << 1 << EMFILE << "Too many open files.";
        QTest::newRow("read up.dat") << int(FileStep::Read) << up << 1 << int(skel::ShortRead)
                                     << "Read beyond end of file.";
        QTest::newRow("close read up.dat")
            << int(FileStep::Close) << up << 1 << ENOENT << "The specified file was not found.";
        // Recreating "up.dat".
        QTest::newRow("create up.dat") << int(FileStep::Create) << up << 1 << EACCES << "File access denied.";
        QTest::newRow("write up.dat") << int(FileStep::Write) << up << 1 << ENOSPC << "Disk full.";
        QTest::newRow("sync up.dat") << int(FileStep::Sync) << up << 1 << EIO << testing::ioErrorText();
        QTest::newRow("close new up.dat") << int(FileStep::Close) << up << 2 << EIO << testing::ioErrorText();
        QTest::newRow("rename up.dat") << int(FileStep::Rename) << up << 1 << EPERM << "File access denied.";
        QTest::newRow("sync slot folder") << int(FileStep::SyncFolder) << up << 1 << EIO << testing::ioErrorText();
        // Patching the executable.
        QTest::newRow("open exe, read-only")
            << int(FileStep::OpenToWrite) << exePath << 1 << EACCES << "File access denied.";
        QTest::newRow("open exe, immutable")
            << int(FileStep::OpenToWrite) << exePath << 1 << EPERM << "File access denied.";
        QTest::newRow("read exe") << int(FileStep::Read) << exePath << 1 << EIO << testing::ioErrorText();
        QTest::newRow("seek exe") << int(FileStep::Seek) << exePath << 2 << EIO << testing::ioErrorText();
        QTest::newRow("write exe") << int(FileStep::Write) << exePath << 1 << ENOSPC << "Disk full.";
        QTest::newRow("sync exe") << int(FileStep::Sync) << exePath << 1 << EIO << testing::ioErrorText();
        QTest::newRow("close exe") << int(FileStep::Close) << exePath << 2 << EIO << testing::ioErrorText();
    }
    void everyStepFails()
    {
        QFETCH(int, step);
        QFETCH(QString, file);
        QFETCH(int, nth);
        QFETCH(int, err);
        QFETCH(QString, message);
        Window win;
        win.chooseSlot(2);
        // A first run makes whatever the run does once per file before it first
        // overwrites one, so that the failing run's steps are the command's own.
        win.press("sbSaveTemplateUP");
        win.boxes.seen.clear();
        const QByteArray exe = win.dir.read(Exe);
        const QByteArray up = win.dir.read(upFile(2));
        win.editEntries();
        failNthStep(FileStep(step), file, nth, err);
        win.press("sbSaveTemplateUP");

        QCOMPARE(win.boxes.texts(), (QStringList{kQuestion, message}));
        QCOMPARE(win.boxes.seen[1].title, QStringLiteral("Skelvane"));
        QCOMPARE(win.boxes.seen[1].icon, QMessageBox::Critical);
        QCOMPARE(win.boxes.seen[1].buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY2(win.boxes.seen[1].informative.endsWith(QLatin1String("\nNothing was changed.")),
                 qPrintable(win.boxes.seen[1].informative));
        QCOMPARE(win.dir.read(upFile(2)), up);
        QCOMPARE(win.dir.read(Exe), exe);
        QCOMPARE(win.dir.strayFiles("game_2", testing::SlotFiles), QStringList());

        // Once the fault is gone the command can be run again.
        testing::clearFaults();
        win.press("sbSaveTemplateUP");
        QCOMPARE(win.boxes.seen.size(), 3);
        const QByteArray upNew = Window::edited(up);
        QCOMPARE(win.dir.read(upFile(2)), upNew);
        QCOMPARE(win.dir.read(Exe), withTemplate(exe, upNew));
    }
};

QTEST_MAIN(TestUfopaediaTemplate)
#include "tst_ufopaediatemplate.moc"
