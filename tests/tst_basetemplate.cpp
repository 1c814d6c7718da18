// "Save as new game template!": record 1 of the slot's "base.dat" as it lies on disk
// goes into the executable's new-game base, after a confirmation; every file step
// that fails ends the command with its message and loses nothing.

#include "TestSupport.h"

#include "app/ValidatedEdit.h"
#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <memory>

namespace {

constexpr int kTemplateOffset = 455112;
constexpr int kRecordSize = 292;
const QString kExe = QStringLiteral("UFO Defense.exe");
const QString kBaseFile = QStringLiteral("game_1/base.dat");
const QString kQuestion = QStringLiteral("Really save this base info as the default for all new games?\r\n\r\n"
                                         "Note: this will overwrite default data in main executable!");

// Eight records of their own pattern; record 1 carries a byte 15 that the slot load
// drops but the template must take.
QByteArray baseFile()
{
    QByteArray bytes = testing::randomBytes(8 * kRecordSize, 7);
    for (int n = 0; n < 8; ++n) {
        bytes.replace(n * kRecordSize, 16, QByteArray("Base ") + QByteArray::number(n + 1).leftJustified(11, '\0'));
        bytes[n * kRecordSize + 15] = char(0x41 + n);
        for (int cell = 0; cell < 36; ++cell) {
            bytes[n * kRecordSize + 22 + cell] = char(cell % 20);
            bytes[n * kRecordSize + 58 + cell] = char(cell % 4);
        }
    }
    return bytes;
}

// The sample game whose slot 1 holds the pattern bases, with the window on the
// "Bases" page after the player chose slot 1.
struct TemplateGame : testing::SavedGame {
    TemplateGame()
        : SavedGame({.page = QStringLiteral("tabBases"),
                     .prepare = [](const testing::GameDir &folder) { folder.write(kBaseFile, baseFile()); }})
    {
    }

    // Changes the days of cell 0 of base n in the window, without writing.
    void editDays(int n, const QString &days) const
    {
        clickRow(QStringLiteral("lbBasesBase"), n - 1);
        testing::clickCell(get<QTableWidget>(QStringLiteral("sgFacilities")), 0, 0);
        auto *field = get<ValidatedEdit>(QStringLiteral("veBaseDays"));
        field->selectAll();
        QTest::keyClicks(field, days);
    }
    void saveTemplate() const
    {
        QTest::mouseClick(get<QToolButton>(QStringLiteral("sbSaveTemplateBase")), Qt::LeftButton);
    }

    QByteArray exeTemplate() const { return dir.read(kExe).mid(kTemplateOffset, kRecordSize); }
    // The executable without its template region.
    static QByteArray outsideTemplate(const QByteArray &exe)
    {
        return exe.left(kTemplateOffset) + exe.mid(kTemplateOffset + kRecordSize);
    }

    const QByteArray exeBefore = before(kExe);
    const QByteArray baseBefore = before(kBaseFile);
};

} // namespace

class TestBaseTemplate : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void yesWritesRecord1AsItLiesOnDisk()
    {
        TemplateGame game;
        QVERIFY(game.exeTemplate() != game.baseBefore.left(kRecordSize));
        // Unwritten edits of base 3 and of base 1 stay out of the template.
        game.editDays(3, QStringLiteral("99"));
        game.editDays(1, QStringLiteral("98"));
        {
            game.boxes.answerWith(QMessageBox::Yes);
            game.saveTemplate();
            QCOMPARE(game.boxes.seen.size(), 1);
            const testing::SeenBox &box = game.boxes.seen.first();
            QCOMPARE(box.title, QStringLiteral("Warning"));
            QCOMPARE(box.icon, QMessageBox::Warning);
            QCOMPARE(box.text, kQuestion);
            QCOMPARE(box.buttons.size(), 2);
            QVERIFY(box.buttons.contains(QMessageBox::Yes) && box.buttons.contains(QMessageBox::No));
            QCOMPARE(box.defaultButton, QMessageBox::Yes);
            const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
            // Centred before it is shown; its final size may still shift it by a few pixels.
            QVERIFY2((box.centre - screenCentre).manhattanLength() <= 40,
                     qPrintable(QStringLiteral("box centre %1,%2, screen centre %3,%4")
                                    .arg(box.centre.x())
                                    .arg(box.centre.y())
                                    .arg(screenCentre.x())
                                    .arg(screenCentre.y())));
        }
        const QByteArray exe = game.dir.read(kExe);
        QCOMPARE(exe.size(), game.exeBefore.size());
        QCOMPARE(game.exeTemplate(), game.baseBefore.left(kRecordSize));
        QCOMPARE(quint8(game.exeTemplate()[15]), quint8(0x41));
        QCOMPARE(TemplateGame::outsideTemplate(exe), TemplateGame::outsideTemplate(game.exeBefore));
        QCOMPARE(game.dir.read(kBaseFile), game.baseBefore);

        // A second Yes writes the same bytes again.
        game.saveTemplate();
        QCOMPARE(game.dir.read(kExe), exe);
    }

    void afterWritingTheTemplateTakesTheWrittenRecord()
    {
        TemplateGame game;
        game.editDays(1, QStringLiteral("42"));
        QTest::mouseClick(game.get<QToolButton>("sbSavedWrite"), Qt::LeftButton);
        game.boxes.answerWith(QMessageBox::Yes);
        game.saveTemplate();
        QByteArray expected = game.baseBefore.left(kRecordSize);
        expected[15] = 0; // the slot write puts 0 there
        expected[58] = 42;
        QCOMPARE(game.exeTemplate(), expected);
        QCOMPARE(game.exeTemplate(), game.dir.read(kBaseFile).left(kRecordSize));
    }

    void noLeavesBothFilesUntouched()
    {
        TemplateGame game;
        game.boxes.answerWith(QMessageBox::No);
        game.saveTemplate();
        QCOMPARE(game.boxes.seen.size(), 1);
        QCOMPARE(game.dir.read(kExe), game.exeBefore);
        QCOMPARE(game.dir.read(kBaseFile), game.baseBefore);
    }

    void aFailingStepEndsTheCommand_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("afterWrite"); // fails only once the template's bytes were written
        QTest::newRow("open base.dat") << int(skel::FileStep::Open) << kBaseFile << ENOENT
                                       << "The specified file was not found." << false;
        QTest::newRow("read base.dat") << int(skel::FileStep::Read) << kBaseFile << EIO << testing::ioErrorText()
                                       << false;
        QTest::newRow("short base.dat") << int(skel::FileStep::Read) << kBaseFile << skel::ShortRead
                                        << "Read beyond end of file." << false;
        QTest::newRow("close base.dat") << int(skel::FileStep::Close) << kBaseFile << EIO << testing::ioErrorText()
                                        << false;
        QTest::newRow("open executable") << int(skel::FileStep::Open) << kExe << EACCES << "File access denied."
                                         << false;
        QTest::newRow("executable read-only")
            << int(skel::FileStep::OpenToWrite) << kExe << EACCES << "File access denied." << false;
        QTest::newRow("seek executable") << int(skel::FileStep::Seek) << kExe << EINVAL << "I/O error 22." << false;
        QTest::newRow("write executable") << int(skel::FileStep::Write) << kExe << ENOSPC << "Disk full." << false;
        QTest::newRow("flush executable") << int(skel::FileStep::Sync) << kExe << EIO << testing::ioErrorText() << true;
        QTest::newRow("close executable")
            << int(skel::FileStep::Close) << kExe << EIO << testing::ioErrorText() << true;
    }

    void aFailingStepEndsTheCommand()
    {
        QFETCH(int, step);
        QFETCH(QString, file);
        QFETCH(int, err);
        QFETCH(QString, message);
        QFETCH(bool, afterWrite);
        TemplateGame game;
        // The step on the game's own file (not on a backup copy of it).
        const QString target = QFileInfo(game.dir.file(file)).canonicalFilePath();
        auto wrote = std::make_shared<bool>(false);
        testing::failStep(
            [=](int s, const QString &path) {
                if (QFileInfo(path).canonicalFilePath() != target)
                    return false;
                if (s == int(skel::FileStep::Write))
                    *wrote = true;
                return s == step && (!afterWrite || *wrote);
            },
            err);
        game.boxes.answerWith(QMessageBox::Yes);
        game.saveTemplate();
        QCOMPARE(game.boxes.seen.size(), 2);
        const testing::SeenBox &box = game.boxes.seen.at(1);
        QCOMPARE(box.title, QStringLiteral("Skelvane"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.text, message);
        QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY2(box.informative.endsWith(QLatin1String("\nNothing was changed.")), qPrintable(box.informative));
        // Nothing changed: the slot file is only read, and the executable, patched
        // already when its flush fails, gets its bytes back.
        QCOMPARE(game.dir.read(kBaseFile), game.baseBefore);
        QCOMPARE(game.dir.read(kExe), game.exeBefore);
    }

    void aBaseFileShorterThanARecordLeavesTheExecutable()
    {
        TemplateGame game;
        // The file was cut after the slot was loaded.
        game.dir.write(kBaseFile, game.baseBefore.left(kRecordSize - 1));
        game.boxes.answerWith(QMessageBox::Yes);
        game.saveTemplate();
        QCOMPARE(game.boxes.seen.size(), 2);
        QCOMPARE(game.boxes.seen.at(1).text, QStringLiteral("Read beyond end of file."));
        QCOMPARE(game.dir.read(kExe), game.exeBefore);
    }
};

QTEST_MAIN(TestBaseTemplate)
#include "tst_basetemplate.moc"
