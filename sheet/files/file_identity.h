#pragma once

#include <cstdint>

namespace sheet {

// What the system says of a file at one moment: which file it is (device and file number) and
// when and how it last changed. Two looks that give the same identity saw the same file with the
// same bytes, as far as the system tells; a save by another program, in place or by a rename,
// changes it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t fileNumber = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

}  // namespace sheet
