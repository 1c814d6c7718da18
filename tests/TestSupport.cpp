#include "TestSupport.h"

#include "core/FileLayer.h"
#include "window/TAMain.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
    seen << record;
    QAbstractButton *button = box->button(m_answer);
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

void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    for (QChar c : text)
        QTest::keyClick(field, c.toLatin1());
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        if (S_ISLNK(st.st_mode)) {
            char target[4096];
            const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
            entries[relative] = "-> " + QByteArray(target, int(qMax<ssize_t>(n, 0)));
        } else if (S_ISREG(st.st_mode)) {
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

void failStep(std::function<bool(int step, const QString &path)> match, int err, bool once)
{
    auto used = std::make_shared<bool>(false);
    skel::setFaultHook(
        [match = std::move(match), err, once, used](skel::FileStep step, const std::filesystem::path &path) {
            if ((once && *used) || !match(int(step), QString::fromStdString(path.string())))
                return 0;
            *used = true;
            return err;
        });
}

void clearFaults()
{
    skel::setFaultHook({});
}

} // namespace testing
