// The rule of which recordings stay (replay/recording_retention.h) apart from
// any folder: the game's recording names, the rows a recorded game entered,
// and the choice of the kept ones. The desktop's clean-up of its folder and
// the browser's store of games both apply it.

#include <cstring>

#include "replay/recording_retention.h"
#include "store/highscore_table.h"

namespace replay {

namespace {

constexpr char kPrefix[] = "zorva-";
constexpr size_t kPrefixLength = sizeof kPrefix - 1;
constexpr size_t kStampLength = 15;  // YYYYMMDD-HHMMSS
constexpr char kSuffix[] = ".rec";
constexpr size_t kSuffixLength = sizeof kSuffix - 1;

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
    return EnteredRows(before, after, listed);
}

unsigned EnteredRows(const HighscoreTable& before, const HighscoreTable& after,
                     const HighscoreTable& listed) {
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

static_assert(kTableImageBytes == HIGHSCORE_FILE_SIZE, "the table's image");

void TableImage(const HighscoreTable& table, uint8_t* image) { EncodeHighscoreImage(table, image); }

unsigned ListedRows(const HighscoreTable& listed) {
    unsigned rows = 0;
    for (int i = 0; i < HIGHSCORE_ROWS; ++i)
        if (!EmptyRow(listed, i)) rows |= 1u << i;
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

void ChooseKeptGames(const KeptGame* games, size_t count, const uint8_t* listedImage,
                     const RetentionLimits& limits, RecordingFacts* facts, bool* keep) {
    HighscoreTable listed;
    DecodeHighscoreImage(listedImage, HIGHSCORE_FILE_SIZE, listed);
    unsigned unclaimed = ListedRows(listed);
    for (size_t i = 0; i < count; ++i) {
        HighscoreTable before;
        HighscoreTable after;
        DecodeHighscoreImage(games[i].before, HIGHSCORE_FILE_SIZE, before);
        DecodeHighscoreImage(games[i].after, HIGHSCORE_FILE_SIZE, after);
        facts[i].bytes = games[i].bytes;
        const unsigned rows = EnteredRows(before, after, listed) & unclaimed;
        facts[i].listed = rows != 0;
        unclaimed &= ~rows;
    }
    ChooseKeptRecordings(facts, count, limits, keep);
}

}  // namespace replay
