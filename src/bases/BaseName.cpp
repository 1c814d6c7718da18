#include "bases/BaseName.h"

#include "app/GameText.h"

#include <iterator>

namespace {

// The characters of the bytes 0x80 to 0x9F. The five bytes the code page leaves
// unassigned stand for themselves, as the game text decoder reads them, so that a
// name holding one can still be edited.
constexpr char16_t kHighBytes[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::optional<std::uint8_t> windows1252Byte(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0)
        return std::nullopt;
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<std::uint8_t>(u);
    for (std::size_t i = 0; i < std::size(kHighBytes); ++i) {
        if (kHighBytes[i] == u)
            return static_cast<std::uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

QValidator::State BaseNameValidator::validate(QString &input, int &) const
{
    for (QChar c : input) {
        if (!windows1252Byte(c))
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
    for (std::size_t i = 0; i < skel::BaseRecord::NameLength; ++i) {
        const auto byte = i < std::size_t(name.size()) ? windows1252Byte(name.at(qsizetype(i))) : std::nullopt;
        record.bytes[skel::BaseRecord::NameOffset + i] = byte.value_or(0);
    }
}
