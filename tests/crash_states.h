#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/crash_disk.h"
#include "tests/crash_model.h"

// The states the disk may hold at one crash point, enumerated (or sampled within the Limits) as
// crash_model.cpp describes.
namespace crash {

// A name the verdicts check at a crash point: every name that is not a temporary file's.
struct CheckedName {
    std::string path;
    // Its bytes before the run and after each command; nullptr where it is absent.
    std::vector<const Bytes*> versions;
    int durable = kAbsent;
    // The relevant steps that set it, in order, with what they set it to.
    std::vector<std::pair<std::size_t, int>> touches;
};

// One state at a crash point as the enumeration hands it on.
struct CrashState {
    // For each relevant step, whether it reached the disk (non-zero).
    const std::vector<std::uint32_t>& chosen;
    // For each checked name, the inode it points to, or kAbsent.
    const std::vector<int>& values;
    // The inodes with unflushed blocks that a checked name points to, and for each the index of
    // its block choice.
    const std::vector<int>& withData;
    const std::vector<std::size_t>& pick;

    // The index of the block choice the state takes for inode `id` (0: its durable bytes).
    std::size_t choiceFor(int id) const;
};

class CrashStates {
public:
    // The crash point at which the disk is `disk`; `versions` are the trees before the run and
    // after each command. Sampling is counted in `report`.
    CrashStates(const Disk& disk, const std::vector<const Snapshot*>& versions,
                const Limits& limits, std::mt19937_64& random, Report& report);

    // Hands every state, or a sample beyond the limits, to `check`, and adds the number of
    // states the crash point has to the report.
    void run(const std::function<void(const CrashState&)>& check);

    const Disk& disk() const { return m_disk; }
    const std::vector<CheckedName>& names() const { return m_names; }
    // The temporary files' names.
    const std::vector<std::string>& temporary() const { return m_temporary; }
    // The name steps not yet durable that touch a checked name; the others touch temporary
    // names only.
    const std::vector<const NameStep*>& relevant() const { return m_relevant; }

    const std::vector<BlockVersions>& blocksOf(int id);
    // The block choices of an inode tried at this crash point; the first is every block at its
    // durable bytes.
    const std::vector<std::vector<std::uint32_t>>& choicesOf(int id);
    // The bytes of inode `id` under its choice `c` of blocks.
    const Bytes& contentOf(int id, std::size_t c);

private:
    void visitNames(const std::vector<std::uint32_t>& chosen,
                    const std::function<void(const CrashState&)>& check);

    const Disk& m_disk;
    const Limits& m_limits;
    std::mt19937_64& m_random;
    Report& m_report;
    double m_statesInModel = 0;

    std::vector<const NameStep*> m_relevant;
    std::vector<CheckedName> m_names;
    std::vector<std::string> m_temporary;
    std::vector<int> m_values;
    std::vector<std::vector<BlockVersions>> m_blocks;
    std::vector<std::vector<std::vector<std::uint32_t>>> m_choices;
    std::vector<bool> m_blocksKnown;
    std::vector<bool> m_choicesKnown;
    std::map<std::pair<int, std::size_t>, Bytes> m_contents;
};

}  // namespace crash
