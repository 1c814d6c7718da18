#include "TestSupport.h"

#include "app/NativePath.h"
#include "app/ValidatedEdit.h"
#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace testing {

GameDir::GameDir() : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        qFatal("cannot make a temporary folder");
    QDir::setCurrent(m_dir.path());
}

GameDir::~GameDir()
{
    QDir::setCurrent(m_previous);
}

void GameDir::write(const QString &relative, const QByteArray &bytes) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    QFile f(target);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(target));
}

QByteArray GameDir::read(const QString &relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

bool GameDir::exists(const QString &relative) const
{
    return QFileInfo::exists(file(relative));
}

void GameDir::makeSample() const
{
    const GeneratorRun run = runSampleGenerator({path()});
    if (run.exitCode != 0)
        qFatal("sample generator failed: %s", run.err.constData());
}

GeneratorRun runSampleGenerator(const QStringList &arguments)
{
    QProcess generator;
    generator.start(QStringLiteral(SKELVANE_SAMPLE_BIN), arguments);
    GeneratorRun run;
    if (generator.waitForFinished(30000) && generator.exitStatus() == QProcess::NormalExit)
        run.exitCode = generator.exitCode();
    run.out = generator.readAllStandardOutput();
    run.err = generator.readAllStandardError();
    if (generator.error() != QProcess::UnknownError)
        run.err += "\n" + generator.errorString().toUtf8();
    return run;
}

QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        files[QDir(folder).relativeFilePath(path)] = f.readAll();
    }
    return files;
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &b : bytes)
        b = char(rng.bounded(256));
    return bytes;
}

const QStringList SlotFiles = {"liglob.dat", "iglob.dat",   "base.dat",   "facil.dat",
                               "up.dat",     "soldier.dat", "astore.dat", "saveinfo.dat"};

void GameDir::makeRandomGame(quint32 seed) const
{
    write(QStringLiteral("UFO Defense.exe"), randomBytes(495616, seed));
    write(QStringLiteral("geodata/obdata.dat"), randomBytes(4320, seed + 1));
}

QStringList GameDir::strayFiles(const QString &folder, const QStringList &expected) const
{
    QStringList stray;
    const QDir dir(file(folder));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!expected.contains(name))
            stray << name;
    }
    return stray;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton answer) : m_answer(answer)
{
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    m_timer.start(5);
}

BoxAnswerer::~BoxAnswerer() = default;

QStringList BoxAnswerer::texts() const
{
    QStringList out;
    for (const SeenBox &box : seen)
        out << box.text;
    return out;
}

void BoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.informative = box->informativeText();
    record.icon = box->icon();
    for (QAbstractButton *button : box->buttons())
        record.buttons << box->standardButton(button);
    QList<QAbstractButton *> shown = box->buttons();
    std::sort(shown.begin(), shown.end(), [](QAbstractButton *a, QAbstractButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (QAbstractButton *button : shown)
        record.buttonTexts << button->text();
    if (box->defaultButton())
        record.defaultButton = box->standardButton(box->defaultButton());
    record.centre = box->frameGeometry().center();
    seen << record;
    QAbstractButton *button = box->button(m_answer);
    if (!button && m_otherwise != QMessageBox::NoButton)
        button = box->button(m_otherwise);
    if (!button)
        button = box->buttons().value(0);
    button->click();
}

std::unique_ptr<TAMain> makeWindow(BoxAnswerer *answerer)
{
    // Without a caller's answerer, start-up boxes are answered and forgotten.
    std::unique_ptr<BoxAnswerer> fallback;
    if (!answerer)
        fallback = std::make_unique<BoxAnswerer>();
    return std::make_unique<TAMain>();
}

namespace detail {

QWidget *missingControl(QWidget *root, const QString &name, const char *className, const std::source_location &where)
{
    const QByteArray message =
        QStringLiteral("no control named %1 (%2)").arg(name, QLatin1String(className)).toLocal8Bit();
    if (!QTest::currentTestFunction()) {
        // Not inside a test (a benchmark, a tool): nothing can go on without it.
        qFatal("%s:%u: %s", where.file_name(), unsigned(where.line()), message.constData());
    }
    QTest::qFail(message.constData(), where.file_name(), int(where.line()));
    // The stand-ins live as long as the window they stand in, out of sight.
    const QString holderName = QStringLiteral("testing-stand-ins");
    auto *holder = root->findChild<QWidget *>(holderName, Qt::FindDirectChildrenOnly);
    if (!holder) {
        holder = new QWidget(root);
        holder->setObjectName(holderName);
        holder->hide();
    }
    return holder;
}

} // namespace detail

void chooseItem(QComboBox *box, int row)
{
    box->showPopup();
    QAbstractItemView *view = box->view();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    if (view->isVisible())
        box->hidePopup();
}

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList shownOf(QWidget *page, const QStringList &names)
{
    QStringList shown;
    for (const QString &name : names) {
        if (child<QWidget>(page, name)->isVisibleTo(page))
            shown << name;
    }
    return shown;
}

QPoint cellCentre(QTableWidget *grid, int column, int row)
{
    return grid->visualRect(grid->model()->index(row, column)).center();
}

void clickCell(QTableWidget *grid, int column, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(grid, column, row));
}

QString clickTreeNode(QTreeWidget *tree, int category, int entry)
{
    QTreeWidgetItem *node = tree->topLevelItem(category);
    if (!node || entry >= node->childCount())
        return QStringLiteral("%1 has no node %2 in category %3").arg(tree->objectName()).arg(entry).arg(category);
    if (entry >= 0) {
        if (!node->isExpanded()) {
            const QRect row = tree->visualItemRect(node);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(row.left() - tree->indentation() / 2, row.center().y()));
            if (!node->isExpanded())
                return QStringLiteral("category %1 of %2 did not open").arg(category).arg(tree->objectName());
        }
        node = node->child(entry);
    }
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
    if (tree->currentItem() != node)
        return QStringLiteral("node %1 of category %2 of %3 was not chosen")
            .arg(entry)
            .arg(category)
            .arg(tree->objectName());
    return QString();
}

void chooseSlot(TAMain &w, int slot)
{
    chooseItem(child<QComboBox>(&w, QStringLiteral("cbSavedGame")), slot - 1);
}

void showPageOf(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(w);
    }
}

void press(QWidget *root, const QString &name)
{
    child<QAbstractButton>(root, name)->click();
}

void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeInto(edit, text);
}

void clickRow(QListWidget *list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void typeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    typeInto(edit, text);
}

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(field, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

quint32 readLe(const QByteArray &bytes, int offset, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

void writeLe(QByteArray &bytes, int offset, int width, quint32 value)
{
    for (int i = 0; i < width; ++i)
        bytes[offset + i] = char(quint8(value >> (8 * i)));
}

QList<int> changedOffsets(const QByteArray &before, const QByteArray &after)
{
    QList<int> changed;
    for (int i = 0; i < qMax(before.size(), after.size()); ++i) {
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed << i;
    }
    return changed;
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // Links are told by where they lead and kept apart from the files they lead to.
        const std::filesystem::path local = toNativePath(path);
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(local, ec);
        if (ec || std::filesystem::is_directory(status))
            continue;
        if (std::filesystem::is_symlink(status)) {
            const std::filesystem::path target = std::filesystem::read_symlink(local, ec);
            entries[relative] = "-> " + QFile::encodeName(fromNativePath(target));
        } else if (std::filesystem::is_regular_file(status)) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            entries[relative] = f.readAll();
        } else {
            entries[relative] = "<special>";
        }
    }
    return entries;
}

void editEverySlotFile(TAMain &w)
{
    auto &t = w.slotTables();
    t.Glob.setMinute(t.Glob.minute() ^ 1);
    t.FacilityTypeTable[0].setUpkeep(t.FacilityTypeTable[0].upkeep() ^ 1);
    t.ContainedAlienTable[0].setBaseIndex(t.ContainedAlienTable[0].baseIndex() ^ 1);
    t.SoldierTable[0].setKills(t.SoldierTable[0].kills() ^ 1);
    t.BaseTable[0].setEngineers(t.BaseTable[0].engineers() ^ 1);
    t.UfopaediaTable[0].setCategory(t.UfopaediaTable[0].category() ^ 1);
}

namespace {

// The suites name a failure by its POSIX number; on Windows the file layer gets the system's
// own code for it, as a failing Windows call would give it.
int platformError(int err)
{
#ifdef _WIN32
    namespace code = skel::WindowsError;
    switch (err) {
    case ENOENT:
        return code::FileNotFound;
    case EMFILE:
    case ENFILE:
        return code::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return code::AccessDenied;
    case ENOSPC:
        return code::DiskFull;
    case EIO:
        return code::IoDevice;
    default:
        return err;
    }
#else
    return err;
#endif
}

} // namespace

QString ioErrorText()
{
    return QStringLiteral("I/O error %1.").arg(platformError(EIO));
}

void failStep(std::function<bool(int step, const QString &path)> match, int posixErr, bool once)
{
    const int err = platformError(posixErr);
    auto used = std::make_shared<bool>(false);
    skel::setFaultHook(
        [match = std::move(match), err, once, used](skel::FileStep step, const std::filesystem::path &path) {
            if ((once && *used) || !match(int(step), QDir::fromNativeSeparators(fromNativePath(path))))
                return 0;
            *used = true;
            return err;
        });
}

void clearFaults()
{
    skel::setFaultHook({});
}

Prepare changeFile(const QString &relative, const std::function<void(QByteArray &)> &change)
{
    return [relative, change](const GameDir &dir) {
        QByteArray bytes = dir.read(relative);
        change(bytes);
        dir.write(relative, bytes);
    };
}

GameWindow::GameWindow(const Prepare &prepare, quint32 randomSeed, QMessageBox::StandardButton answer) : boxes(answer)
{
    if (randomSeed)
        dir.makeRandomGame(randomSeed);
    else
        dir.makeSample();
    if (prepare)
        prepare(dir);
    m_before = snapshot(dir.path());
    w = makeWindow(&boxes);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        QTest::qFail("the window was not shown", __FILE__, __LINE__);
}

ValidatedEdit *GameWindow::field(const QString &name, const std::source_location &where) const
{
    return child<ValidatedEdit>(w.get(), name, where);
}

void GameWindow::press(const QString &button) const
{
    testing::press(w.get(), button);
}

void GameWindow::clickRow(const QString &list, int row) const
{
    testing::clickRow(child<QListWidget>(w.get(), list), row);
}

void GameWindow::chooseItem(const QString &box, int row) const
{
    testing::chooseItem(child<QComboBox>(w.get(), box), row);
}

void GameWindow::retype(const QString &field, const QString &text) const
{
    testing::retype(child<QLineEdit>(w.get(), field), text);
}

SavedGame::SavedGame(const SavedGameSetup &setup) : GameWindow(setup.prepare, 0, setup.answer)
{
    if (!setup.page.isEmpty())
        showPageOf(get<QWidget>(setup.page));
    if (setup.slot > 0)
        chooseSlot(setup.slot);
}

void SavedGame::chooseSlot(int slot)
{
    m_slot = slot;
    testing::chooseSlot(*w, slot);
}

void SavedGame::write() const
{
    press(QStringLiteral("sbSavedWrite"));
}

QString SavedGame::slotPath(const QString &name) const
{
    return QStringLiteral("game_%1/%2").arg(m_slot).arg(name);
}

skel::SlotTables &SavedGame::tables() const
{
    return w->slotTables();
}

} // namespace testing
