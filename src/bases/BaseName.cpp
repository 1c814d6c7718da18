#include "bases/BaseName.h"

#include "core/GameText.h"

std::optional<std::uint8_t> windows1252Byte(QChar c)
{
    return skel::encodeGameChar(c.unicode());
}

QValidator::State BaseNameValidator::validate(QString &input, int &) const
{
    // The characters the game prints: no control character, though the code page has bytes for them.
    for (QChar c : input) {
        if (!skel::gamePrints(c.unicode()))
            return Invalid;
    }
    return Acceptable;
}

QString baseName(const skel::BaseRecord &record)
{
    return QString::fromStdString(skel::recordText(record, skel::BaseRecord::NameOffset, skel::BaseRecord::NameLength));
}

void storeBaseName(skel::BaseRecord &record, const QString &name)
{
    // The field refuses what the record cannot hold, so the name always fits.
    skel::setRecordText(record, skel::BaseRecord::NameOffset, skel::BaseRecord::NameLength, name.toStdString());
}
