#include "fixed/ObjectEditor.h"

#include "app/GameText.h"
#include "app/Widgets.h"

#include <QGroupBox>
#include <QTabWidget>

#include <span>

namespace {

struct ObjectListPage {
    const char *page;
    const char *caption;
    const char *list;
};

constexpr ObjectListPage kPages[] = {
    {"tabWeapons", "Weapons", "lbWeapons"},
    {"tabAmmo", "Ammo", "lbAmmo"},
    {"tabGrenades", "Grenades", "lbGrenades"},
    {"tabMisc", "Misc", "lbMisc"},
};

} // namespace

ObjectEditor::ObjectEditor(EditorContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("tabObjects"));

    pcObjects = makeNamed<QTabWidget>(this, QStringLiteral("pcObjects"));
    pcObjects->setGeometry(4, 4, 252, 436);
    ChoiceList **lists[] = {&lbWeapons, &lbAmmo, &lbGrenades, &lbMisc};
    for (std::size_t i = 0; i < std::size(kPages); ++i) {
        auto *page = makeNamed<QWidget>(nullptr, QString::fromLatin1(kPages[i].page));
        auto *list = makeNamed<ChoiceList>(page, QString::fromLatin1(kPages[i].list));
        list->setGeometry(2, 2, 242, 402);
        *lists[i] = list;
        pcObjects->addTab(page, QString::fromLatin1(kPages[i].caption));
    }

    gbObject = makeNamed<QGroupBox>(this, QStringLiteral("gbObject"), QStringLiteral("Object"));
    gbObject->setGeometry(262, 0, 361, 440);
}

void ObjectEditor::clearLists()
{
    for (ChoiceList *list : {lbWeapons, lbAmmo, lbGrenades, lbMisc})
        list->clear();
}

void ObjectEditor::fillLists()
{
    const auto fill = [this](ChoiceList *list, std::span<const int> objects) {
        QStringList rows;
        rows.reserve(qsizetype(objects.size()));
        for (int n : objects) {
            const auto &record = m_context.fixed.ObjectTable[std::size_t(n - 1)];
            const QString name = QString::fromStdString(
                skel::recordText(record, skel::ObjectRecord::NameOffset, skel::ObjectRecord::NameLength));
            rows << QString::number(n) + QStringLiteral("|  ") + name;
        }
        list->addItems(rows);
    };
    fill(lbWeapons, skel::WeaponObjects);
    fill(lbAmmo, skel::AmmoObjects);
    fill(lbGrenades, skel::GrenadeObjects);
    fill(lbMisc, skel::MiscObjects);
}
