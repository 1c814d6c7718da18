// Writes skelvane-cli's manual page or its bash completion, both made from the
// program's own command line, so that neither can fall behind it.
// Usage: skelvane-cli-pages man|completion FILE

#include "cli/Companion.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s man|completion FILE\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    if (what == "man")
        cli::writeManualPage(out);
    else if (what == "completion")
        cli::writeBashCompletion(out);
    else
        return 2;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: %s could not be written\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
