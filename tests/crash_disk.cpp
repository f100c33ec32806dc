/*
 * Replays a run's file events onto a model disk in which inodes hold bytes and each folder maps
 * names to inodes, keeping what the process sees apart from what is durable. Disk::apply checks
 * each event against the live names and folders and throws, with the one-based step number, when
 * it does not fit. Writes stay pending on their inode until a Flush lays them over the durable
 * bytes. Create, Rename and Remove change the live names at once and queue a NameStep in their
 * folder until a FolderFlush applies it to the durable names. blockVersionsOf and contentOf then
 * give, block by block, the bytes an inode with unflushed writes may hold after a crash.
 */
#include "tests/crash_disk.h"

#include <algorithm>
#include <stdexcept>

namespace crash {

namespace {

using Kind = sheet::FileEvent::Kind;

// "art/sheet.bmp" gives "art", and a bare "sheet.bmp" gives "", the root folder's key.
std::string folderOf(const std::string& relative) {
    const auto slash = relative.find_last_of('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// `event` is the zero-based index of the record, so index 0 is reported as "step 1".
[[noreturn]] void misfit(std::size_t event, const std::string& what) {
    throw std::runtime_error("step " + std::to_string(event + 1) + ": " + what);
}

}  // namespace

// Every enumerator has a case; "?" is reached only for a value outside them.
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

// "" is inserted so that files at the top of the tree pass requireFolder. Each starting file gets
// its own inode whose bytes and name are already durable.
Disk::Disk(const Snapshot& start) : m_folders(start.folders) {
    m_folders.insert("");
    for (const auto& [path, bytes] : start.files) {
        const int id = newInode(path + " as it was");
        m_inodes[static_cast<std::size_t>(id)].durable = bytes;
        m_live[path] = id;
        m_durable[path] = id;
    }
}

void Disk::apply(const sheet::FileEvent& event, std::size_t index, const std::string& root) {
    const std::string path = relative(event.path, root, index);
    const std::string step = kindName(event.kind) + " " + path;
    switch (event.kind) {
        case Kind::Create: {
            // A create needs an existing folder and a name not in use. The new inode starts empty,
            // and only its name step is queued.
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
            // The write goes to the inode the name points to now, so a later rename or remove does
            // not redirect it. Pending writes keep their order, so later writes win where they
            // overlap.
            Inode& inode = m_inodes[static_cast<std::size_t>(liveInode(path, index))];
            inode.pending.push_back({event.offset, event.bytes});
            break;
        }
        case Kind::Flush: {
            // Pending writes are laid over the durable bytes in the order taken, then dropped, so
            // none of them is counted twice.
            Inode& inode = m_inodes[static_cast<std::size_t>(liveInode(path, index))];
            for (const PendingWrite& write : inode.pending) {
                overlay(inode.durable, write);
            }
            inode.pending.clear();
            break;
        }
        case Kind::Rename: {
            const std::string target = relative(event.newPath, root, index);
            // Each name step is filed under a single folder, so a rename has to stay in one folder
            // for its two name changes to become durable together.
            if (folderOf(target) != folderOf(path)) {
                misfit(index, "renames across folders, which the model does not cover");
            }
            const int id = liveInode(path, index);
            m_live.erase(path);
            m_live[target] = id;
            // Assigning the target replaces any inode that name held, matching a rename over an
            // existing file.
            addStep(index, path, {{path, kAbsent}, {target, id}}, step + " -> " + target);
            break;
        }
        case Kind::Remove:
            // Called only to throw if the name does not exist. The inode stays in m_inodes; only
            // the name goes.
            liveInode(path, index);
            m_live.erase(path);
            addStep(index, path, {{path, kAbsent}}, step);
            break;
        case Kind::FolderFlush: {
            // The queued steps are applied in the order taken, so later ones win. For example,
            // create .x.tmp sets .x.tmp to id, and rename .x.tmp -> sheet.bmp then erases .x.tmp
            // and sets sheet.bmp to id; the durable names end with sheet.bmp only.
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

// Shows what the process reads: durable bytes with every pending write laid over them in order. A
// removed name's inode is not listed even though it still exists.
std::map<std::string, Bytes> Disk::visible() const {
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

// The pointers point into m_pending's vectors, so they hold only until the next apply changes
// m_pending.
std::vector<const NameStep*> Disk::pendingSteps() const {
    std::vector<const NameStep*> steps;
    for (const auto& [folder, list] : m_pending) {
        for (const NameStep& step : list) {
            steps.push_back(&step);
        }
    }
    // Within a folder the steps are already in order; sorting by event index merges the folders
    // into the order the steps were taken.
    std::sort(steps.begin(), steps.end(),
              [](const NameStep* a, const NameStep* b) { return a->event < b->event; });
    return steps;
}

void Disk::overlay(Bytes& bytes, const PendingWrite& write) {
    // A 4-byte write at offset 12 into 10 bytes gives end 16: the bytes grow to 16, and bytes 10
    // and 11 read as zero. An empty write past the end still grows the bytes up to its offset.
    const std::size_t end = static_cast<std::size_t>(write.offset) + write.bytes.size();
    if (bytes.size() < end) {
        bytes.resize(end, 0);
    }
    std::copy(write.bytes.begin(), write.bytes.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(write.offset));
}

int Disk::newInode(const std::string& origin) {
    // An inode id is its index in m_inodes. Inodes are never erased, so an id stays valid for the
    // whole replay.
    m_inodes.push_back({{}, {}, origin});
    return static_cast<int>(m_inodes.size() - 1);
}

void Disk::setName(std::map<std::string, int>& names, const std::string& name, int id) {
    if (id == kAbsent) {
        names.erase(name);
    } else {
        names[name] = id;
    }
}

void Disk::addStep(std::size_t index, const std::string& path,
                   std::vector<std::pair<std::string, int>> sets, const std::string& what) {
    const std::string folder = folderOf(path);
    // A step is filed under the folder of `path`; for a rename that is the source's folder, the
    // same as the target's.
    m_pending[folder].push_back({index, folder, std::move(sets), what});
}

int Disk::liveInode(const std::string& path, std::size_t index) const {
    const auto found = m_live.find(path);
    // misfit does not return, so found->second is read only when the name exists.
    if (found == m_live.end()) {
        misfit(index, "names " + path + ", which does not exist");
    }
    return found->second;
}

void Disk::requireFolder(const std::string& folder, std::size_t index) const {
    if (!m_folders.count(folder)) {
        misfit(index, "works in the folder \"" + folder + "\", which does not exist");
    }
}

// With root "/tmp/run", "/tmp/run//art/sheet.bmp/" is cleaned to "/tmp/run/art/sheet.bmp" and
// gives "art/sheet.bmp". The root itself gives "". Matching on root + "/" keeps "/tmp/runner"
// outside the tree. Only `path` is cleaned, so `root` must already be in this form.
std::string Disk::relative(const std::string& path, const std::string& root, std::size_t index) {
    std::string clean;
    for (const char c : path) {
        if (c != '/' || clean.empty() || clean.back() != '/') {
            clean.push_back(c);
        }
    }
    // The size check keeps a lone "/" from being emptied.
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

// Replays the pending writes in order over a copy of the durable bytes and, after each one, takes
// a copy of every block it touched. With 4096-byte blocks, 100 bytes at offset 4090 end at 4190
// and span blocks 0 to 4189 / 4096 = 1. Block 0 then reaches 4096 and block 1 reaches 4190.
std::vector<BlockVersions> blockVersionsOf(const Inode& inode) {
    std::map<std::size_t, BlockVersions> blocks;
    Bytes image = inode.durable;
    for (const PendingWrite& write : inode.pending) {
        // A write with no bytes touches no block and adds no version.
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
            // The copy is cut at the image's current size, so a version of the last block may be
            // shorter than a block.
            const std::size_t to = std::min(image.size(), from + kBlockSize);
            entry.versions.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(from),
                                        image.begin() + static_cast<std::ptrdiff_t>(to));
            const std::size_t reach = std::min(end, from + kBlockSize);
            // Ends keep a running maximum, so a later, shorter write never shortens what an
            // earlier version already reached.
            entry.ends.push_back(entry.ends.empty() ? reach : std::max(entry.ends.back(), reach));
        }
    }
    std::vector<BlockVersions> list;
    // The map yields the blocks in ascending order, and a `choice` array passed to contentOf is
    // indexed in this same order.
    for (auto& [b, entry] : blocks) {
        list.push_back(std::move(entry));
    }
    return list;
}

Bytes contentOf(const Inode& inode, const std::vector<BlockVersions>& list,
                const std::uint32_t* choice) {
    // `choice` needs one entry per element of `list`. The length is the durable length or the
    // furthest end among the chosen versions, whichever is larger; bytes that no chosen version
    // covers read as zero after the resize.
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
        // The version may run past the file's length. For example, a write at 8192 grows the
        // image, and a 10-byte write at 0 then copies a full 4096-byte block 0; if only block 0 is
        // chosen and the durable length is 100, only 100 bytes are copied. min(length, from) gives
        // 0 for a block that starts past the end.
        const std::size_t count = std::min(version.size(), length - std::min(length, from));
        std::copy_n(version.begin(), count, bytes.begin() + static_cast<std::ptrdiff_t>(from));
    }
    return bytes;
}

}  // namespace crash
