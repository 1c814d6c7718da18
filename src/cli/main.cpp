#include "cli/Companion.h"
#include "cli/Output.h"

#include <iostream>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(length > 0 ? length : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

} // namespace

// The arguments as UTF-16, so that a game folder of any name can be given; the program
// works in UTF-8 inside (paths convert back to UTF-16 at the file layer) and prints
// UTF-8, which the console is told to show.
int wmain(int argc, wchar_t **argv)
{
    // The console's code page outlives the program: it is put back as it was.
    const UINT consolePage = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(utf8(argv[i]));
    const int status = cli::runCompanion(args, std::cout, std::cerr, std::cin);
    std::cout.flush();
    std::cerr.flush();
    if (consolePage != 0)
        ::SetConsoleOutputCP(consolePage);
    return status;
}

#else

#include <csignal>

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    // A closed pipe is a failed write, reported as any other, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    // A file size limit reached is a failed write ("File too large"), not a killed program.
    std::signal(SIGXFSZ, SIG_IGN);
    cli::DescriptorOutput output(1);
    std::ostream out(&output);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return cli::runCompanion(args, out, std::cerr, std::cin);
}

#endif
