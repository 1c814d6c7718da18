#pragma once
// skelvane-cli's commands run in the test's process on a game folder, as the suite of the
// core and the companion runs them.

#include "CoreTesting.h"

#include "cli/Companion.h"
#include "cli/DocumentInput.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace coretest {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs one command with --game `game`; `input` is its standard input.
inline CliResult runCli(const fs::path &game, std::vector<std::string> args, const std::string &input = {})
{
    const std::u8string folder = game.u8string();
    args.insert(args.begin(), {"--game", std::string(folder.begin(), folder.end())});
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    CliResult result;
    result.status = cli::runCompanion(args, out, err, in);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// The export of a slot or the fixed values with every record, the unused ones too, as the
// round trips compare whole files (and patterned bytes mostly read as unused).
inline cli::Json exported(const fs::path &game, const std::string &target)
{
    const CliResult result = runCli(game, {"export", target, "--all"});
    REQUIRE_MESSAGE(result.status == 0, result.err);
    return cli::Json::parse(result.out);
}

// The game's files, without the backups.
inline std::map<std::string, ByteVector> gameFiles(const fs::path &root)
{
    auto files = snapshot(root);
    std::erase_if(files, [](const auto &file) { return file.first.rfind("skelvane-backups/", 0) == 0; });
    return files;
}

} // namespace coretest
