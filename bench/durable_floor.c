/* The floor of the whole-process comparisons: the least a program can do for a durable edit of a
 * sheet, with none of sheetpal-cli's checks. Linked statically, it starts as fast as a program
 * can. For each file in turn: read it, edit the bytes in memory, write a temporary file beside
 * it, flush it, rename it over the file and flush the folder.
 *
 *   durable-floor copy FROM TO FILE...   palette FROM (1-16) copied over palette TO
 *   durable-floor palettes N FILE...     sprites to palette N, the new-layout portrait to N+8
 *
 * It trusts its arguments and its files; a failing call ends it with status 1. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum {
    kColourTableOffset = 54,
    kPaletteBytes = 64,
    kPixelDataOffset = 1078,
    kRowBytes = 256,
    kSheetRows = 488,
    kSheetFileSize = kPixelDataOffset + kRowBytes * kSheetRows,
    kPortraitRows = 32,
    kPortraitFirstColumn = 80,
    kPortraitColumns = 48,
    kPortraitOffset = 8,
    kColourBits = 0x0F,
    kPaletteShift = 4,
    kPathLimit = 4096,
};

static unsigned char sheet[kSheetFileSize];

static void die(const char* what, const char* path) {
    perror(path);
    fprintf(stderr, "durable-floor: cannot %s\n", what);
    exit(1);
}

static void copyPalette(int from, int to) {
    memmove(sheet + kColourTableOffset + kPaletteBytes * (to - 1),
            sheet + kColourTableOffset + kPaletteBytes * (from - 1), kPaletteBytes);
}

static void applyPalettes(int sprite) {
    const unsigned char spriteHigh = (unsigned char)((sprite - 1) << kPaletteShift);
    const unsigned char portraitHigh =
        (unsigned char)((sprite - 1 + kPortraitOffset) << kPaletteShift);
    for (int row = 0; row < kSheetRows; ++row) {
        unsigned char* line = sheet + kPixelDataOffset + kRowBytes * row;
        for (int x = 0; x < kRowBytes; ++x) {
            const int portrait = row < kPortraitRows && x >= kPortraitFirstColumn &&
                                 x < kPortraitFirstColumn + kPortraitColumns;
            line[x] =
                (unsigned char)((line[x] & kColourBits) | (portrait ? portraitHigh : spriteHigh));
        }
    }
}

static void writeDurably(const char* path, size_t size) {
    char folder[kPathLimit], temp[2 * kPathLimit];
    const char* slash = strrchr(path, '/');
    if (slash == NULL) {
        strcpy(folder, ".");
        snprintf(temp, sizeof temp, ".%s.floor-tmp", path);
    } else {
        snprintf(folder, sizeof folder, "%.*s", (int)(slash - path), path);
        snprintf(temp, sizeof temp, "%s/.%s.floor-tmp", folder, slash + 1);
    }
    const int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, sheet, size) != (ssize_t)size || fsync(fd) != 0 || close(fd) != 0) {
        die("write the temporary file", temp);
    }
    if (rename(temp, path) != 0) {
        die("rename", path);
    }
    const int dir = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || fsync(dir) != 0 || close(dir) != 0) {
        die("flush the folder", folder);
    }
}

int main(int argc, char** argv) {
    const int copy = argc >= 5 && strcmp(argv[1], "copy") == 0;
    const int palettes = argc >= 4 && strcmp(argv[1], "palettes") == 0;
    if (!copy && !palettes) {
        fprintf(stderr, "usage: durable-floor copy FROM TO FILE... | palettes N FILE...\n");
        return 2;
    }
    const int first = copy ? 4 : 3;
    for (int i = first; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : read(fd, sheet, sizeof sheet);
        if (n < 0 || close(fd) != 0) {
            die("read", argv[i]);
        }
        if (copy) {
            copyPalette(atoi(argv[2]), atoi(argv[3]));
        } else {
            applyPalettes(atoi(argv[2]));
        }
        writeDurably(argv[i], (size_t)n);
    }
    return 0;
}
