// A child process for the crash test: loads a slot, then writes it again and
// again with a marker (1 or 2) in byte 1 of the first record of every recreated
// file and as the funds, until it is killed.

#include "core/FileLayer.h"
#include "core/SlotData.h"

#include <cstdio>
#include <cstdlib>

namespace {

class NoView : public skel::SlotLoadSink {};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    skel::GameFolder folder(argv[1]);
    const int slot = std::atoi(argv[2]);
    skel::SlotTables tables;
    NoView view;
    try {
        skel::loadSlot(folder, slot, tables, view);
        std::puts("ready");
        std::fflush(stdout);
        for (int i = 0;; ++i) {
            const std::uint8_t marker = std::uint8_t(1 + i % 2);
            tables.Glob.bytes[1] = marker;
            tables.FacilityTypeTable[0].bytes[1] = marker;
            tables.ContainedAlienTable[0].bytes[1] = marker;
            tables.SoldierTable[0].bytes[1] = marker;
            tables.BaseTable[0].bytes[1] = marker;
            tables.UfopaediaTable[0].bytes[1] = marker;
            skel::writeSlot(folder, slot, tables, marker);
        }
    } catch (const skel::FileError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
