// A child process for the backup of a large file: makes the run's backup of one
// game file under a limit on its address space (when the build allows one), and
// prints the most memory it held, in KiB.
//
//   backup_child GAME_FOLDER RELATIVE_NAME LIMIT_MIB

#include "core/FileLayer.h"
#include "core/GameFolder.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    if (argc != 4)
        return 2;
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer reserves far more address space than any limit could allow.
    const rlim_t limit = rlim_t(std::atoll(argv[3])) << 20;
    const rlimit bound{limit, limit};
    if (::setrlimit(RLIMIT_AS, &bound) != 0)
        return 3;
#endif
    try {
        skel::GameFolder folder(argv[1]);
        folder.backupBeforeOverwrite(argv[2]);
    } catch (const skel::FileError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}
