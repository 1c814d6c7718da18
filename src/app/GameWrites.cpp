#include "app/GameWrites.h"

#include "app/Messages.h"

#include <QFile>

#include <new>

bool writeGameFiles(QWidget *parent, skel::GameFolder &folder, const std::function<void(skel::StagedWrite &)> &add,
                    const std::function<void()> &reload)
{
    bool reloading = false;
    try {
        const skel::GameFolder::WriteLock lock = folder.lockForWriting();
        skel::StagedWrite write(folder);
        add(write);
        // The lock keeps other programs of the game's own out; the game itself may still
        // save in between, so the question is asked again should a file change meanwhile.
        for (skel::OnChange onChange = skel::OnChange::Refuse;;) {
            if (onChange == skel::OnChange::Refuse) {
                QStringList names;
                for (const std::string &name : write.changedOnDisk())
                    names << QFile::decodeName(QByteArray::fromStdString(name));
                if (!names.isEmpty()) {
                    const Messages::ChangedAnswer answer = Messages::changedOnDisk(parent, names);
                    if (answer == Messages::ChangedAnswer::Cancel)
                        return false;
                    reloading = answer == Messages::ChangedAnswer::Reload;
                    if (reloading)
                        break;
                    onChange = skel::OnChange::WriteOver;
                }
            }
            try {
                write.commit(onChange);
                return true;
            } catch (const skel::ChangedOnDisk &) {
                onChange = skel::OnChange::Refuse;
            }
        }
    } catch (const skel::FileError &error) {
        // Whatever failed before the write began changed nothing either.
        skel::FileError told = error;
        if (told.outcome().empty())
            told.setOutcome(std::string(skel::NothingChanged));
        Messages::fileError(parent, told);
        return false;
    } catch (const skel::WriterBusy &busy) {
        Messages::runTimeError(parent, QString::fromStdString(busy.what()));
        return false;
    } catch (const std::bad_alloc &) {
        // The write turns what runs out of memory while it changes files into a file error;
        // this is what ran out before it began.
        Messages::runTimeError(
            parent, QStringLiteral("Not enough memory to write the changes. ") +
                        QString::fromUtf8(skel::NothingChanged.data(), qsizetype(skel::NothingChanged.size())));
        return false;
    }
    reload();
    return false;
}
