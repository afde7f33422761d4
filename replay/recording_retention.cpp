// The desktop's clean-up of its recordings folder, by the rule of
// replay/retention_rule.cpp.

#include "replay/recording_retention.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/files/folder_files.h"
#include "store/highscore_table.h"

namespace replay {

namespace {

// The start of a recording holds the tables read within its first lines;
// its end holds the last table written, with at most the end line behind.
constexpr size_t kHeadBytes = 4096;
constexpr size_t kTailBytes = 8192;

struct Found {
    char name[kRecordingNameSize];
    uint64_t bytes;
};

bool Collect(const char* name, uint64_t bytes, void* context) {
    auto* found = static_cast<std::vector<Found>*>(context);
    if (!IsRecordingName(name)) return true;
    Found f;
    std::memcpy(f.name, name, std::strlen(name) + 1);
    f.bytes = bytes;
    found->push_back(f);
    return found->size() < kMaxRecordingsSeen;
}

}  // namespace

RetentionOutcome CleanRecordings(const char* folder, const char* current,
                                 const HighscoreTable& listed, const RetentionLimits& limits) {
    RetentionOutcome outcome{0, 0, 0, 0};
    std::vector<Found> found;
    if (!platform::ListFolderFiles(folder, Collect, &found)) return outcome;
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return StartedAfter(a.name, b.name) ||
               (!StartedAfter(b.name, a.name) && std::strcmp(a.name, b.name) < 0);
    });
    // The current recording first: it is the newest, whatever its name says.
    const bool haveCurrent = current && IsRecordingName(current);
    if (haveCurrent) {
        auto at = std::find_if(found.begin(), found.end(), [current](const Found& f) {
            return std::strcmp(f.name, current) == 0;
        });
        if (at != found.end()) std::rotate(found.begin(), at, at + 1);
    }

    unsigned unclaimed = ListedRows(listed);
    std::vector<RecordingFacts> facts(found.size());
    static char head[kHeadBytes];
    static char tail[kTailBytes];
    for (size_t i = 0; i < found.size(); ++i) {
        facts[i].bytes = found[i].bytes;
        facts[i].listed = false;
        // Once every row has its recording, no other file needs reading.
        if (unclaimed == 0) continue;
        size_t headSize = 0;
        size_t tailSize = 0;
        platform::ReadFolderFileEnds(folder, found[i].name, head, sizeof head, &headSize, tail,
                                     sizeof tail, &tailSize);
        const unsigned rows = EnteredListedRows(head, headSize, tail, tailSize, listed) & unclaimed;
        if (rows != 0) {
            facts[i].listed = true;
            unclaimed &= ~rows;
        }
    }
    std::unique_ptr<bool[]> keep(new bool[found.size() + 1]());
    ChooseKeptRecordings(facts.data(), facts.size(), limits, keep.get());
    for (size_t i = 0; i < found.size(); ++i) {
        const bool isCurrent = haveCurrent && std::strcmp(found[i].name, current) == 0;
        if (keep[i] || isCurrent) {
            ++outcome.kept;
            if (facts[i].listed) ++outcome.listed;
        } else if (platform::RemoveFolderFile(folder, found[i].name)) {
            ++outcome.removed;
        } else {
            ++outcome.failed;
        }
    }
    return outcome;
}

}  // namespace replay
