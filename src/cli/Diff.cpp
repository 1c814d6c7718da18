#include "cli/Diff.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace cli {
namespace {

std::string shown(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

const PartSpec *partOf(std::optional<DocumentKind> kind, std::string_view key)
{
    return kind ? findPart(*kind, key) : nullptr;
}

// The keys of an object, each with its value, found without a search through the object.
using KeyIndex = std::unordered_map<std::string_view, const Json *>;
KeyIndex indexOf(const Json &object)
{
    KeyIndex index;
    const auto &entries = object.get_ref<const Json::object_t &>();
    index.reserve(entries.size());
    for (const auto &[key, value] : entries)
        index.emplace(key, &value);
    return index;
}

// The parts of two documents of one kind in the order of its parts, then any others.
std::vector<std::string> partKeys(std::optional<DocumentKind> kind, const Json &a, const Json &b)
{
    std::vector<std::string> keys;
    std::unordered_set<std::string> seen;
    if (kind) {
        for (const PartSpec &part : documentParts(*kind)) {
            const std::string key(part.key);
            if (a.contains(key) || b.contains(key)) {
                keys.push_back(key);
                seen.insert(key);
            }
        }
    }
    for (const Json *document : {&a, &b}) {
        for (const auto &[key, value] : document->items()) {
            if (!partOf(kind, key) && seen.insert(key).second)
                keys.push_back(key);
        }
    }
    return keys;
}

std::optional<DocumentKind> kindOf(const DiffSide &side)
{
    if (side.source)
        return side.source->kind;
    return documentKind(side.document);
}

// Calls `both(key, a's value, b's value)` for each key of two objects, in the first's
// order, then `one(key, value, inA)` for each key only one holds. Objects with the same
// keys in the same order (two exports) are walked side by side, without a search.
template <typename Both, typename One> void eachKey(const Json &a, const Json &b, Both &&both, One &&one)
{
    const auto &first = a.get_ref<const Json::object_t &>();
    const auto &second = b.get_ref<const Json::object_t &>();
    const bool same =
        first.size() == second.size() && std::equal(first.begin(), first.end(), second.begin(),
                                                    [](const auto &x, const auto &y) { return x.first == y.first; });
    if (same) {
        auto other = second.begin();
        for (const auto &[key, value] : first)
            both(key, value, (other++)->second);
        return;
    }
    const KeyIndex inA = indexOf(a);
    const KeyIndex inB = indexOf(b);
    for (const auto &[key, value] : first) {
        const auto other = inB.find(key);
        if (other != inB.end())
            both(key, value, *other->second);
        else
            one(key, value, true);
    }
    for (const auto &[key, value] : second) {
        if (!inA.contains(key))
            one(key, value, false);
    }
}

// The keys of two objects: the first's in order, then those only the second has.
std::vector<std::string> unionKeys(const Json &a, const Json &b)
{
    std::vector<std::string> keys;
    const KeyIndex inA = indexOf(a);
    for (const auto &[key, value] : a.items())
        keys.push_back(key);
    for (const auto &[key, value] : b.items()) {
        if (!inA.contains(key))
            keys.push_back(key);
    }
    return keys;
}

class Differ {
public:
    Differ(const DiffSide &a, const DiffSide &b, std::optional<DocumentKind> kind) : m_a(a), m_b(b), m_kind(kind) {}
    std::vector<DiffLine> lines;

    void run()
    {
        const Json &a = m_a.document;
        const Json &b = m_b.document;
        if (!a.is_object() || !b.is_object()) {
            value("", "", "document", a, b);
            return;
        }
        std::set<std::string> namedFiles;
        const KeyIndex indexA = indexOf(a);
        const KeyIndex indexB = indexOf(b);
        for (const std::string &key : partKeys(m_kind, a, b)) {
            const PartSpec *part = partOf(m_kind, key);
            const std::string path = "/" + pointerSegment(key);
            const auto foundA = indexA.find(key);
            const auto foundB = indexB.find(key);
            const bool inA = foundA != indexA.end();
            const bool inB = foundB != indexB.end();
            if (!inA || !inB) {
                const DiffSide &lacking = inA ? m_b : m_a;
                const DiffSide &holding = inA ? m_a : m_b;
                std::string thing = part ? skel::fieldWords(key) : key;
                // A slot folder that holds some of a slot's files only (a backup's) is
                // compared on the files it holds.
                if (part && lacking.source && lacking.source->kind == DocumentKind::Slot &&
                    !lacking.source->files[part->file])
                    continue;
                // A side read from files lacks the file; each file is named once.
                if (part && lacking.source && !lacking.source->files[part->file]) {
                    thing = std::string(documentFiles(lacking.source->kind)[part->file].name);
                    if (!namedFiles.insert(thing + "\n" + lacking.label).second)
                        continue;
                }
                lines.push_back({path, lacking.label + " has no " + thing, nullptr, nullptr, holding.label});
                continue;
            }
            if (!part) {
                value(path, "", key, *foundA->second, *foundB->second);
                continue;
            }
            switch (part->form) {
            case PartForm::Value:
                field(&part->fields[0], path, "", skel::fieldWords(key), *foundA->second, *foundB->second);
                break;
            case PartForm::Record:
            case PartForm::Date:
                record(*part, path, std::string(part->what), *foundA->second, *foundB->second);
                break;
            case PartForm::Table:
                table(*part, path, *foundA->second, *foundB->second);
                break;
            }
        }
    }

private:
    void table(const PartSpec &part, const std::string &path, const Json &a, const Json &b)
    {
        if (!a.is_object() || !b.is_object())
            return value(path, "", skel::fieldWords(part.key), a, b);
        eachKey(
            a, b,
            [&](const std::string &key, const Json &x, const Json &y) {
                if (x == y)
                    return;
                record(part, path + "/" + pointerSegment(key), rowTitle(part, key, y), x, y);
            },
            [&](const std::string &key, const Json &value, bool inA) {
                const std::string &holder = inA ? m_a.label : m_b.label;
                lines.push_back({path + "/" + pointerSegment(key), rowTitle(part, key, value) + ": only in " + holder,
                                 inA ? value : Json(), inA ? Json() : value, holder});
            });
    }

    void record(const PartSpec &part, const std::string &path, const std::string &title, const Json &a, const Json &b)
    {
        if (!a.is_object() || !b.is_object())
            return value(path, title, "", a, b);
        eachKey(
            a, b,
            [&](const std::string &key, const Json &x, const Json &y) {
                if (x == y)
                    return;
                const auto spec = std::find_if(part.fields.begin(), part.fields.end(),
                                               [&](const skel::FieldSpec &f) { return f.key == key; });
                field(spec == part.fields.end() ? nullptr : &*spec, path + "/" + pointerSegment(key), title,
                      skel::fieldWords(key), x, y);
            },
            [&](const std::string &key, const Json &value, bool inA) {
                const std::string &holder = inA ? m_a.label : m_b.label;
                lines.push_back({path + "/" + pointerSegment(key),
                                 title + ": " + skel::fieldWords(key) + " only in " + holder, inA ? value : Json(),
                                 inA ? Json() : value, holder});
            });
    }

    void field(const skel::FieldSpec *spec, const std::string &path, const std::string &title, const std::string &label,
               const Json &a, const Json &b)
    {
        if (spec && spec->shape == skel::FieldShape::Grid && a.is_array() && b.is_array() && a.size() == b.size()) {
            for (std::size_t row = 0; row < a.size(); ++row) {
                const bool cells = a[row].is_array() && b[row].is_array() && a[row].size() == b[row].size();
                const std::string rowPath = path + "/" + std::to_string(row);
                if (!cells) {
                    value(rowPath, title, label + " row " + std::to_string(row + 1), a[row], b[row]);
                    continue;
                }
                for (std::size_t column = 0; column < a[row].size(); ++column)
                    value(rowPath + "/" + std::to_string(column), title,
                          label + " row " + std::to_string(row + 1) + " column " + std::to_string(column + 1),
                          a[row][column], b[row][column]);
            }
            return;
        }
        if (spec && spec->shape == skel::FieldShape::Named && a.is_object() && b.is_object()) {
            const KeyIndex indexA = indexOf(a);
            const KeyIndex indexB = indexOf(b);
            for (const std::string &key : unionKeys(a, b)) {
                const std::string where = path + "/" + pointerSegment(key);
                const auto foundA = indexA.find(key);
                const auto foundB = indexB.find(key);
                if (foundA == indexA.end() || foundB == indexB.end()) {
                    const bool inA = foundA != indexA.end();
                    lines.push_back(
                        {where, title + ": " + label + " " + key + " only in " + (inA ? m_a.label : m_b.label),
                         inA ? *foundA->second : Json(), inA ? Json() : *foundB->second, inA ? m_a.label : m_b.label});
                    continue;
                }
                value(where, title, label + " " + key, *foundA->second, *foundB->second);
            }
            return;
        }
        value(path, title, label, a, b);
    }

    void value(const std::string &path, const std::string &title, const std::string &label, const Json &a,
               const Json &b)
    {
        if (a == b)
            return;
        std::string text = title.empty() ? label : (label.empty() ? title : title + ": " + label);
        lines.push_back({path, text + " " + shown(a) + " -> " + shown(b), a, b, {}});
    }

    const DiffSide &m_a;
    const DiffSide &m_b;
    const std::optional<DocumentKind> m_kind;
};

} // namespace

std::vector<DiffLine> diffDocuments(const DiffSide &a, const DiffSide &b)
{
    // Parts are looked up in the tables of the documents' own kind; two kinds have
    // nothing in common to compare.
    const std::optional<DocumentKind> kindA = kindOf(a);
    const std::optional<DocumentKind> kindB = kindOf(b);
    if (kindA && kindB && *kindA != *kindB)
        throw DocumentRefused(a.label + " and " + b.label + " are different kinds: " + kindWords(*kindA) + " and " +
                              kindWords(*kindB) + "; nothing to compare");
    Differ differ(a, b, kindA ? kindA : kindB);
    differ.run();
    return differ.lines;
}

Json diffJson(const std::vector<DiffLine> &lines)
{
    Json out = Json::array();
    for (const DiffLine &line : lines) {
        Json entry = Json::object();
        entry["path"] = line.path;
        entry["text"] = line.text;
        if (line.onlyIn.empty()) {
            entry["from"] = line.from;
            entry["to"] = line.to;
        } else {
            entry["only_in"] = line.onlyIn;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace cli
