#include "app/Messages.h"

#include "core/FileLayer.h"

#include <QAbstractButton>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QScreen>

namespace Messages {
namespace {

QMessageBox::StandardButton show(QWidget *parent, QMessageBox::Icon icon, const QString &caption, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
                                 const QString &informative = QString(), bool centred = false,
                                 const QMap<QMessageBox::StandardButton, QString> &captions = {})
{
    QMessageBox box(icon, caption, text, buttons, parent);
    for (auto it = captions.begin(); it != captions.end(); ++it)
        box.button(it.key())->setText(it.value());
    box.setDefaultButton(defaultButton);
    box.setInformativeText(informative);
    if (centred) {
        // The box has its final size only once shown: centre it then.
        box.show();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.frameGeometry().center() + box.pos());
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void error(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void warning(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void programError(QWidget *parent, const QString &text, const QString &informative)
{
    show(parent, QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, QMessageBox::Ok, informative,
         true);
}

bool confirm(QWidget *parent, const QString &text)
{
    return show(parent, QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes, QString(), true) == QMessageBox::Yes;
}

CloseAnswer askBeforeClosing(QWidget *parent, const QString &text)
{
    switch (show(parent, QMessageBox::Warning, QStringLiteral("Warning"), text,
                 QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save, QString(), false,
                 {{QMessageBox::Save, QStringLiteral("Write changes")},
                  {QMessageBox::Discard, QStringLiteral("Discard")},
                  {QMessageBox::Cancel, QStringLiteral("Cancel")}})) {
    case QMessageBox::Save:
        return CloseAnswer::Write;
    case QMessageBox::Discard:
        return CloseAnswer::Discard;
    default:
        return CloseAnswer::Cancel;
    }
}

void help(QWidget *parent, const QString &caption, const QString &richText)
{
    QMessageBox box(QMessageBox::Information, caption, richText, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::RichText);
    // A message box keeps its text narrow, which would wrap a table into a column of words:
    // the help is as wide as a line of 84 characters.
    if (auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        text->setMinimumWidth(text->fontMetrics().averageCharWidth() * 84);
    box.exec();
}

QString withFullStop(const QString &text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}

void runTimeError(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Critical, QStringLiteral("Skelvane"), withFullStop(text), QMessageBox::Ok,
         QMessageBox::Ok);
}

void fileError(QWidget *parent, const skel::FileError &error)
{
    // The text is the file layer's own; the file it concerns is told below it.
    QString informative = QFile::decodeName(QByteArray::fromStdString(error.file()));
    if (!error.outcome().empty())
        informative += QLatin1Char('\n') + QString::fromStdString(error.outcome());
    show(parent, QMessageBox::Critical, QStringLiteral("Skelvane"), withFullStop(QString::fromStdString(error.text())),
         QMessageBox::Ok, QMessageBox::Ok, informative);
}

ChangedAnswer changedOnDisk(QWidget *parent, const QStringList &files)
{
    QString names = files.value(0);
    for (qsizetype i = 1; i < files.size(); ++i)
        names += (i + 1 == files.size() ? QStringLiteral(" and ") : QStringLiteral(", ")) + files[i];
    const QString text = QStringLiteral("%1 changed on disk since %2 loaded, perhaps by the game.")
                             .arg(names, files.size() == 1 ? QStringLiteral("it was") : QStringLiteral("they were"));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Save)->setText(QStringLiteral("Write over it"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("Reload"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return ChangedAnswer::WriteOver;
    case QMessageBox::Discard:
        return ChangedAnswer::Reload;
    default:
        return ChangedAnswer::Cancel;
    }
}

} // namespace Messages
