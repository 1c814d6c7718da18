#pragma once
// Base names as the game stores them: at most 15 Windows-1252 characters, zero-padded.

#include "core/BaseRecord.h"

#include <QString>
#include <QValidator>

#include <optional>

// The Windows-1252 byte of a character, or none when the code page has no byte for it
// (or for the zero that ends a name).
std::optional<std::uint8_t> windows1252Byte(QChar c);

// Refuses, as it is typed or pasted, any character a base name cannot hold.
class BaseNameValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

// The name shown for a record: its 15 name bytes up to the first zero.
QString baseName(const skel::BaseRecord &record);
// Stores `name` into the 15 name bytes, zero-padded; byte 15 is not part of the name.
void storeBaseName(skel::BaseRecord &record, const QString &name);
