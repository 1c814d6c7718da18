#include "cli/Document.h"

#include <algorithm>
#include <string>

// Documents printed as indented JSON, arrays of plain values on one line.

namespace cli {

namespace {

void appendString(std::string &out, const std::string &text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain = 0; // the start of the characters not yet written
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        if (u >= 0x20) {
            out += '\\';
            out += char(u);
        } else {
            out += "\\u00";
            out += Hex[u >> 4];
            out += Hex[u & 0xF];
        }
    }
    out.append(text, plain, std::string::npos);
    out += '"';
}

// Written by hand rather than by the library's dump: a document is thousands of small
// values, and the companion answers as a whole process in a few milliseconds.
void appendJson(std::string &out, const Json &value, int indent)
{
    const std::size_t pad = std::size_t(indent + 2);
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto &[key, entry] : value.get_ref<const Json::object_t &>()) {
            out.append(pad, ' ');
            appendString(out, key);
            out += ": ";
            appendJson(out, entry, indent + 2);
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out.append(std::size_t(indent), ' ');
        out += '}';
    } else if (value.is_array() && !value.empty()) {
        const bool flat = std::none_of(value.begin(), value.end(), [](const Json &v) { return v.is_structured(); });
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!flat) {
                out += '\n';
                out.append(pad, ' ');
            }
            appendJson(out, value[i], indent + 2);
            if (i + 1 < value.size())
                out += flat ? ", " : ",";
        }
        if (!flat) {
            out += '\n';
            out.append(std::size_t(indent), ' ');
        }
        out += ']';
    } else if (value.is_string()) {
        appendString(out, value.get_ref<const std::string &>());
    } else if (value.is_number_integer()) {
        out += value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                          : std::to_string(value.get<std::int64_t>());
    } else {
        out += value.dump();
    }
}

} // namespace

void writeJson(std::ostream &out, const Json &value)
{
    std::string text;
    text.reserve(1 << 18);
    appendJson(text, value, 0);
    text += '\n';
    out.write(text.data(), std::streamsize(text.size()));
}

} // namespace cli
