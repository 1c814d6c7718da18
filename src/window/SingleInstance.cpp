#include "window/SingleInstance.h"

#include "app/Messages.h"

#include <QDir>

QString otherFolderMessage(const QString &runningFolder)
{
    return QStringLiteral("Skelvane is already running for the game folder \"%1\".\r\n\r\n"
                          "Only one copy can run at a time: close that one to edit another game folder.")
        .arg(QDir::toNativeSeparators(runningFolder));
}

bool claimOrTell(SingleInstance &guard, QWidget *parent)
{
    switch (guard.claim()) {
    case SingleInstance::Claim::First:
    case SingleInstance::Claim::Unguarded:
        return true;
    case SingleInstance::Claim::SameFolder:
        return false;
    case SingleInstance::Claim::OtherFolder:
        Messages::error(parent, otherFolderMessage(guard.runningFolder()));
        return false;
    }
    return false;
}
