#include "app/WarningList.h"

#include "app/Pictures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kGlyphSize = 16;
constexpr int kGlyphRoom = kGlyphSize + 6;
} // namespace

WarningList::WarningList(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgWarnings"));
    setWindowTitle(QStringLiteral("Warnings"));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(
        QStringLiteral("What this save holds that the game does not expect. Nothing is changed for them: an edit "
                       "or a write goes ahead whatever they say."),
        this);
    heading->setWordWrap(true);
    layout->addWidget(heading);
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("lbWarnings"));
    m_rows->setAccessibleName(QStringLiteral("Warnings"));
    m_rows->setWordWrap(true);
    m_rows->setAlternatingRowColors(true);
    m_rows->setSpacing(2);
    m_rows->setTextElideMode(Qt::ElideNone);
    m_rows->setSelectionMode(QAbstractItemView::NoSelection);
    m_rows->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_rows);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 360);
}

void WarningList::setWarnings(const QStringList &warnings)
{
    m_rows->clear();
    m_rows->addItems(warnings);
}

WarningLine::WarningLine(QWidget *parent) : ClickLabel(parent), m_glyph(svgIcon(QStringLiteral(":/icons/warning.svg")))
{
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &ClickLabel::clicked, this, &WarningLine::showList);
    setWarnings({});
}

void WarningLine::setWarnings(const QStringList &warnings)
{
    m_warnings = warnings;
    const bool any = !warnings.isEmpty();
    setText(!any                   ? QStringLiteral("No warnings")
            : warnings.size() == 1 ? QStringLiteral("1 warning")
                                   : QStringLiteral("%1 warnings").arg(warnings.size()));
    setIndent(any ? kGlyphRoom : 0);
    // Only a line with a list to open takes clicks and the keyboard.
    setCursor(any ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(any ? Qt::StrongFocus : Qt::NoFocus);
    setToolTip(any ? QStringLiteral("What this save holds that the game does not expect; a click lists it")
                   : QString());
    setAccessibleName(text());
    if (m_list)
        m_list->setWarnings(warnings);
}

void WarningLine::paintEvent(QPaintEvent *event)
{
    ClickLabel::paintEvent(event);
    if (m_warnings.isEmpty())
        return;
    QPainter painter(this);
    m_glyph.paint(&painter, QRect(2, (height() - kGlyphSize) / 2, kGlyphSize, kGlyphSize));
}

void WarningLine::showList()
{
    if (m_warnings.isEmpty())
        return;
    if (!m_list)
        m_list = new WarningList(window());
    m_list->setWarnings(m_warnings);
    m_list->open();
    m_list->raise();
}
