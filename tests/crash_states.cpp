/*
 * Enumerates, or samples within the Limits, the states the disk may hold at one crash point. The
 * constructor gathers every name that any version, the durable tree or a pending step holds. It
 * sets temporary names aside and, for each other name, records the pending steps that set it. run
 * treats each relevant step as a binary digit of reached-the-disk or not, and visitNames turns
 * each combination into the inode every checked name points to. visitNames then hands `check` each
 * combination of block choices for those inodes. Block versions, block choices and contents are
 * computed lazily per inode index and cached, and the number of states in the model is added to
 * the report.
 */
#include "tests/crash_states.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace crash {

namespace {

// values), or with a sample when there are more than `limit`; returns whether it sampled.
template <class Visit>
bool forEachChoice(const std::vector<std::uint32_t>& radices, std::uint64_t limit,
                   std::mt19937_64& random, Visit&& visit) {
    // The product is kept as a double so that many radices cannot overflow it: 64 steps of radix 2
    // give 2^64, which is simply larger than any limit.
    double total = 1;
    for (const std::uint32_t radix : radices) {
        total *= radix;
    }
    std::vector<std::uint32_t> choice(radices.size(), 0);
    if (total <= static_cast<double>(limit)) {
        // Odometer with choice[0] as the fastest digit. For radices {2,3} it visits
        // (0,0),(1,0),(0,1),(1,1),(0,2),(1,2), and the carry past the last digit ends the loop.
        // With no radices it visits the one empty choice.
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
    // `seen` ensures each distinct choice is visited once. The extremes are visited before any
    // random draw: nothing set, everything set, each digit alone, and each digit left out.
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
            // Each digit is drawn uniformly modulo its radix, and repeats are dropped by `once`.
            choice[i] = static_cast<std::uint32_t>(random() % radices[i]);
        }
        once(choice);
    }
    return true;
}

}  // namespace

// Linear search over the inodes of the state. An inode not in withData (one with no pending
// blocks) takes choice 0, its durable bytes.
std::size_t CrashState::choiceFor(int id) const {
    for (std::size_t i = 0; i < withData.size(); ++i) {
        if (withData[i] == id) {
            return pick[i];
        }
    }
    return 0;
}

CrashStates::CrashStates(const Disk& disk, const std::vector<const Snapshot*>& versions,
                         const Limits& limits, std::mt19937_64& random, Report& report)
    : m_disk(disk), m_limits(limits), m_random(random), m_report(report) {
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
    // `names` is a std::set, so m_names is in path order and has no duplicates.
    for (const std::string& path : names) {
        if (isTemporary(path)) {
            m_temporary.push_back(path);
            continue;
        }
        CheckedName name;
        name.path = path;
        for (const Snapshot* v : versions) {
            const auto found = v->files.find(path);
            // One entry per version, in the same order as `versions`.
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
    // Steps stay in pending order, so each name's touches are in step order. `r` is the index into
    // m_relevant, which is also the index of that step's digit in `chosen`.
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
    // Caches indexed by inode id, filled on first use by blocksOf and choicesOf.
    const std::size_t inodes = disk.inodes().size();
    m_blocks.resize(inodes);
    m_choices.resize(inodes);
    m_blocksKnown.assign(inodes, false);
    m_choicesKnown.assign(inodes, false);
}

void CrashStates::run(const std::function<void(const CrashState&)>& check) {
    const std::vector<std::uint32_t> radices(m_relevant.size(), 2);
    const bool namesSampled =
        forEachChoice(radices, m_limits.nameStates, m_random,
                      [&](const std::vector<std::uint32_t>& c) { visitNames(c, check); });
    // When the names are sampled, the count is an upper bound. It is 2^steps times, for every
    // inode any checked name may point to, the product of (versions + 1) over its blocks. With 64
    // steps and no pending blocks this gives 2^64.
    if (namesSampled) {
        // At most: every subset of the steps, each with every choice of the blocks of
        // every inode a checked name may point to.
        double blocks = 1;
        std::set<int> inodes;
        for (const CheckedName& name : m_names) {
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
        m_report.statesInModel += std::pow(2.0, static_cast<double>(m_relevant.size())) * blocks;
        m_report.sampled = true;
    } else {
        // Not sampled: the exact count, summed per name state in visitNames.
        m_report.statesInModel += m_statesInModel;
    }
}

// `id` must be a valid inode index, never kAbsent.
const std::vector<BlockVersions>& CrashStates::blocksOf(int id) {
    const auto i = static_cast<std::size_t>(id);
    if (!m_blocksKnown[i]) {
        m_blocksKnown[i] = true;
        m_blocks[i] = blockVersionsOf(m_disk.inodes()[i]);
    }
    return m_blocks[i];
}

// Each block is one digit with versions + 1 values, and digit 0 is its durable bytes. The all-zero
// choice is visited first both when enumerating and when sampling, so it is choice 0.
const std::vector<std::vector<std::uint32_t>>& CrashStates::choicesOf(int id) {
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

// Choice 0 is all blocks durable, so the stored bytes are returned without building anything.
// Other contents are built once per (id, c) and memoized.
const Bytes& CrashStates::contentOf(int id, std::size_t c) {
    if (c == 0) {
        return m_disk.inodes()[static_cast<std::size_t>(id)].durable;
    }
    const auto key = std::make_pair(id, c);
    auto found = m_contents.find(key);
    if (found == m_contents.end()) {
        found = m_contents
                    .emplace(key, crash::contentOf(m_disk.inodes()[static_cast<std::size_t>(id)],
                                                   blocksOf(id), choicesOf(id)[c].data()))
                    .first;
    }
    return found->second;
}

void CrashStates::visitNames(const std::vector<std::uint32_t>& chosen,
                             const std::function<void(const CrashState&)>& check) {
    // Each checked name's inode: that of the last chosen step naming it, else the durable.
    m_values.assign(m_names.size(), kAbsent);
    std::vector<int> withData;
    for (std::size_t n = 0; n < m_names.size(); ++n) {
        // Touches are in step order, so the last chosen step wins. For touches {(0,5),(2,7)}:
        // chosen {1,0,0} gives 5, {1,0,1} gives 7, and all zero gives the durable inode.
        int value = m_names[n].durable;
        for (const auto& [r, id] : m_names[n].touches) {
            if (chosen[r] != 0) {
                value = id;
            }
        }
        m_values[n] = value;
        // Only inodes with pending blocks vary. Two names may point to the same inode, so it is
        // added once.
        if (value != kAbsent && !m_disk.inodes()[static_cast<std::size_t>(value)].pending.empty() &&
            std::find(withData.begin(), withData.end(), value) == withData.end()) {
            withData.push_back(value);
        }
    }
    // `joint` counts the choices actually tried. `inModel` counts every block combination and is
    // added to the total even when the choices were sampled.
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
    // Odometer over `pick`, where digit i runs over the choices of withData[i]. With an empty
    // withData there is a single check.
    if (joint <= static_cast<double>(m_limits.dataStates)) {
        // Every combination of the choices of every inode.
        while (true) {
            // The CrashState refers to `chosen`, m_values, withData and `pick`, so it is valid
            // only during the call to `check`.
            check(CrashState{chosen, m_values, withData, pick});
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
    // All durable first, then each inode varied alone. This makes 1 + Σ(choices − 1) checks
    // instead of the product.
    check(CrashState{chosen, m_values, withData, pick});
    for (std::size_t i = 0; i < withData.size(); ++i) {
        for (std::size_t c = 1; c < choicesOf(withData[i]).size(); ++c) {
            pick[i] = c;
            check(CrashState{chosen, m_values, withData, pick});
        }
        pick[i] = 0;
    }
}

}  // namespace crash
