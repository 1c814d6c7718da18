#include "cli/DocumentInput.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_set>
#include <vector>

namespace cli {
namespace {

// Deeper than any document of the companion (a grid of a base in a slot is four levels).
constexpr std::size_t MostDepth = 64;

// Builds the document as the parser reads it, keeping the path to where it is, and
// stops at the first key given twice, number out of range or nesting too deep.
class Builder : public nlohmann::json_sax<Json> {
public:
    Json document;
    std::string problem;

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t &text) override
    {
        // A whole number too long for any integer reads as a float: it fits no field.
        if (std::none_of(text.begin(), text.end(), [](char c) { return c == '.' || c == 'e' || c == 'E'; }))
            return refuse(echoed(text) + " is out of range of any number");
        return add(value);
    }
    bool string(string_t &value) override { return add(std::move(value)); }
    bool binary(binary_t &) override { return refuse("not valid JSON"); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t &key) override
    {
        Level &level = m_levels.back();
        level.key = key;
        if (!firstTime(level))
            return refuse("the key \"" + echoed(key) + "\" is given twice; each key may be given once");
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &error) override
    {
        std::string what = error.what();
        if (error.id == 406) // a number of too many digits for a double
            return refuse(echoed(numberIn(what)) + " is out of range of any number");
        // The library's message after its own tag: "parse error at line 3, column 5: ...".
        const auto tag = what.find("] ");
        problem = "/: not valid JSON: " + echoed(tag == std::string::npos ? what : what.substr(tag + 2), 200);
        return false;
    }

private:
    struct Level {
        Json *value;
        std::string key;                                       // of the value being read, in an object
        std::unique_ptr<std::unordered_set<std::string>> many; // the keys of an object of many
    };

    // An object's few keys are looked through; once it has many, they go into a set, so
    // that an object of a million keys takes no longer to read than a list of them.
    static constexpr std::size_t FewKeys = 32;

    // False when the level's object has its key already.
    static bool firstTime(Level &level)
    {
        const auto &object = level.value->get_ref<const Json::object_t &>();
        if (!level.many) {
            for (const auto &entry : object) {
                if (entry.first == level.key)
                    return false;
            }
            if (object.size() < FewKeys)
                return true;
            level.many = std::make_unique<std::unordered_set<std::string>>();
            for (const auto &entry : object)
                level.many->insert(entry.first);
        }
        return level.many->insert(level.key).second;
    }

    // The path of the value being read (or of the key just read).
    std::string path() const
    {
        std::string out;
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            const Level &level = m_levels[i];
            if (level.value->is_object()) {
                out += "/" + pointerSegment(echoed(level.key));
            } else {
                // An outer array holds the value being read already; the innermost one not yet.
                const std::size_t size = level.value->size();
                out += "/" + std::to_string(i + 1 < m_levels.size() && size > 0 ? size - 1 : size);
            }
        }
        return out.empty() ? "/" : out;
    }

    bool refuse(const std::string &text)
    {
        problem = path() + ": " + text;
        return false;
    }

    // The number a "number overflow parsing '1e400'" message names.
    static std::string numberIn(const std::string &what)
    {
        const auto open = what.find('\'');
        const auto close = what.rfind('\'');
        return open != std::string::npos && close > open ? what.substr(open + 1, close - open - 1) : what;
    }

    Json *place(Json value)
    {
        if (m_levels.empty()) {
            document = std::move(value);
            return &document;
        }
        Json &container = *m_levels.back().value;
        if (container.is_object()) {
            // Keys of an object are known to differ here: no search for one already there.
            auto &object = container.get_ref<Json::object_t &>();
            object.emplace_back(m_levels.back().key, std::move(value));
            return &object.back().second;
        }
        container.push_back(std::move(value));
        return &container.back();
    }

    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_levels.size() >= MostDepth)
            return refuse("nested deeper than any document (" + std::to_string(MostDepth) + " levels)");
        m_levels.push_back({place(std::move(container)), {}, nullptr});
        return true;
    }

    bool close()
    {
        m_levels.pop_back();
        return true;
    }

    std::vector<Level> m_levels;
};

} // namespace

std::optional<std::string> readBounded(std::istream &in, std::size_t limit)
{
    std::string text;
    std::array<char, 1 << 16> block{};
    while (in) {
        in.read(block.data(), std::streamsize(block.size()));
        const auto got = std::size_t(in.gcount());
        if (text.size() + got > limit)
            return std::nullopt;
        text.append(block.data(), got);
    }
    return text;
}

Json parseDocument(const std::string &text)
{
    Builder builder;
    if (!Json::sax_parse(text, &builder))
        throw DocumentRefused(builder.problem);
    return std::move(builder.document);
}

std::string echoed(std::string_view text, std::size_t most)
{
    if (text.size() <= most)
        return std::string(text);
    // Cut where a character starts, never inside one of UTF-8's several bytes.
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string escaped(std::string_view text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto hex = [&](const char *prefix, unsigned value, int digits) {
        out += prefix;
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            out += Hex[(value >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead == '\n' || lead == '\t' || lead == '\r') {
            out += lead == '\n' ? "\\n" : lead == '\t' ? "\\t" : "\\r";
            ++i;
        } else if (lead == 0) {
            out += "\\u0000";
            ++i;
        } else if (lead < 0x20 || lead == 0x7F) {
            hex("\\x", lead, 2);
            ++i;
        } else if (lead < 0x80) {
            out += char(lead);
            ++i;
        } else {
            // A whole UTF-8 character is kept, but for the controls U+0080 to U+009F.
            const std::size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
            bool whole = length > 0 && i + length <= text.size();
            for (std::size_t k = 1; whole && k < length; ++k)
                whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (!whole) {
                hex("\\x", lead, 2);
                ++i;
                continue;
            }
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (lead == 0xC2 && second < 0xA0)
                hex("\\u", second, 4);
            else
                out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string pointerSegment(std::string_view key)
{
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace cli
