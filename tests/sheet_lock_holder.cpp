// Holds the lock of one sheet for the lock tests, as another Sheetpal process would: takes it,
// says so by making the file SHEET.held, and keeps it until SHEET.release appears or it is killed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "sheet/files/file_layer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_lock_holder SHEET\n");
        return 2;
    }
    const std::string sheet = argv[1];
    sheet::FileLayer files;
    const sheet::SheetLock lock = files.lockSheet(sheet);
    std::ofstream(sheet + ".held") << "held\n";
    constexpr std::chrono::milliseconds kPoll{10};
    while (!std::filesystem::exists(sheet + ".release")) {
        std::this_thread::sleep_for(kPoll);
    }
    return 0;
}
