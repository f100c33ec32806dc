/*
 * Judges each crash state of one crash point. For every checked name it works out which of the
 * name's known versions that name's inode holds in the state, counts a half-written or lost-update
 * verdict in the shared Report, and puts the first few findings into words. The constructor sizes
 * two caches indexed by name times inode. matchOf fills the version-mask cache, plus a map for
 * states whose unflushed blocks are partly written. isCopy fills the copy cache that noCopyLeft
 * reads when deciding whether data was lost. check is called once per state and passes each
 * failing name to keep, which builds the message and appends it to the report.
 */
#include "tests/crash_verdicts.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace crash {

namespace {

// Findings kept per rule for the message.
constexpr std::size_t kFindingsPerRule = 2;

// The versions (bit j: version j) that `bytes` equals; nullptr is no file.
std::uint64_t versionsMatched(const CheckedName& name, const Bytes* bytes) {
    // Bit j is set when version j matches. With `bytes` null, only absent versions match, so
    // versions {A, none, B} give 0b010 for no file.
    std::uint64_t mask = 0;
    for (std::size_t j = 0; j < name.versions.size(); ++j) {
        const Bytes* v = name.versions[j];
        if ((bytes == nullptr) ? v == nullptr : (v != nullptr && *v == *bytes)) {
            mask |= std::uint64_t{1} << j;
        }
    }
    return mask;
}

// Puts into words what a name holds, compared with each of its versions, for a finding's message.
std::string describeBytes(const Bytes* bytes, const std::vector<const Bytes*>& versions) {
    if (bytes == nullptr) {
        return "no file";
    }
    std::ostringstream out;
    out << bytes->size() << " bytes";
    // Version 0 is named as the one before the run, and version j as the one after command j.
    for (std::size_t j = 0; j < versions.size(); ++j) {
        out << (j == 0 ? "; against its version before the run: " : "; after command ")
            << (j == 0 ? "" : std::to_string(j) + ": ");
        const Bytes* v = versions[j];
        if (v == nullptr) {
            out << "there was none";
            continue;
        }
        // mismatch stops at the end of the shorter range. Ten held bytes that equal the start of a
        // 12-byte version leave `first` at its end but not `second`, so the text reads "differs
        // from byte 10 of 12".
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

CrashVerdicts::CrashVerdicts(CrashStates& states, std::size_t allowedUpTo, int required,
                             std::string where, Report& report)
    : m_states(states),
      m_allowedUpTo(allowedUpTo),
      m_required(required),
      m_where(std::move(where)),
      m_report(report) {
    // Both caches are flat tables of names times inodes, with entry n * inodes + inode. kUnknown
    // and -1 mark entries not yet computed.
    const std::size_t inodes = states.disk().inodes().size();
    m_match.assign(states.names().size() * inodes, kUnknown);
    m_copy.assign(states.names().size() * inodes, -1);
}

std::uint64_t CrashVerdicts::matchOf(std::size_t n, int value, const CrashState& state) {
    const CheckedName& name = m_states.names()[n];
    // An absent name is not cached, since its mask depends only on which versions are absent.
    if (value == kAbsent) {
        return versionsMatched(name, nullptr);
    }
    // A nonzero choice means some unflushed blocks of the inode count as written, so the bytes
    // depend on the choice. That mask is kept in the map per (name, inode, choice); choice 0 uses
    // the flat table.
    const std::size_t c = state.choiceFor(value);
    if (c != 0) {
        const auto key = std::make_tuple(n, value, c);
        const auto found = m_matchWithData.find(key);
        if (found != m_matchWithData.end()) {
            return found->second;
        }
        const std::uint64_t mask = versionsMatched(name, &m_states.contentOf(value, c));
        m_matchWithData.emplace(key, mask);
        return mask;
    }
    std::uint64_t& cached =
        m_match[n * m_states.disk().inodes().size() + static_cast<std::size_t>(value)];
    if (cached == kUnknown) {
        cached = versionsMatched(name, &m_states.contentOf(value, 0));
    }
    return cached;
}

void CrashVerdicts::check(const CrashState& state) {
    ++m_report.statesChecked;
    // This gives bits 0 to m_allowedUpTo. With m_allowedUpTo 2, 2 << 2 is 8 and 8 - 1 is 0b111:
    // the version before the run and those after commands 1 and 2.
    const std::uint64_t allowed = (std::uint64_t{2} << m_allowedUpTo) - 1;
    const std::vector<CheckedName>& names = m_states.names();
    for (std::size_t n = 0; n < names.size(); ++n) {
        const std::uint64_t mask = matchOf(n, state.values[n], state);
        const bool whole = (mask & allowed) != 0;
        // A name holding no allowed version is judged half-written even if the required version is
        // also missing. "Lost update" applies only to a whole but too old version.
        const bool lasts = m_required < 0 || (mask >> m_required & 1) != 0;
        if (whole && lasts) {
            continue;
        }
        Finding finding;
        finding.rule = whole ? "lost update" : "half-written";
        finding.path = names[n].path;
        if (!whole) {
            ++m_report.halfWritten;
            // Data counts as lost only if the name had bytes before the run and no temporary file
            // still holds an allowed version.
            finding.dataLost = names[n].versions[0] != nullptr && noCopyLeft(n, state.chosen);
        } else {
            ++m_report.lostUpdates;
        }
        if (finding.dataLost) {
            ++m_report.dataLost;
        }
        keep(std::move(finding), state, n);
    }
}

bool CrashVerdicts::noCopyLeft(std::size_t n, const std::vector<std::uint32_t>& chosen) {
    const Disk& disk = m_states.disk();
    const std::vector<const NameStep*>& relevant = m_states.relevant();
    // Each temporary path's inode starts from the durable names. Each chosen relevant step that
    // sets the path replaces it, and later steps win over earlier ones.
    for (const std::string& path : m_states.temporary()) {
        // Durable, unless a chosen step that also names a checked file moved it.
        const auto durable = disk.durableNames().find(path);
        int value = durable == disk.durableNames().end() ? kAbsent : durable->second;
        for (std::size_t r = 0; r < relevant.size(); ++r) {
            if (chosen[r] == 0) {
                continue;
            }
            for (const auto& [p, id] : relevant[r]->sets) {
                if (p == path) {
                    value = id;
                }
            }
        }
        // One temporary file holding a copy is enough to rule out lost data for this name.
        if (value != kAbsent && isCopy(n, value)) {
            return false;
        }
    }
    return true;
}

bool CrashVerdicts::isCopy(std::size_t n, int id) {
    const Disk& disk = m_states.disk();
    // -1 means unknown; 0 and 1 are the cached answer.
    signed char& cached = m_copy[n * disk.inodes().size() + static_cast<std::size_t>(id)];
    if (cached >= 0) {
        return cached != 0;
    }
    const CheckedName& name = m_states.names()[n];
    auto holdsVersion = [&](const Bytes& bytes) {
        // Only versions up to m_allowedUpTo count as whole.
        for (std::size_t j = 0; j <= m_allowedUpTo && j < name.versions.size(); ++j) {
            if (name.versions[j] != nullptr && *name.versions[j] == bytes) {
                return true;
            }
        }
        return false;
    };
    const Inode& inode = disk.inodes()[static_cast<std::size_t>(id)];
    bool copy = holdsVersion(inode.durable);
    // With unflushed blocks, the inode also needs its bytes with every block at its latest version
    // to hold an allowed version. latest[b] is each block's version count.
    if (copy && !inode.pending.empty()) {
        const auto& list = m_states.blocksOf(id);
        std::vector<std::uint32_t> latest;
        for (const BlockVersions& b : list) {
            latest.push_back(static_cast<std::uint32_t>(b.versions.size()));
        }
        copy = holdsVersion(contentOf(inode, list, latest.data()));
    }
    cached = copy ? 1 : 0;
    return copy;
}

void CrashVerdicts::keep(Finding finding, const CrashState& state, std::size_t n) {
    std::size_t sameRule = 0;
    bool anyLost = false;
    for (const Finding& f : m_report.findings) {
        sameRule += f.rule == finding.rule ? 1 : 0;
        anyLost = anyLost || f.dataLost;
    }
    // At most kFindingsPerRule findings per rule are kept, except that the first finding with lost
    // data is kept even over the limit. With two half-written findings kept and neither losing
    // data, a third that loses data is still kept.
    if (sameRule >= kFindingsPerRule && !(finding.dataLost && !anyLost)) {
        return;
    }
    const Disk& disk = m_states.disk();
    const std::vector<const NameStep*>& relevant = m_states.relevant();
    const CheckedName& name = m_states.names()[n];
    std::ostringstream out;
    out << m_where << ". Name steps not yet made durable by a folder flush: ";
    if (relevant.empty()) {
        out << "none";
    }
    // Each relevant step is listed with whether it reaches the disk in this state.
    for (std::size_t r = 0; r < relevant.size(); ++r) {
        out << (r == 0 ? "" : ", ") << relevant[r]->what
            << (state.chosen[r] != 0 ? " (reached the disk)" : " (lost)");
    }
    out << ".";
    for (std::size_t i = 0; i < state.withData.size(); ++i) {
        const int id = state.withData[i];
        const auto& list = m_states.blocksOf(id);
        const auto& choice = m_states.choicesOf(id)[state.pick[i]];
        out << " Of the " << list.size() << " unflushed blocks of the file "
            << disk.inodes()[static_cast<std::size_t>(id)].origin
            << ", those that reached the disk: ";
        std::size_t reached = 0;
        // A block reached the disk when its chosen version is above 0.
        for (std::size_t b = 0; b < list.size(); ++b) {
            if (choice[b] > 0) {
                out << (reached++ == 0 ? "" : ",") << list[b].block;
            }
        }
        out << (reached == 0 ? "none." : ".");
    }
    const int value = state.values[n];
    // The held bytes come from the same inode and choice that matchOf judged.
    const Bytes* held =
        value == kAbsent ? nullptr : &m_states.contentOf(value, state.choiceFor(value));
    out << " " << name.path << " then holds "
        << (value == kAbsent ? std::string("nothing")
                             : "the file " + disk.inodes()[static_cast<std::size_t>(value)].origin)
        << ": " << describeBytes(held, name.versions);
    if (finding.dataLost) {
        out << "; and no temporary file holds a whole version of it";
    }
    finding.state = out.str();
    m_report.findings.push_back(std::move(finding));
}

}  // namespace crash
