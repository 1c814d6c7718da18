#pragma once
// Field-level differences between two documents of the companion, one line each, in a
// player's words: "soldier 5 Leonid Kolotov: firing accuracy 58 -> 77".

#include "cli/Document.h"

#include <string>
#include <vector>

namespace cli {

// One side of a comparison: its document, how the user named it, and the files it was
// read from (none for a JSON file), so that a part a side lacks is named by its file.
struct DiffSide {
    std::string label;
    Json document;
    const Source *source = nullptr;
};

struct DiffLine {
    std::string path; // JSON pointer of the value
    std::string text;
    Json from; // null where the value is on one side only
    Json to;
    std::string onlyIn; // the side that alone holds it
};

// Throws DocumentRefused when the sides are of different kinds (a slot and the fixed
// game values), or a side mixes both.
std::vector<DiffLine> diffDocuments(const DiffSide &a, const DiffSide &b);

// The lines as a JSON array.
Json diffJson(const std::vector<DiffLine> &lines);

} // namespace cli
