// The fixed game values: load at start-up, "Write changes!", and every failing
// step of both with its message and what it leaves behind.

#include "FixedPagesTesting.h"

#include "core/FileLayer.h"
#include "core/FixedData.h"

#include <QComboBox>
#include <QListWidget>
#include <QSize>
#include <QTest>
#include <QToolButton>

#include <cerrno>

using namespace fixedpages;
using skel::FileStep;

namespace {

// True for a step on the executable (onExe) or on the object file (!onExe).
bool targets(const QString &path, bool onExe)
{
    return path.endsWith(onExe ? QStringLiteral("UFO Defense.exe") : QStringLiteral("obdata.dat")) &&
           !path.contains(QStringLiteral("skelvane-backups"));
}

// A user's gesture on a control of the fixed values' pages: a row clicked in a list, an item
// chosen in a drop-down list, or a text typed over a field's.
struct Gesture {
    const char *control;
    int row = -1;
    const char *typed = nullptr;
};

void perform(const FixedGame &game, const Gesture &gesture)
{
    QWidget *control = game.get<QWidget>(QString::fromLatin1(gesture.control));
    testing::showPageOf(control);
    if (gesture.typed)
        testing::retype(qobject_cast<QLineEdit *>(control), QString::fromLatin1(gesture.typed));
    else if (auto *list = qobject_cast<QListWidget *>(control))
        testing::clickRow(list, gesture.row);
    else
        testing::chooseItem(qobject_cast<QComboBox *>(control), gesture.row);
}

// A value expected in a file after a write: its bytes at a record of an executable region
// or of the object file.
struct Landing {
    bool objects;
    int at; // from the start of the file
    int width;
    std::uint32_t value;
};

int exeByte(skel::ExeRegionId id, int record, int position)
{
    const skel::ExeRegion &region = skel::exeRegion(id);
    return int(region.offset + region.recordSize * std::uint32_t(record)) + position;
}

// Each editor of the fixed values writes only to its own current record, and to none
// before one is chosen: rows chosen in the other editors give it none and change none.
struct OwnRecordCase {
    const char *name;
    std::vector<Gesture> beforeChoosing; // edits made while the editor has no record: none lands
    std::vector<Gesture> afterChoosing;
    std::vector<Landing> landings;
};

const std::vector<OwnRecordCase> &ownRecordCases()
{
    using skel::ExeRegionId;
    static const std::vector<OwnRecordCase> cases = {
        {"crafts and craft weapons",
         {{"lbCraftWeapons", 1}, {"veCraftFuel", -1, "777"}, {"cbCraftSize", 3}},
         {{"lbCrafts", 3}, {"lbCraftWeapons", 4}, {"veCraftFuel", -1, "777"}, {"veCraftWeaponAmmo", -1, "44"}},
         {{false, exeByte(ExeRegionId::Crafts, 3, 10), 2, 777},
          {false, exeByte(ExeRegionId::CraftWeapons, 4, 12), 2, 44}}},
        {"aliens, armor and radars",
         {{"lbWeapons", 6},
          {"lbCrafts", 9},
          {"lbRadars", 2},
          {"veAlienStatHealth", -1, "99"},
          {"veArmorUnder", -1, "99"}},
         {{"lbArmor", 3}, {"lbAlienStats", 4}, {"veArmorUnder", -1, "99"}, {"veAlienStatHealth", -1, "98"}},
         {{false, exeByte(ExeRegionId::Armor, 3, 8), 2, 99}, {false, exeByte(ExeRegionId::AlienStats, 4, 5), 1, 98}}},
        {"objects",
         {{"lbCrafts", 4}, {"lbAlienStats", 1}, {"veWeight", -1, "123"}, {"cbGrenadeType", 1}},
         {{"lbWeapons", 3}, {"lbArmor", 0}, {"lbCraftWeapons", 5}, {"veWeight", -1, "123"}},
         // The weapons' fourth row is object 9, the ninth record.
         {{true, 8 * int(skel::ObjectRecord::Size) + 43, 1, 123}}},
    };
    return cases;
}

// A list whose rows each have a picture of a group, one shown at a time.
struct PictureGroupCase {
    const char *name;
    const char *list;
    QStringList pictures;  // in row order
    std::vector<int> rows; // chosen one after the other
    QSize size;            // of the pictures, where it is fixed
    int partner = -1;      // the case of another list of the page, whose picture stays
};

std::vector<int> everyRow(int count)
{
    std::vector<int> rows(std::size_t(count), 0);
    for (int row = 0; row < count; ++row)
        rows[std::size_t(row)] = row;
    return rows;
}

const std::vector<PictureGroupCase> &pictureGroupCases()
{
    static const std::vector<PictureGroupCase> cases = [] {
        std::vector<int> craftRows{5, 2};
        for (int row : everyRow(13))
            craftRows.push_back(row);
        std::vector<int> weaponRows{3, 5};
        for (int row : everyRow(6))
            weaponRows.push_back(row);
        return std::vector<PictureGroupCase>{
            {"crafts", "lbCrafts", CraftPictures, craftRows, {}, 1},
            {"craft weapons", "lbCraftWeapons", CraftWeaponPictures, weaponRows, {}, 0},
            {"armor", "lbArmor", ArmorPictures, {2, 0, 3, 1, 2}, QSize(65, 100)},
        };
    }();
    return cases;
}

} // namespace

class TestFixedData : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { testing::clearFaults(); }

    void loadThenWriteChangesNothing_data()
    {
        QTest::addColumn<bool>("sample");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("sample game") << true << 0u;
        QTest::newRow("random bytes 1") << false << 11u;
        QTest::newRow("random bytes 2") << false << 12u;
    }
    void loadThenWriteChangesNothing()
    {
        QFETCH(bool, sample);
        QFETCH(quint32, seed);
        FixedGame game(NoPage, {}, sample ? 0 : seed);
        game.write();
        game.write();
        QCOMPARE(game.boxes.texts(), QStringList());
        QVERIFY(game.exe() == game.exeBefore());
        QVERIFY(game.objects() == game.objectsBefore());
        QCOMPARE(game.dir.strayFiles("geodata", {"obdata.dat"}), QStringList());
    }

    void tablesHoldTheRegions()
    {
        FixedGame game(NoPage, {}, 21);
        const QByteArray exe = game.exeBefore();
        const auto &t = game.w->fixedTables();
        const auto at = [&](int offset) { return quint8(exe[offset]); };
        QCOMPARE(t.CraftTable[0].bytes[0], at(457128));
        QCOMPARE(t.CraftTable[12].bytes[27], at(457128 + 13 * 28 - 1));
        QCOMPARE(t.CraftWeaponTable[6].bytes[17], at(457496 + 7 * 18 - 1));
        QCOMPARE(t.ArmorTable[3].bytes[9], at(473276 + 39));
        QCOMPARE(t.RadarRanges[skel::RadarSmall].range(), testing::le16(exe, 365177));
        QCOMPARE(t.RadarRanges[skel::RadarAircraft].range(), testing::le16(exe, 365035));
        QCOMPARE(t.AlienStatsTable[32].bytes[38], at(480144 + 33 * 39 - 1));
        QCOMPARE(t.ObjectTable[79].bytes[53], quint8(game.objectsBefore()[4319]));
    }

    void changedValueLandsAtItsOffsetOnly()
    {
        FixedGame game;
        const QByteArray before = game.exeBefore();
        auto &t = game.w->fixedTables();
        t.AlienStatsTable[4].setTimeUnits(t.AlienStatsTable[4].timeUnits() + 1);
        t.RadarRanges[skel::RadarAircraft].setRange(650);
        game.write();
        const QByteArray after = game.exe();
        QCOMPARE(after.size(), before.size());
        const QList<int> changed = testing::changedOffsets(before, after);
        const int alienByte = 480144 + 4 * 39 + 4;
        QVERIFY(changed.contains(alienByte));
        for (int offset : changed)
            QVERIFY2(offset == alienByte || offset == 365035 || offset == 365036, qPrintable(QString::number(offset)));
        QCOMPARE(quint8(after[365035]), quint8(138));
        QCOMPARE(quint8(after[365036]), quint8(2));
    }

    void eachEditorWritesOnlyItsOwnRecord_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < ownRecordCases().size(); ++i)
            QTest::newRow(ownRecordCases()[i].name) << int(i);
    }
    void eachEditorWritesOnlyItsOwnRecord()
    {
        QFETCH(int, index);
        const OwnRecordCase &c = ownRecordCases()[std::size_t(index)];
        FixedGame game;
        for (const Gesture &gesture : c.beforeChoosing)
            perform(game, gesture);
        game.write();
        QVERIFY(game.exe() == game.exeBefore());
        QVERIFY(game.objects() == game.objectsBefore());

        for (const Gesture &gesture : c.afterChoosing)
            perform(game, gesture);
        game.write();
        Expected exe;
        Expected objects;
        for (const Landing &landing : c.landings) {
            for (int i = 0; i < landing.width; ++i)
                (landing.objects ? objects : exe)[landing.at + i] = std::uint8_t(landing.value >> (8 * i));
        }
        verifyOnly(game.exeBefore(), game.exe(), exe);
        verifyOnly(game.objectsBefore(), game.objects(), objects);
    }

    // Choosing a row shows its picture and hides the one shown before; the pictures of the
    // page's other lists stay as they were.
    void oneListPictureAtATime_data()
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < pictureGroupCases().size(); ++i)
            QTest::newRow(pictureGroupCases()[i].name) << int(i);
    }
    void oneListPictureAtATime()
    {
        QFETCH(int, index);
        const PictureGroupCase &c = pictureGroupCases()[std::size_t(index)];
        FixedGame game;
        auto *list = game.list(QString::fromLatin1(c.list));
        testing::showPageOf(list);
        QWidget *page = list->parentWidget();
        while (!page->objectName().startsWith(QStringLiteral("tab")))
            page = page->parentWidget();
        QCOMPARE(testing::shownOf(page, c.pictures), QStringList());
        QStringList partnerShows;
        if (c.partner >= 0) {
            const PictureGroupCase &partner = pictureGroupCases()[std::size_t(c.partner)];
            testing::clickRow(game.list(QString::fromLatin1(partner.list)), 2);
            partnerShows = QStringList{partner.pictures.at(2)};
            QCOMPARE(testing::shownOf(page, partner.pictures), partnerShows);
        }
        for (int row : c.rows) {
            testing::clickRow(list, row);
            QCOMPARE(testing::shownOf(page, c.pictures), QStringList{c.pictures.at(row)});
            if (c.size.isValid())
                QCOMPARE(game.get<QWidget>(c.pictures.at(row))->size(), c.size);
            if (c.partner >= 0)
                QCOMPARE(testing::shownOf(page, pictureGroupCases()[std::size_t(c.partner)].pictures), partnerShows);
        }
    }

    void longerObjectFileIsCutOnWrite()
    {
        const QByteArray objects = testing::randomBytes(4400, 5);
        FixedGame game(
            NoPage, [&](const testing::GameDir &dir) { dir.write(Objects, objects); }, 31);
        QCOMPARE(game.list("lbMisc")->count(), 40);
        game.write();
        QVERIFY(game.objects() == objects.left(4320));
    }

    void shortFilesFailTheLoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::newRow("executable ends inside the aliens") << Exe << 480200;
        QTest::newRow("79 objects") << Objects << 79 * 54;
    }
    void shortFilesFailTheLoad()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        FixedGame game(NoPage, testing::changeFile(file, [size](QByteArray &bytes) { bytes.truncate(size); }), 41);
        QCOMPARE(game.boxes.texts(), QStringList{"Read beyond end of file."});
        QCOMPARE(game.list("lbWeapons")->count(), 0);
        QVERIFY(!game.get<QToolButton>("sbFixedWrite")->isEnabled());
    }

    void missingGeodataFolder()
    {
        testing::GameDir dir;
        dir.write(Exe, testing::randomBytes(495616, 1));
        testing::BoxAnswerer boxes;
        auto w = testing::makeWindow(&boxes);
        QCOMPARE(boxes.texts(), QStringList{"Invalid file name - %s."});
        QCOMPARE(boxes.seen[0].title, QStringLiteral("Skelvane"));
    }

    // Each step of the load fails in turn: one message, nothing filled, nothing
    // writable, and the tables keep what was read before the step.
    void everyLoadStepFails_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("onExe");
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("craftsLoaded");
        QTest::newRow("open exe, read-only") << int(FileStep::Open) << true << EACCES << "File access denied." << false;
        QTest::newRow("open exe, immutable") << int(FileStep::Open) << true << EPERM << "File access denied." << false;
        QTest::newRow("seek exe") << int(FileStep::Seek) << true << EIO << testing::ioErrorText() << false;
        QTest::newRow("read exe") << int(FileStep::Read) << true << ShortReadErr << "Read beyond end of file." << false;
        QTest::newRow("close exe") << int(FileStep::Close) << true << EIO << testing::ioErrorText() << true;
        QTest::newRow("open objects, too many files")
            << int(FileStep::Open) << false << EMFILE << "Too many open files." << true;
        QTest::newRow("read objects") << int(FileStep::Read) << false << EIO << testing::ioErrorText() << true;
        QTest::newRow("close objects") << int(FileStep::Close) << false << ENOSPC << "Disk full." << true;
    }
    void everyLoadStepFails()
    {
        QFETCH(int, step);
        QFETCH(bool, onExe);
        QFETCH(int, err);
        QFETCH(QString, message);
        QFETCH(bool, craftsLoaded);
        FixedGame game(NoPage, [=](const testing::GameDir &) {
            testing::failStep([=](int s, const QString &path) { return s == step && targets(path, onExe); }, err);
        });
        const QByteArray exe = game.exeBefore();
        QCOMPARE(game.boxes.texts(), QStringList{message});
        QCOMPARE(game.boxes.seen[0].title, QStringLiteral("Skelvane"));
        QCOMPARE(game.boxes.seen[0].icon, QMessageBox::Critical);
        for (const char *name : {"lbWeapons", "lbAmmo", "lbGrenades", "lbMisc"})
            QCOMPARE(game.list(name)->count(), 0);
        QVERIFY(!game.get<QToolButton>("sbFixedWrite")->isEnabled());
        QCOMPARE(game.w->fixedTables().CraftTable[0].bytes[0] == quint8(exe[457128]), craftsLoaded);
        QVERIFY(game.exe() == exe);
    }

    // Each step of the write fails in turn: one message, and both files as they were,
    // also when the executable was patched already or the object file put in place.
    void everyWriteStepFails_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("onExe");
        QTest::newRow("open exe") << int(FileStep::Open) << true;
        QTest::newRow("open exe to patch") << int(FileStep::OpenToWrite) << true;
        QTest::newRow("seek exe") << int(FileStep::Seek) << true;
        QTest::newRow("write exe") << int(FileStep::Write) << true;
        QTest::newRow("sync exe") << int(FileStep::Sync) << true;
        QTest::newRow("close exe") << int(FileStep::Close) << true;
        QTest::newRow("create objects") << int(FileStep::Create) << false;
        QTest::newRow("write objects") << int(FileStep::Write) << false;
        QTest::newRow("sync objects") << int(FileStep::Sync) << false;
        QTest::newRow("close objects") << int(FileStep::Close) << false;
        QTest::newRow("rename objects") << int(FileStep::Rename) << false;
        QTest::newRow("sync geodata") << int(FileStep::SyncFolder) << false;
    }
    void everyWriteStepFails()
    {
        QFETCH(int, step);
        QFETCH(bool, onExe);
        FixedGame game;
        const QByteArray exe = game.exeBefore();
        const QByteArray objects = game.objectsBefore();
        game.write(); // the run's backups are made by this first write
        auto &t = game.w->fixedTables();
        t.CraftTable[0].setMaximumSpeed(4464);
        t.ObjectTable[2].setWeight(44);
        testing::failStep([=](int s, const QString &path) { return s == step && targets(path, onExe); }, EACCES);
        game.write();
        QCOMPARE(game.boxes.texts(), QStringList{"File access denied."});
        QCOMPARE(game.boxes.seen[0].informative.section(QLatin1Char('\n'), 1), QStringLiteral("Nothing was changed."));
        QVERIFY(game.exe() == exe);
        QVERIFY(game.objects() == objects);
        QCOMPARE(game.dir.strayFiles("geodata", {"obdata.dat"}), QStringList());

        // The write can be repeated once the fault is gone.
        testing::clearFaults();
        game.write();
        QCOMPARE(game.boxes.seen.size(), 1);
        QCOMPARE(quint8(game.objects()[2 * 54 + 43]), quint8(44));
    }

private:
    static constexpr int ShortReadErr = skel::ShortRead;
};

QTEST_MAIN(TestFixedData)
#include "tst_fixeddata.moc"
