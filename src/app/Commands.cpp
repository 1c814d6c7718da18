#include "app/Commands.h"

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QKeySequence Command::shortcut() const
{
    return QKeySequence(fromView(keys), QKeySequence::PortableText);
}

QString Command::objectName() const
{
    return fromView(name);
}

QString Command::text() const
{
    return fromView(caption);
}

QString Command::glyphResource() const
{
    return fromView(glyph);
}

namespace Commands {

QString keysHelpText()
{
    QString rows;
    for (const Command *command : All) {
        if (command->keys.empty())
            continue;
        rows += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td><td>%3</td></tr>")
                    .arg(command->shortcut().toString(QKeySequence::NativeText).toHtmlEscaped(),
                         command->text().toHtmlEscaped(), fromView(command->page).toHtmlEscaped());
    }
    return QStringLiteral("<p>Every command and its key:</p>"
                          "<table cellspacing=\"0\" cellpadding=\"3\">%1</table>"
                          "<p>Tab and Shift+Tab go from control to control, the pages' tabs included, whose arrow "
                          "keys open the pages. Escape in a number field puts back the value it last showed.</p>")
        .arg(rows);
}

} // namespace Commands
