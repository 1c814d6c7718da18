// export, import and diff of the companion on random file bytes and random documents,
// for a bounded time: every run ends with a status of 0, 1 or 2, and no file changes
// unless an import succeeded. Under the sanitizers (./scripts/test --sanitize) any read
// or write out of bounds on the way fails the run.

#include "CoreTesting.h"

#include "cli/Companion.h"
#include "cli/DocumentInput.h"

#include <chrono>
#include <random>
#include <sstream>

using namespace coretest;
using cli::Json;

namespace {

int runIn(const fs::path &game, std::vector<std::string> args, const std::string &input = {})
{
    const std::u8string folder = game.u8string();
    args.insert(args.begin(), {"--game", std::string(folder.begin(), folder.end())});
    std::ostringstream out;
    std::ostringstream err;
    std::istringstream in(input);
    return cli::runCompanion(args, out, err, in);
}

// Slot 1's files of random bytes, each a little shorter, as long or longer than the game's.
void randomSlot(const fs::path &game, std::mt19937 &random)
{
    for (const SlotFileSize &file : SlotFileSizes) {
        const int choice = int(random() % 8);
        std::size_t size = file.size;
        if (choice == 0)
            size = random() % (file.size + 1);
        else if (choice == 1)
            size += random() % 64;
        writeBytes(game / skel::slotFilePath(1, file.name), pattern(size, std::uint32_t(random())));
    }
}

Json randomValue(std::mt19937 &random)
{
    switch (random() % 9) {
    case 0:
        return nullptr;
    case 1:
        return bool(random() % 2);
    case 2:
        return std::int64_t(random() % 512) - 128;
    case 3:
        return std::uint64_t(random()) << 32 | random();
    case 4:
        return -std::int64_t(random());
    case 5:
        return 0.5;
    case 6:
        return std::string(random() % 40, char('A' + random() % 26));
    case 7:
        return Json::array({std::int64_t(random() % 300)});
    default:
        return Json::object({{"x", 1}});
    }
}

// Replaces, adds or removes a few values anywhere in the document.
void mutate(Json &value, std::mt19937 &random, int depth = 0)
{
    if (!value.is_structured() || value.empty() || depth > 6 || random() % 5 == 0) {
        value = randomValue(random);
        return;
    }
    const std::size_t at = random() % value.size();
    if (value.is_object()) {
        auto it = value.begin();
        std::advance(it, std::ptrdiff_t(at));
        if (random() % 10 == 0)
            value.erase(it.key());
        else if (random() % 10 == 0)
            value["unknown " + std::to_string(random() % 5)] = randomValue(random);
        else
            mutate(*it, random, depth + 1);
    } else {
        mutate(value[at], random, depth + 1);
    }
}

} // namespace

TEST_CASE("random files and random documents through export and import and diff end in a status, never a fault")
{
    TempDir dir;
    makeGame(dir.path());
    std::mt19937 random(20261213);
    const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    int rounds = 0;
    while (std::chrono::steady_clock::now() < stop || rounds < 10) {
        ++rounds;
        randomSlot(dir.path(), random);
        const int status = runIn(dir.path(), {"export", "1", "--all"});
        CHECK((status == 0 || status == 2));
        std::ostringstream out;
        std::ostringstream err;
        std::istringstream none;
        const std::u8string folder = dir.path().u8string();
        const std::string game(folder.begin(), folder.end());
        const std::string target = random() % 4 == 0 ? "fixed" : "1";
        Json document = Json::object();
        if (cli::runCompanion({"--game", game, "export", target}, out, err, none) == 0)
            document = Json::parse(out.str());
        for (int i = 0; i < 3; ++i)
            mutate(document, random);
        const std::string text = random() % 6 == 0 ? std::string(random() % 200, char(random())) : document.dump();
        const auto before = snapshot(dir.path());
        const int imported = runIn(dir.path(), {"import", target, "-", "--dry-run"}, text);
        CHECK((imported == 0 || imported == 2));
        CHECK(snapshot(dir.path()) == before);
        const int compared = runIn(dir.path(), {"diff", random() % 2 ? "2" : "fixed", "-"}, text);
        CHECK((compared >= 0 && compared <= 2));
        const int written = runIn(dir.path(), {"import", target, "-"}, text);
        CHECK((written == 0 || written == 2));
        if (written == 2)
            CHECK(snapshot(dir.path()) == before);
    }
    MESSAGE(rounds << " rounds");
}
