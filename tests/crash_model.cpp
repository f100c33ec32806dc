// The disk model behind the crash-state explorer.
//
// Files are inodes, and names are kept apart from them: each folder maps names to inodes. Create
// makes a new, empty inode under a new name; Rename moves the inode of one name to another name in
// the same folder, dropping whatever that name held; Remove drops a name; Write and Flush act on
// the inode the name points to when they are taken, wherever that inode's names go later.
// The process sees every step at once. What the disk holds after a power loss is the durable part
// plus any allowed choice of the rest:
// - Data. A Flush of a file makes every earlier write to its inode durable. A write not yet
//   flushed may or may not have reached the disk, 4096-byte block by block, each block on its own
//   and in no order with the other steps: a block holds its durable bytes, or its bytes as they
//   were after any one of the unflushed writes that touched it (a page written back at that
//   moment). The file is as long as its durable length or the end of the furthest write to a
//   block that reached the disk; bytes never written read as zero.
// - Names. A FolderFlush makes every earlier name step in that folder durable. A name step in a
//   folder after that folder's last flush may or may not have reached the disk, each on its own
//   (any subset of them); a rename is one step, its two names change together. A file's Flush
//   makes none of its names durable, and names reach the disk independently of data.
// - The power may go before the first step or after any step.
// The check of every state: each name that is not a temporary file's holds one of the versions the
// commands left under it at their ends, whole, or is absent where such a version is absent (a
// name no command leaves a file under must be absent); and right after a command has returned,
// each such name holds that command's version, else an earlier one came back (a lost update). A
// half-written state also loses data when the name held a file before the run and no temporary
// file holds one of its versions whole either: the old bytes are gone and the new ones are
// nowhere whole.
// States that differ only in temporary names (name steps that touch nothing else, the blocks of
// inodes no other name points to) are counted as one state, since temporary files may hold
// anything; for the data-loss verdict the worst of them is taken, in which none of those steps
// reached the disk.
// Where a crash point has more combinations than the Limits, they are sampled: no choice, every
// choice, each one alone, each one left out alone, then random ones from the given seed. A name's
// value depends only on the steps that name it, so the single choices alone reach every value any
// one name can take. Where the blocks of several inodes together have too many combinations, each
// inode's choices are tried with the others at their durable bytes: a name's verdict depends on
// its own inode's bytes alone.

#include "tests/crash_model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace crash {

namespace {

namespace fs = std::filesystem;
using Kind = sheet::FileEvent::Kind;

constexpr std::size_t kBlockSize = 4096;
constexpr int kAbsent = -1;
// Findings kept per rule for the message.
constexpr std::size_t kFindingsPerRule = 2;

struct PendingWrite {
    std::uint64_t offset = 0;
    Bytes bytes;
};

struct Inode {
    Bytes durable;
    std::vector<PendingWrite> pending;
    // How it came to be, for the messages: "sheet.bmp as it was" or "created as .x.tmp".
    std::string origin;
};

// One name step: the names it sets, each to an inode or to nothing.
struct NameStep {
    std::size_t event = 0;
    std::string folder;
    std::vector<std::pair<std::string, int>> sets;
    std::string what;
};

std::string folderOf(const std::string& relative) {
    const auto slash = relative.find_last_of('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

std::string kindName(Kind kind) {
    switch (kind) {
        case Kind::Create:
            return "create";
        case Kind::Write:
            return "write";
        case Kind::Flush:
            return "flush";
        case Kind::Rename:
            return "rename";
        case Kind::FolderFlush:
            return "flush folder";
        case Kind::Remove:
            return "remove";
    }
    return "?";
}

[[noreturn]] void misfit(std::size_t event, const std::string& what) {
    throw std::runtime_error("step " + std::to_string(event + 1) + ": " + what);
}

// The disk as the replay leaves it: what the process sees and what is durable.
class Disk {
public:
    explicit Disk(const Snapshot& start) : m_folders(start.folders) {
        m_folders.insert("");
        for (const auto& [path, bytes] : start.files) {
            const int id = newInode(path + " as it was");
            m_inodes[static_cast<std::size_t>(id)].durable = bytes;
            m_live[path] = id;
            m_durable[path] = id;
        }
    }

    void apply(const sheet::FileEvent& event, std::size_t index, const std::string& root) {
        const std::string path = relative(event.path, root, index);
        const std::string step = kindName(event.kind) + " " + path;
        switch (event.kind) {
            case Kind::Create: {
                requireFolder(folderOf(path), index);
                if (m_live.count(path)) {
                    misfit(index, "creates " + path + ", which exists");
                }
                const int id = newInode("created as " + path);
                m_live[path] = id;
                addStep(index, path, {{path, id}}, step);
                break;
            }
            case Kind::Write: {
                Inode& inode = m_inodes[static_cast<std::size_t>(liveInode(path, index))];
                inode.pending.push_back({event.offset, event.bytes});
                break;
            }
            case Kind::Flush: {
                Inode& inode = m_inodes[static_cast<std::size_t>(liveInode(path, index))];
                for (const PendingWrite& write : inode.pending) {
                    overlay(inode.durable, write);
                }
                inode.pending.clear();
                break;
            }
            case Kind::Rename: {
                const std::string target = relative(event.newPath, root, index);
                if (folderOf(target) != folderOf(path)) {
                    misfit(index, "renames across folders, which the model does not cover");
                }
                const int id = liveInode(path, index);
                m_live.erase(path);
                m_live[target] = id;
                addStep(index, path, {{path, kAbsent}, {target, id}}, step + " -> " + target);
                break;
            }
            case Kind::Remove:
                liveInode(path, index);
                m_live.erase(path);
                addStep(index, path, {{path, kAbsent}}, step);
                break;
            case Kind::FolderFlush: {
                requireFolder(path, index);
                for (const NameStep& pending : m_pending[path]) {
                    for (const auto& [name, id] : pending.sets) {
                        setName(m_durable, name, id);
                    }
                }
                m_pending.erase(path);
                break;
            }
        }
    }

    // Every file the process sees, with the bytes it sees.
    std::map<std::string, Bytes> visible() const {
        std::map<std::string, Bytes> files;
        for (const auto& [path, id] : m_live) {
            const Inode& inode = m_inodes[static_cast<std::size_t>(id)];
            Bytes bytes = inode.durable;
            for (const PendingWrite& write : inode.pending) {
                overlay(bytes, write);
            }
            files[path] = std::move(bytes);
        }
        return files;
    }

    const std::vector<Inode>& inodes() const { return m_inodes; }
    const std::map<std::string, int>& durableNames() const { return m_durable; }
    // The name steps not yet durable, in the order taken.
    std::vector<const NameStep*> pendingSteps() const {
        std::vector<const NameStep*> steps;
        for (const auto& [folder, list] : m_pending) {
            for (const NameStep& step : list) {
                steps.push_back(&step);
            }
        }
        std::sort(steps.begin(), steps.end(),
                  [](const NameStep* a, const NameStep* b) { return a->event < b->event; });
        return steps;
    }

    static void overlay(Bytes& bytes, const PendingWrite& write) {
        const std::size_t end = static_cast<std::size_t>(write.offset) + write.bytes.size();
        if (bytes.size() < end) {
            bytes.resize(end, 0);
        }
        std::copy(write.bytes.begin(), write.bytes.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(write.offset));
    }

private:
    int newInode(const std::string& origin) {
        m_inodes.push_back({{}, {}, origin});
        return static_cast<int>(m_inodes.size() - 1);
    }

    static void setName(std::map<std::string, int>& names, const std::string& name, int id) {
        if (id == kAbsent) {
            names.erase(name);
        } else {
            names[name] = id;
        }
    }

    void addStep(std::size_t index, const std::string& path,
                 std::vector<std::pair<std::string, int>> sets, const std::string& what) {
        const std::string folder = folderOf(path);
        m_pending[folder].push_back({index, folder, std::move(sets), what});
    }

    int liveInode(const std::string& path, std::size_t index) const {
        const auto found = m_live.find(path);
        if (found == m_live.end()) {
            misfit(index, "names " + path + ", which does not exist");
        }
        return found->second;
    }

    void requireFolder(const std::string& folder, std::size_t index) const {
        if (!m_folders.count(folder)) {
            misfit(index, "works in the folder \"" + folder + "\", which does not exist");
        }
    }

    // `path` relative to `root`, with single separators and none at the end.
    static std::string relative(const std::string& path, const std::string& root,
                                std::size_t index) {
        std::string clean;
        for (const char c : path) {
            if (c != '/' || clean.empty() || clean.back() != '/') {
                clean.push_back(c);
            }
        }
        while (clean.size() > 1 && clean.back() == '/') {
            clean.pop_back();
        }
        if (clean == root) {
            return "";
        }
        if (clean.rfind(root + "/", 0) != 0) {
            misfit(index, path + " lies outside the tree");
        }
        return clean.substr(root.size() + 1);
    }

    std::set<std::string> m_folders;
    std::vector<Inode> m_inodes;
    std::map<std::string, int> m_live;
    std::map<std::string, int> m_durable;
    std::map<std::string, std::vector<NameStep>> m_pending;
};

// Calls `visit` with every choice of one value per dimension (dimension i has radices[i]
// values), or with a sample when there are more than `limit`; returns whether it sampled.
template <class Visit>
bool forEachChoice(const std::vector<std::uint32_t>& radices, std::uint64_t limit,
                   std::mt19937_64& random, Visit&& visit) {
    double total = 1;
    for (const std::uint32_t radix : radices) {
        total *= radix;
    }
    std::vector<std::uint32_t> choice(radices.size(), 0);
    if (total <= static_cast<double>(limit)) {
        while (true) {
            visit(choice);
            std::size_t i = 0;
            while (i < choice.size() && ++choice[i] == radices[i]) {
                choice[i] = 0;
                ++i;
            }
            if (i == choice.size()) {
                return false;
            }
        }
    }
    std::set<std::vector<std::uint32_t>> seen;
    auto once = [&](const std::vector<std::uint32_t>& c) {
        if (seen.insert(c).second) {
            visit(c);
        }
    };
    std::vector<std::uint32_t> none(radices.size(), 0);
    std::vector<std::uint32_t> all(radices.size(), 0);
    for (std::size_t i = 0; i < radices.size(); ++i) {
        all[i] = radices[i] - 1;
    }
    once(none);
    once(all);
    for (std::size_t i = 0; i < radices.size(); ++i) {
        std::vector<std::uint32_t> alone = none;
        alone[i] = all[i];
        once(alone);
        std::vector<std::uint32_t> without = all;
        without[i] = 0;
        once(without);
    }
    // Random choices fill the sample up to the limit; a few tries more cover repeats.
    for (std::uint64_t tries = 0; seen.size() < limit && tries < 4 * limit; ++tries) {
        for (std::size_t i = 0; i < radices.size(); ++i) {
            choice[i] = static_cast<std::uint32_t>(random() % radices[i]);
        }
        once(choice);
    }
    return true;
}

// The unflushed blocks of one inode and their possible contents at a crash point.
struct BlockVersions {
    std::size_t block = 0;
    // versions[j - 1]: the block's bytes after the first j unflushed writes that touch it.
    std::vector<Bytes> versions;
    // ends[j - 1]: the furthest end of those writes inside the block.
    std::vector<std::size_t> ends;
};

std::vector<BlockVersions> blockVersionsOf(const Inode& inode) {
    std::map<std::size_t, BlockVersions> blocks;
    Bytes image = inode.durable;
    for (const PendingWrite& write : inode.pending) {
        if (write.bytes.empty()) {
            continue;
        }
        Disk::overlay(image, write);
        const std::size_t first = static_cast<std::size_t>(write.offset) / kBlockSize;
        const std::size_t end = static_cast<std::size_t>(write.offset) + write.bytes.size();
        const std::size_t last = (end - 1) / kBlockSize;
        for (std::size_t b = first; b <= last; ++b) {
            BlockVersions& entry = blocks[b];
            entry.block = b;
            const std::size_t from = b * kBlockSize;
            const std::size_t to = std::min(image.size(), from + kBlockSize);
            entry.versions.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(from),
                                        image.begin() + static_cast<std::ptrdiff_t>(to));
            const std::size_t reach = std::min(end, from + kBlockSize);
            entry.ends.push_back(entry.ends.empty() ? reach : std::max(entry.ends.back(), reach));
        }
    }
    std::vector<BlockVersions> list;
    for (auto& [b, entry] : blocks) {
        list.push_back(std::move(entry));
    }
    return list;
}

// The bytes an inode holds when block list[i] is at version choice[i] (0: durable).
Bytes contentOf(const Inode& inode, const std::vector<BlockVersions>& list,
                const std::uint32_t* choice) {
    std::size_t length = inode.durable.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (choice[i] > 0) {
            length = std::max(length, list[i].ends[choice[i] - 1]);
        }
    }
    Bytes bytes = inode.durable;
    bytes.resize(length, 0);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (choice[i] == 0) {
            continue;
        }
        const Bytes& version = list[i].versions[choice[i] - 1];
        const std::size_t from = list[i].block * kBlockSize;
        const std::size_t count = std::min(version.size(), length - std::min(length, from));
        std::copy_n(version.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(from));
    }
    return bytes;
}

std::string describeBytes(const Bytes* bytes, const std::vector<const Bytes*>& versions) {
    if (bytes == nullptr) {
        return "no file";
    }
    std::ostringstream out;
    out << bytes->size() << " bytes";
    for (std::size_t j = 0; j < versions.size(); ++j) {
        out << (j == 0 ? "; against its version before the run: " : "; after command ")
            << (j == 0 ? "" : std::to_string(j) + ": ");
        const Bytes* v = versions[j];
        if (v == nullptr) {
            out << "there was none";
            continue;
        }
        const auto diff = std::mismatch(bytes->begin(), bytes->end(), v->begin(), v->end());
        if (diff.first == bytes->end() && diff.second == v->end()) {
            out << "equal";
        } else {
            out << "differs from byte " << (diff.first - bytes->begin()) << " of " << v->size();
        }
    }
    return out.str();
}

}  // namespace

bool isTemporary(const std::string& path) {
    const std::string name = sheet::baseName(path);
    const std::string prefix = sheet::FileLayer::kTempPrefix;
    const std::string suffix = sheet::FileLayer::kTempSuffix;
    return name.size() > prefix.size() + suffix.size() && name.rfind(prefix, 0) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Snapshot snapshotOf(const std::string& root) {
    Snapshot snapshot;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            snapshot.folders.insert(path);
        } else if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            snapshot.files[path] = Bytes(std::istreambuf_iterator<char>(in), {});
        }
    }
    return snapshot;
}

namespace {

// The exploration of one crash point.
class CrashPoint {
public:
    CrashPoint(const Disk& disk, const std::vector<const Snapshot*>& versions,
               std::size_t allowedUpTo, int required, const std::string& where,
               const Limits& limits, std::mt19937_64& random, Report& report)
        : m_disk(disk),
          m_allowedUpTo(allowedUpTo),
          m_required(required),
          m_where(where),
          m_limits(limits),
          m_random(random),
          m_report(report) {
        // The names to check: every name any version holds or the disk may hold.
        std::set<std::string> names;
        for (const Snapshot* v : versions) {
            for (const auto& [path, bytes] : v->files) {
                names.insert(path);
            }
        }
        for (const auto& [path, id] : disk.durableNames()) {
            names.insert(path);
        }
        const std::vector<const NameStep*> steps = disk.pendingSteps();
        for (const NameStep* step : steps) {
            for (const auto& [path, id] : step->sets) {
                names.insert(path);
            }
        }
        for (const std::string& path : names) {
            if (isTemporary(path)) {
                m_temporary.push_back(path);
                continue;
            }
            Name name;
            name.path = path;
            for (const Snapshot* v : versions) {
                const auto found = v->files.find(path);
                name.versions.push_back(found == v->files.end() ? nullptr : &found->second);
            }
            const auto durable = disk.durableNames().find(path);
            name.durable = durable == disk.durableNames().end() ? kAbsent : durable->second;
            m_names.push_back(std::move(name));
        }
        // The steps that touch a checked name; the others touch temporary names only.
        std::map<std::string, std::size_t> index;
        for (std::size_t n = 0; n < m_names.size(); ++n) {
            index[m_names[n].path] = n;
        }
        for (const NameStep* step : steps) {
            bool relevant = false;
            for (const auto& [path, id] : step->sets) {
                relevant = relevant || index.count(path) > 0;
            }
            if (!relevant) {
                continue;
            }
            const std::size_t r = m_relevant.size();
            m_relevant.push_back(step);
            for (const auto& [path, id] : step->sets) {
                const auto found = index.find(path);
                if (found != index.end()) {
                    m_names[found->second].touches.push_back({r, id});
                }
            }
        }
        const std::size_t inodes = disk.inodes().size();
        m_blocks.resize(inodes);
        m_choices.resize(inodes);
        m_blocksKnown.assign(inodes, false);
        m_choicesKnown.assign(inodes, false);
        m_match.assign(m_names.size() * inodes, kUnknown);
        m_copy.assign(m_names.size() * inodes, -1);
    }

    void run() {
        const std::vector<std::uint32_t> radices(m_relevant.size(), 2);
        const bool namesSampled =
            forEachChoice(radices, m_limits.nameStates, m_random,
                          [&](const std::vector<std::uint32_t>& c) { visitNames(c); });
        if (namesSampled) {
            // At most: every subset of the steps, each with every choice of the blocks of
            // every inode a checked name may point to.
            double blocks = 1;
            std::set<int> inodes;
            for (const Name& name : m_names) {
                inodes.insert(name.durable);
                for (const auto& [r, id] : name.touches) {
                    inodes.insert(id);
                }
            }
            for (const int id : inodes) {
                if (id != kAbsent) {
                    for (const BlockVersions& b : blocksOf(id)) {
                        blocks *= static_cast<double>(b.versions.size() + 1);
                    }
                }
            }
            m_report.statesInModel +=
                std::pow(2.0, static_cast<double>(m_relevant.size())) * blocks;
            m_report.sampled = true;
        } else {
            m_report.statesInModel += m_statesInModel;
        }
    }

private:
    static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};

    struct Name {
        std::string path;
        // Its bytes before the run and after each command; nullptr where it is absent.
        std::vector<const Bytes*> versions;
        int durable = kAbsent;
        // The relevant steps that set it, in order, with what they set it to.
        std::vector<std::pair<std::size_t, int>> touches;
    };

    const std::vector<BlockVersions>& blocksOf(int id) {
        const auto i = static_cast<std::size_t>(id);
        if (!m_blocksKnown[i]) {
            m_blocksKnown[i] = true;
            m_blocks[i] = blockVersionsOf(m_disk.inodes()[i]);
        }
        return m_blocks[i];
    }

    // The block choices of an inode tried at this crash point; the first is every block at its
    // durable bytes.
    const std::vector<std::vector<std::uint32_t>>& choicesOf(int id) {
        const auto i = static_cast<std::size_t>(id);
        if (!m_choicesKnown[i]) {
            m_choicesKnown[i] = true;
            std::vector<std::uint32_t> radices;
            for (const BlockVersions& b : blocksOf(id)) {
                radices.push_back(static_cast<std::uint32_t>(b.versions.size() + 1));
            }
            if (forEachChoice(
                    radices, m_limits.dataStates, m_random,
                    [&](const std::vector<std::uint32_t>& c) { m_choices[i].push_back(c); })) {
                m_report.sampled = true;
            }
        }
        return m_choices[i];
    }

    // The bytes of inode `id` under its choice `c` of blocks.
    const Bytes& contentOf(int id, std::size_t c) {
        if (c == 0) {
            return m_disk.inodes()[static_cast<std::size_t>(id)].durable;
        }
        const auto key = std::make_pair(id, c);
        auto found = m_contents.find(key);
        if (found == m_contents.end()) {
            found =
                m_contents
                    .emplace(key, crash::contentOf(m_disk.inodes()[static_cast<std::size_t>(id)],
                                                   blocksOf(id), choicesOf(id)[c].data()))
                    .first;
        }
        return found->second;
    }

    // The versions (bit j: version j) that `bytes` equals; nullptr is no file.
    static std::uint64_t versionsMatched(const Name& name, const Bytes* bytes) {
        std::uint64_t mask = 0;
        for (std::size_t j = 0; j < name.versions.size(); ++j) {
            const Bytes* v = name.versions[j];
            if ((bytes == nullptr) ? v == nullptr : (v != nullptr && *v == *bytes)) {
                mask |= std::uint64_t{1} << j;
            }
        }
        return mask;
    }

    void visitNames(const std::vector<std::uint32_t>& chosen) {
        // Each checked name's inode: that of the last chosen step naming it, else the durable.
        m_values.assign(m_names.size(), kAbsent);
        std::vector<int> withData;
        for (std::size_t n = 0; n < m_names.size(); ++n) {
            int value = m_names[n].durable;
            for (const auto& [r, id] : m_names[n].touches) {
                if (chosen[r] != 0) {
                    value = id;
                }
            }
            m_values[n] = value;
            if (value != kAbsent &&
                !m_disk.inodes()[static_cast<std::size_t>(value)].pending.empty() &&
                std::find(withData.begin(), withData.end(), value) == withData.end()) {
                withData.push_back(value);
            }
        }
        double joint = 1;
        double inModel = 1;
        for (const int id : withData) {
            joint *= static_cast<double>(choicesOf(id).size());
            for (const BlockVersions& b : blocksOf(id)) {
                inModel *= static_cast<double>(b.versions.size() + 1);
            }
        }
        m_statesInModel += inModel;
        std::vector<std::size_t> pick(withData.size(), 0);
        if (joint <= static_cast<double>(m_limits.dataStates)) {
            // Every combination of the choices of every inode.
            while (true) {
                checkState(chosen, withData, pick);
                std::size_t i = 0;
                while (i < pick.size() && ++pick[i] == choicesOf(withData[i]).size()) {
                    pick[i] = 0;
                    ++i;
                }
                if (i == pick.size()) {
                    break;
                }
            }
            return;
        }
        // Each inode's choices with the others at their durable bytes: a name's verdict depends
        // on the bytes of its own inode alone, so this reaches every verdict of every name.
        m_report.sampled = true;
        checkState(chosen, withData, pick);
        for (std::size_t i = 0; i < withData.size(); ++i) {
            for (std::size_t c = 1; c < choicesOf(withData[i]).size(); ++c) {
                pick[i] = c;
                checkState(chosen, withData, pick);
            }
            pick[i] = 0;
        }
    }

    // The version mask of name n pointing to `value` under the block choices `pick`.
    std::uint64_t matchOf(std::size_t n, int value, const std::vector<int>& withData,
                          const std::vector<std::size_t>& pick) {
        if (value == kAbsent) {
            return versionsMatched(m_names[n], nullptr);
        }
        const std::size_t c = choiceFor(value, withData, pick);
        if (c != 0) {
            const auto key = std::make_tuple(n, value, c);
            const auto found = m_matchWithData.find(key);
            if (found != m_matchWithData.end()) {
                return found->second;
            }
            const std::uint64_t mask = versionsMatched(m_names[n], &contentOf(value, c));
            m_matchWithData.emplace(key, mask);
            return mask;
        }
        std::uint64_t& cached =
            m_match[n * m_disk.inodes().size() + static_cast<std::size_t>(value)];
        if (cached == kUnknown) {
            cached = versionsMatched(m_names[n], &contentOf(value, 0));
        }
        return cached;
    }

    static std::size_t choiceFor(int value, const std::vector<int>& withData,
                                 const std::vector<std::size_t>& pick) {
        for (std::size_t i = 0; i < withData.size(); ++i) {
            if (withData[i] == value) {
                return pick[i];
            }
        }
        return 0;
    }

    void checkState(const std::vector<std::uint32_t>& chosen, const std::vector<int>& withData,
                    const std::vector<std::size_t>& pick) {
        ++m_report.statesChecked;
        const std::uint64_t allowed = (std::uint64_t{2} << m_allowedUpTo) - 1;
        for (std::size_t n = 0; n < m_names.size(); ++n) {
            const std::uint64_t mask = matchOf(n, m_values[n], withData, pick);
            const bool whole = (mask & allowed) != 0;
            const bool lasts = m_required < 0 || (mask >> m_required & 1) != 0;
            if (whole && lasts) {
                continue;
            }
            Finding finding;
            finding.rule = whole ? "lost update" : "half-written";
            finding.path = m_names[n].path;
            if (!whole) {
                ++m_report.halfWritten;
                finding.dataLost = m_names[n].versions[0] != nullptr && noCopyLeft(n, chosen);
            } else {
                ++m_report.lostUpdates;
            }
            if (finding.dataLost) {
                ++m_report.dataLost;
            }
            keep(std::move(finding), chosen, withData, pick, n);
        }
    }

    // Whether no temporary name holds a whole version of name n, in the worst state that
    // differs from this one only in temporary names: none of their own steps reached the disk.
    bool noCopyLeft(std::size_t n, const std::vector<std::uint32_t>& chosen) {
        for (const std::string& path : m_temporary) {
            // Durable, unless a chosen step that also names a checked file moved it.
            const auto durable = m_disk.durableNames().find(path);
            int value = durable == m_disk.durableNames().end() ? kAbsent : durable->second;
            for (std::size_t r = 0; r < m_relevant.size(); ++r) {
                if (chosen[r] == 0) {
                    continue;
                }
                for (const auto& [p, id] : m_relevant[r]->sets) {
                    if (p == path) {
                        value = id;
                    }
                }
            }
            if (value != kAbsent && isCopy(n, value)) {
                return false;
            }
        }
        return true;
    }

    // Whether inode `id` holds a whole version of name n that had bytes in every choice of its
    // unflushed blocks (the durable bytes and all of them written are the two tried).
    bool isCopy(std::size_t n, int id) {
        signed char& cached = m_copy[n * m_disk.inodes().size() + static_cast<std::size_t>(id)];
        if (cached >= 0) {
            return cached != 0;
        }
        const Name& name = m_names[n];
        auto holdsVersion = [&](const Bytes& bytes) {
            for (std::size_t j = 0; j <= m_allowedUpTo && j < name.versions.size(); ++j) {
                if (name.versions[j] != nullptr && *name.versions[j] == bytes) {
                    return true;
                }
            }
            return false;
        };
        const Inode& inode = m_disk.inodes()[static_cast<std::size_t>(id)];
        bool copy = holdsVersion(inode.durable);
        if (copy && !inode.pending.empty()) {
            const auto& list = blocksOf(id);
            std::vector<std::uint32_t> latest;
            for (const BlockVersions& b : list) {
                latest.push_back(static_cast<std::uint32_t>(b.versions.size()));
            }
            copy = holdsVersion(crash::contentOf(inode, list, latest.data()));
        }
        cached = copy ? 1 : 0;
        return copy;
    }

    void keep(Finding finding, const std::vector<std::uint32_t>& chosen,
              const std::vector<int>& withData, const std::vector<std::size_t>& pick,
              std::size_t n) {
        std::size_t sameRule = 0;
        bool anyLost = false;
        for (const Finding& f : m_report.findings) {
            sameRule += f.rule == finding.rule ? 1 : 0;
            anyLost = anyLost || f.dataLost;
        }
        if (sameRule >= kFindingsPerRule && !(finding.dataLost && !anyLost)) {
            return;
        }
        std::ostringstream out;
        out << m_where << ". Name steps not yet made durable by a folder flush: ";
        if (m_relevant.empty()) {
            out << "none";
        }
        for (std::size_t r = 0; r < m_relevant.size(); ++r) {
            out << (r == 0 ? "" : ", ") << m_relevant[r]->what
                << (chosen[r] != 0 ? " (reached the disk)" : " (lost)");
        }
        out << ".";
        for (std::size_t i = 0; i < withData.size(); ++i) {
            const int id = withData[i];
            const auto& list = blocksOf(id);
            const auto& choice = choicesOf(id)[pick[i]];
            out << " Of the " << list.size() << " unflushed blocks of the file "
                << m_disk.inodes()[static_cast<std::size_t>(id)].origin
                << ", those that reached the disk: ";
            std::size_t reached = 0;
            for (std::size_t b = 0; b < list.size(); ++b) {
                if (choice[b] > 0) {
                    out << (reached++ == 0 ? "" : ",") << list[b].block;
                }
            }
            out << (reached == 0 ? "none." : ".");
        }
        const int value = m_values[n];
        const Bytes* held =
            value == kAbsent ? nullptr : &contentOf(value, choiceFor(value, withData, pick));
        out << " " << m_names[n].path << " then holds "
            << (value == kAbsent
                    ? std::string("nothing")
                    : "the file " + m_disk.inodes()[static_cast<std::size_t>(value)].origin)
            << ": " << describeBytes(held, m_names[n].versions);
        if (finding.dataLost) {
            out << "; and no temporary file holds a whole version of it";
        }
        finding.state = out.str();
        m_report.findings.push_back(std::move(finding));
    }

    const Disk& m_disk;
    std::size_t m_allowedUpTo;
    int m_required;
    std::string m_where;
    const Limits& m_limits;
    std::mt19937_64& m_random;
    Report& m_report;
    double m_statesInModel = 0;

    std::vector<const NameStep*> m_relevant;
    std::vector<Name> m_names;
    std::vector<std::string> m_temporary;
    std::vector<int> m_values;
    std::vector<std::vector<BlockVersions>> m_blocks;
    std::vector<std::vector<std::vector<std::uint32_t>>> m_choices;
    std::vector<bool> m_blocksKnown;
    std::vector<bool> m_choicesKnown;
    std::map<std::pair<int, std::size_t>, Bytes> m_contents;
    std::vector<std::uint64_t> m_match;
    std::map<std::tuple<std::size_t, int, std::size_t>, std::uint64_t> m_matchWithData;
    std::vector<signed char> m_copy;
};

std::string describeEvent(const sheet::FileEvent& event, const std::string& root) {
    auto rel = [&](const std::string& p) {
        return p.rfind(root + "/", 0) == 0 ? p.substr(root.size() + 1) : p;
    };
    std::string text = kindName(event.kind) + " " + rel(event.path);
    if (event.kind == Kind::Rename) {
        text += " -> " + rel(event.newPath);
    }
    if (event.kind == Kind::Write) {
        text += " (" + std::to_string(event.bytes.size()) + " bytes at " +
                std::to_string(event.offset) + ")";
    }
    return text;
}

}  // namespace

Report explore(const std::string& root, const std::vector<Snapshot>& versions,
               const std::vector<Log>& logs, const Limits& limits) {
    if (versions.size() != logs.size() + 1) {
        throw std::runtime_error("one tree is needed before the run and one after each command");
    }
    if (versions.size() > 63) {
        throw std::runtime_error("at most 62 commands in one run");
    }
    std::string cleanRoot = root;
    while (cleanRoot.size() > 1 && cleanRoot.back() == '/') {
        cleanRoot.pop_back();
    }
    std::vector<const Snapshot*> pointers;
    for (const Snapshot& v : versions) {
        pointers.push_back(&v);
    }
    Report report;
    std::mt19937_64 random(limits.seed);
    Disk disk(versions[0]);
    std::size_t total = 0;
    for (const Log& log : logs) {
        total += log.size();
    }
    std::size_t index = 0;
    for (std::size_t command = 0; command <= logs.size(); ++command) {
        // Power lost right after the command before this one returned (or before the run).
        {
            const std::string where = command == 0
                                          ? "Power lost before the first step"
                                          : "Power lost after step " + std::to_string(index) +
                                                " of " + std::to_string(total) + ", when command " +
                                                std::to_string(command) + " has returned";
            CrashPoint point(disk, pointers, command, static_cast<int>(command), where, limits,
                             random, report);
            point.run();
            ++report.crashPoints;
        }
        if (command == logs.size()) {
            break;
        }
        const Log& log = logs[command];
        for (std::size_t i = 0; i < log.size(); ++i) {
            disk.apply(log[i], index, cleanRoot);
            ++index;
            if (i + 1 == log.size()) {
                break;  // the crash point after the last step is the one after the command
            }
            const std::string where = "Power lost after step " + std::to_string(index) + " of " +
                                      std::to_string(total) + " (" +
                                      describeEvent(log[i], cleanRoot) + ")";
            CrashPoint point(disk, pointers, command + 1, -1, where, limits, random, report);
            point.run();
            ++report.crashPoints;
        }
        // The replay must end where the real run ended: the record misses no step.
        if (disk.visible() != versions[command + 1].files) {
            std::string which;
            const auto seen = disk.visible();
            for (const auto& [path, bytes] : versions[command + 1].files) {
                const auto found = seen.find(path);
                if (found == seen.end() || found->second != bytes) {
                    which += " " + path;
                }
            }
            for (const auto& [path, bytes] : seen) {
                if (!versions[command + 1].files.count(path)) {
                    which += " " + path;
                }
            }
            throw std::runtime_error("the record of command " + std::to_string(command + 1) +
                                     " does not lead to the files it left:" + which);
        }
    }
    return report;
}

}  // namespace crash
