// The proof is the core's; this reads the file, finds the saved world's hash and times the play.
#include "verify.hpp"

#include "files/savefile.hpp"

#include "app/statehash.hpp"
#include "session/numbers.hpp"
#include "session/snapshot.hpp"

#include <chrono>
#include <cstdio>
#include <memory>

namespace wh::sim {

// Reads the file, splits it into parts and restores the saved world to get its pass count and
// state hash. Then it has the core replay the making against them. Each failure prints one line on
// `err` and returns at once, so a step runs only when every earlier step succeeded.
int verifySave(const std::string& path, const session::ProofLimits& limits, std::ostream& out,
               std::ostream& err) {
    const std::string name = session::quoted(path);
    std::vector<uint8_t> bytes;
    files::SaveParts parts;
    std::string why = files::readFile(path, bytes);
    // `why` carries the first failure; parsing runs only when the file was read.
    if (why.empty()) {
        why = files::readSaveParts(bytes, parts);
    }
    uint64_t savedPasses = 0;
    uint64_t savedHash = 0;
    if (why.empty()) {
        // A snapshot that cannot be restored counts as unreadable, with status 2, like a file that
        // cannot be read.
        try {
            auto saved = std::make_unique<Game>();
            session::restoreSnapshot(parts.world, *saved, savedPasses);
            savedHash = stateHash(*saved);
        } catch (const session::SnapshotError& e) {
            why = e.what();
        }
    }
    if (!why.empty()) {
        err << "wreckhaul-sim: " << name << ": " << why << "\n";
        return kVerifyUnreadable;
    }
    // A save with no making is readable but cannot be proven, so it gets status 1 rather than 2.
    if (parts.making.empty()) {
        err << "wreckhaul-sim: " << name
            << ": the save holds no making (it was made before saves carried one, or by a "
               "program that left it out): nothing to verify\n";
        return kVerifyFails;
    }
    session::Making making;
    try {
        making = session::readMaking(parts.making);
    } catch (const session::MakingError& e) {
        err << "wreckhaul-sim: " << name << ": " << e.what() << "\n";
        return kVerifyFails;
    }
    // Only proveMaking is timed; reading and restoring the save are not counted.
    const auto start = std::chrono::steady_clock::now();
    const session::Proof proof = session::proveMaking(making, savedHash, savedPasses, limits);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (proof.verdict != session::Proof::Verdict::leads) {
        err << "wreckhaul-sim: " << name << ": does not verify: " << proof.reason << "\n";
        return kVerifyFails;
    }
    char seconds[32];
    // The time is formatted to three decimals, so 1.23456 s prints as 1.235.
    std::snprintf(seconds, sizeof seconds, "%.3f", took.count());
    out << name << ": its making leads to the saved world: " << proof.passes << " passes played in "
        << seconds << " s, from " << session::beginningText(making.origin) << " ("
        << making.lines.size() << " bytes of lines)\n";
    return kVerifyLeads;
}

} // namespace wh::sim
