/*
 * Turns what a finished replay left behind, its files and the global roundWatch, into one JSON
 * document. The file comparison comes first and governs the rest: a mismatch denies credit to
 * every round and sets the exit code, while a broken human bound costs only its own round. It has
 * to run while the files and roundWatch still hold the replay's results.
 */
#include "replay/proof.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/memory_files.h"
#include "platform/host.h"
#include "platform/json_text.h"
#include "replay/human_bounds.h"
#include "replay/recording_writer.h"
#include "replay/round_watch.h"
#include "store/options.h"

namespace replay {

namespace {

// Only the value is escaped, so keys must be plain literals. The commas between members are left
// to the caller.
void Key(std::FILE* out, const char* key, const std::string& value) {
    std::fprintf(out, "\"%s\":", key);
    platform::WriteJsonString(out, value.c_str());
}

// Whether the replay's saved files are the ones the recording names, and
// the first difference when not. A replay that entered a result saved the
// table, so a recording without that saving does not agree either.
bool SameFiles(const replay::ReplayPlan& plan, std::string* detail) {
    bool claimsTable = false;
    for (const replay::RecordedFile& want : plan.written) {
        if (want.name == HIGHSCORE_FILE_NAME) claimsTable = true;
        // The spare byte leaves room to read past kMemoryFileBytes, so that a longer file shows as
        // different instead of being cut to a match.
        uint8_t image[platform::kMemoryFileBytes + 1];
        const size_t size = host::ReadFileStart(want.name.c_str(), image, sizeof image);
        if (size == 0) {
            *detail = want.name + ": the replay did not write it";
            return false;
        }
        if (std::vector<uint8_t>(image, image + size) != want.bytes) {
            *detail = want.name + ": the replay wrote other contents than the recording says";
            return false;
        }
    }
    // The loop looks only at files the recording names, so a table that only the replay saved has
    // to be caught here.
    if (roundWatch.entered > 0 && !claimsTable) {
        *detail = std::string(HIGHSCORE_FILE_NAME) +
                  ": the replay entered a result and saved it, the recording holds no saving";
        return false;
    }
    *detail = "the replay wrote the same files";
    return true;
}

// `credit` is the verdict on the whole recording. The bound is worked out without it, so a round
// can show no broken bound and still be uncredited because the files differed.
void PrintRound(std::FILE* out, const WatchedRound& r, bool credit) {
    char why[256] = "";
    const bool human = WithinHumanBounds(r, why, sizeof why);
    std::fputs("{", out);
    Key(out, "name", r.name);
    std::fprintf(out,
                 ",\"kills\":%d,\"points\":%d,\"row\":%d,\"start_ms\":%u,\"length_ms\":%u,"
                 "\"frames\":%d,\"shots\":%d,\"presses\":%d,\"most_presses_in_second\":%d,"
                 "\"most_presses_in_frame\":%d,\"hit_shots\":%d,\"quick_hits\":%d,"
                 "\"slowest_stretch_ms\":%u,\"start_seed\":%u,\"credited\":%s,\"bound\":",
                 r.kills, r.points, r.row + 1, r.startTick, r.endTick - r.startTick, r.frames,
                 r.shots, r.presses, r.mostPressesInSecond, r.mostPressesInFrame, r.hitShots,
                 r.quickHits, r.slowestStretchMs, r.startSeed, credit && human ? "true" : "false");
    if (human)
        std::fputs("null", out);
    else
        platform::WriteJsonString(out, why);
    std::fputs("}", out);
}

}  // namespace

int PrintProof(const replay::ReplayPlan& plan, std::FILE* out) {
    std::string detail;
    const bool same = SameFiles(plan, &detail);
    const bool sameBuild = plan.build == BuildIdentity();
    // The build only helps to explain a mismatch; it changes neither the credit nor the exit code.
    if (!same && !sameBuild) detail += " (recorded by another build, whose rules may differ)";
    std::fputs("{\"proof\":{", out);
    Key(out, "build", plan.build);
    std::fputs(",", out);
    Key(out, "replayed_by", BuildIdentity());
    std::fprintf(out, ",\"same_build\":%s,\"same_files\":%s,", sameBuild ? "true" : "false",
                 same ? "true" : "false");
    Key(out, "detail", detail);
    std::fprintf(out, ",\"rounds_started\":%d,\"results_entered\":%d,\"rounds\":[",
                 roundWatch.roundsStarted, roundWatch.entered);
    // More results can be entered than the array has places for. The loop stops at its end, while
    // results_entered still tells the full number.
    const int kept = roundWatch.entered < WATCHED_ROUNDS ? roundWatch.entered : WATCHED_ROUNDS;
    int credited = 0;
    for (int i = 0; i < kept; ++i) {
        if (i > 0) std::fputc(',', out);
        char why[256];
        // The same test as in PrintRound, so the total agrees with the rounds' own flags; the text
        // in `why` is dropped here.
        if (same && WithinHumanBounds(roundWatch.rounds[i], why, sizeof why)) ++credited;
        PrintRound(out, roundWatch.rounds[i], same);
    }
    std::fprintf(out, "],\"credited\":%d}}\n", credited);
    return same ? 0 : 1;
}

}  // namespace replay
