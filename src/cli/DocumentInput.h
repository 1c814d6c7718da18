#pragma once
// The documents the companion is given, read with the limits of any real document: no
// more than 64 MiB (a whole export is well under a megabyte), each key of an object
// once, every number within what a number can hold, nested no deeper than a document
// ever is. Whatever breaks a limit is refused with its JSON path before any of the
// document is applied.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace cli {

using Json = nlohmann::ordered_json;

inline constexpr std::size_t DocumentLimit = std::size_t(64) << 20;
inline constexpr const char *DocumentLimitText = "64 MiB";

// All of `in`, or none when it holds more than `limit` bytes: reading stops there, so
// that an endless input (/dev/zero) takes no more memory than the limit.
std::optional<std::string> readBounded(std::istream &in, std::size_t limit = DocumentLimit);

// A document refused as given, with the JSON path of what is wrong: "/funds: ...".
class DocumentRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a document's text; throws DocumentRefused for text that is no JSON or breaks
// a limit.
Json parseDocument(const std::string &text);

// A JSON pointer segment for a key: "Tank/Cannon" becomes "Tank~1Cannon".
std::string pointerSegment(std::string_view key);

// Text as a message prints it: control characters written as escapes (\n, \t, \r,
// \x1b, \u0000, \u0085) and bytes that are no UTF-8 as \xff, so that nothing a
// document, a file or a folder's name holds moves the cursor, starts a line of its own or
// sends the terminal a command.
std::string escaped(std::string_view text);

// A value or key of the user's as a message shows it: whole when short, else its start
// and its length, so that no message repeats a document's bulk.
std::string echoed(std::string_view text, std::size_t most = 40);

} // namespace cli
