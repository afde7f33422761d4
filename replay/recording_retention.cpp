#include "replay/recording_retention.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/folder_files.h"
#include "store/highscore_table.h"

namespace {

constexpr char kPrefix[] = "zorva-";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr char kSuffix[] = ".rec";
constexpr size_t kSuffixLength = sizeof kSuffix - 1;

// The start of a recording holds the tables read within its first lines;
// its end holds the last table written, with at most the end line behind.
constexpr size_t kHeadBytes = 4096;
constexpr size_t kTailBytes = 8192;

bool Digits(const char* p, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

// The number behind the time (0 for none); the name is a recording name.
int NameNumber(const char* name) {
    const char* p = name + kPrefixLength + kStampLength;
    if (*p != '-') return 0;
    int n = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) n = n * 10 + (*p - '0');
    return n;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void EmptyTable(HighscoreTable& table) {
    std::memset(table.names, 0, sizeof table.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        table.kills[i] = HIGHSCORE_EMPTY;
        table.points[i] = HIGHSCORE_EMPTY;
    }
}

// Reads the line [line, line + length) as "<verb> <hex or -> ZORVA Highscore"
// into `table` (an empty table with the bytes over its start, as the game
// reads a file). `whole`: only a complete 280-byte image counts.
bool ReadTableLine(const char* line, size_t length, const char* verb, bool whole,
                   HighscoreTable& table) {
    const size_t verbLength = std::strlen(verb);
    const size_t nameLength = std::strlen(HIGHSCORE_FILE_NAME);
    if (length < verbLength + 2 + nameLength) return false;
    if (std::memcmp(line, verb, verbLength) != 0 || line[verbLength] != ' ') return false;
    const char* name = line + length - nameLength;
    if (std::memcmp(name, HIGHSCORE_FILE_NAME, nameLength) != 0 || name[-1] != ' ') return false;
    const char* hex = line + verbLength + 1;
    const size_t digits = static_cast<size_t>(name - 1 - hex);
    EmptyTable(table);
    if (digits == 1 && hex[0] == '-') return !whole;
    if (digits == 0 || digits % 2 != 0 || digits > 2 * HIGHSCORE_FILE_SIZE) return false;
    if (whole && digits != 2 * HIGHSCORE_FILE_SIZE) return false;
    uint8_t image[HIGHSCORE_FILE_SIZE];
    for (size_t i = 0; i < digits / 2; ++i) {
        const int high = HexValue(hex[2 * i]);
        const int low = HexValue(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        image[i] = static_cast<uint8_t>(high << 4 | low);
    }
    DecodeHighscoreImage(image, digits / 2, table);
    return true;
}

// The first complete line of `text` that reads as a table (forward), or the
// last one (backward). A line counts only with its line end, and, searching
// backward, with the end of the line before it, so a line cut by the
// file's start or end is never taken.
bool FindTable(const char* text, size_t size, const char* verb, bool whole, bool last,
               HighscoreTable& table) {
    bool found = false;
    size_t start = 0;
    bool startKnown = !last;  // the head starts at the file's start
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '\n') continue;
        if (startKnown) {
            HighscoreTable candidate;
            size_t length = i - start;
            if (length > 0 && text[start + length - 1] == '\r') --length;
            if (ReadTableLine(text + start, length, verb, whole, candidate)) {
                table = candidate;
                found = true;
                if (!last) return true;
            }
        }
        start = i + 1;
        startKnown = true;
    }
    return found;
}

bool SameRow(const HighscoreTable& a, int i, const HighscoreTable& b, int j) {
    return a.kills[i] == b.kills[j] && a.points[i] == b.points[j] &&
           std::strncmp(a.names[i], b.names[j], HIGHSCORE_NAME_SIZE) == 0;
}

bool EmptyRow(const HighscoreTable& t, int i) {
    return t.kills[i] == HIGHSCORE_EMPTY && t.points[i] == HIGHSCORE_EMPTY && t.names[i][0] == '\0';
}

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

bool IsRecordingName(const char* name) {
    if (!name) return false;
    const size_t length = std::strlen(name);
    if (length < kPrefixLength + kStampLength + kSuffixLength || length >= kRecordingNameSize)
        return false;
    if (std::memcmp(name, kPrefix, kPrefixLength) != 0) return false;
    const char* stamp = name + kPrefixLength;
    if (!Digits(stamp, 8) || stamp[8] != '-' || !Digits(stamp + 9, 6)) return false;
    const char* rest = stamp + kStampLength;
    if (rest[0] == '-') {
        // A number from 1 to 99, without a leading zero.
        ++rest;
        size_t digits = 0;
        while (digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
        if (digits == 0 || digits > 2 || rest[0] == '0') return false;
        rest += digits;
    }
    return std::strcmp(rest, kSuffix) == 0;
}

bool StartedAfter(const char* a, const char* b) {
    const int byTime = std::memcmp(a + kPrefixLength, b + kPrefixLength, kStampLength);
    if (byTime != 0) return byTime > 0;
    return NameNumber(a) > NameNumber(b);
}

unsigned EnteredListedRows(const char* head, size_t headSize, const char* tail, size_t tailSize,
                           const HighscoreTable& listed) {
    HighscoreTable before;
    HighscoreTable after;
    if (!FindTable(head, headSize, "file", false, false, before)) return 0;
    if (!FindTable(tail, tailSize, "wrote", true, true, after)) return 0;
    // The rows the game entered: those of the table it wrote that the table
    // it read does not account for (equal rows are matched one to one).
    bool matched[HIGHSCORE_ROWS] = {};
    bool entered[HIGHSCORE_ROWS] = {};
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        if (EmptyRow(after, i)) continue;
        entered[i] = true;
        for (int j = 0; j < HIGHSCORE_ROWS; ++j) {
            if (!matched[j] && SameRow(after, i, before, j)) {
                matched[j] = true;
                entered[i] = false;
                break;
            }
        }
    }
    unsigned rows = 0;
    bool used[HIGHSCORE_ROWS] = {};
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        if (EmptyRow(listed, i)) continue;
        for (int j = 0; j < HIGHSCORE_ROWS; ++j) {
            if (entered[j] && !used[j] && SameRow(listed, i, after, j)) {
                used[j] = true;
                rows |= 1u << i;
                break;
            }
        }
    }
    return rows;
}

void ChooseKeptRecordings(const RecordingFacts* recordings, size_t count,
                          const RetentionLimits& limits, bool* keep) {
    int games = 0;
    uint64_t bytes = 0;
    bool full = false;
    for (size_t i = 0; i < count; ++i) {
        if (recordings[i].listed) {
            keep[i] = true;
            continue;
        }
        // The newest games up to the limits: once one does not fit, every
        // older one goes too.
        if (!full && games < limits.games && recordings[i].bytes <= limits.bytes - bytes) {
            keep[i] = true;
            ++games;
            bytes += recordings[i].bytes;
        } else {
            full = true;
            keep[i] = false;
        }
    }
}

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

    unsigned unclaimed = 0;
    for (int i = 0; i < HIGHSCORE_ROWS; ++i)
        if (!EmptyRow(listed, i)) unclaimed |= 1u << i;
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
