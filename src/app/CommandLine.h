#pragma once
// The answers a program of the window gives without one: --help (or -h) and --version,
// given before anything looks for a display or a game folder.

#include <cstdio>
#include <cstring>

namespace commandline {

// Prints `usage` for --help or -h, `version` and a line end for --version, and returns 0;
// -1 when neither was asked and the program is to start its window.
inline int answerWithoutWindow(int argc, char *argv[], const char *usage, const char *version)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", version);
            return 0;
        }
    }
    return -1;
}

} // namespace commandline
