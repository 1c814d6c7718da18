#pragma once
// skelvane-cli, the command-line companion of the editor: it lists the slots, exports
// and imports a slot or the fixed game values as JSON, compares saves, checks bases
// for states the game does not expect, and lists and restores backups. It works on
// the game folder through the same core as the window.

#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

// Exit statuses: success, a finding (differences, warnings), an error.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFinding = 1;
inline constexpr int ExitError = 2;

// Runs one command given by `args` (without the program's name). Standard input serves
// an import from "-".
int runCompanion(const std::vector<std::string> &args, std::ostream &out, std::ostream &err, std::istream &in);

// The manual page (roff) and the bash completion, made from the command line itself.
void writeManualPage(std::ostream &out);
void writeBashCompletion(std::ostream &out);

} // namespace cli
