/*
 * Checks a replay by reading back each file the plan lists and comparing it byte for byte with the
 * recorded contents, stopping at the first mismatch. Equal bytes settle a file at once; only a
 * differing highscore file is decoded, so that the message can name a row instead of an offset.
 * The same reading and decoding helpers serve the printout of the table.
 */
#include "replay/written_files_check.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/memory_files.h"
#include "platform/host.h"
#include "platform/json_text.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace replay {
namespace {

// The game's files go through the host's own file calls, as the game's do:
// during a headless replay they serve the files kept in memory. No recorded
// file is larger than the in-memory store holds; one byte more shows a file
// that is.
bool ReadWholeFile(const char* name, std::vector<uint8_t>* out) {
    uint8_t image[platform::kMemoryFileBytes + 1];
    const size_t size = host::ReadFileStart(name, image, sizeof image);
    // A read of 0 bytes counts as no file, and out is then left untouched.
    if (size == 0) return false;
    out->assign(image, image + size);
    return true;
}

// A highscore file image as the game reads it, through the store's own
// decoding.
HighscoreTable TableOf(const std::vector<uint8_t>& image) {
    HighscoreTable table;
    DecodeHighscoreImage(image.data(), image.size(), table);
    return table;
}

HighscoreEntry RowOf(const HighscoreTable& table, int row) {
    // Zeroed first, so that a field the lookup leaves unset compares equal on both sides.
    HighscoreEntry entry{};
    GetHighscoreRow(table, row, &entry);
    return entry;
}

void PrintRow(std::FILE* out, const HighscoreEntry& row) {
    std::fputs("{\"name\":", out);
    platform::WriteJsonString(out, row.name);
    std::fprintf(out, ",\"kills\":%d,\"points\":%d}", row.kills, row.points);
}

}  // namespace

bool VerifyWrittenFiles(const ReplayPlan& plan, std::FILE* out) {
    // Hands its verdict back, so that each exit prints exactly one line and returns in a single
    // statement.
    auto report = [&](bool same, const std::string& what) {
        std::fprintf(out, "{\"verify\":%s,\"detail\":", same ? "true" : "false");
        platform::WriteJsonString(out, what.c_str());
        std::fputs("}\n", out);
        return same;
    };
    // Without this an empty list would skip the loop and report success.
    if (plan.written.empty()) return report(false, "the recording holds no files the game wrote");
    for (const RecordedFile& want : plan.written) {
        std::vector<uint8_t> got;
        if (!ReadWholeFile(want.name.c_str(), &got))
            return report(false, want.name + ": the replay did not write it");
        if (got == want.bytes) continue;
        // Images of different sizes go straight to the byte comparison. So do images whose rows
        // all decode alike, since their bytes still differ somewhere.
        if (want.name == HIGHSCORE_FILE_NAME && got.size() == want.bytes.size()) {
            const HighscoreTable recorded = TableOf(want.bytes);
            const HighscoreTable replayed = TableOf(got);
            for (int row = 0; row < HIGHSCORE_ROWS; ++row) {
                const HighscoreEntry a = RowOf(recorded, row);
                const HighscoreEntry b = RowOf(replayed, row);
                if (std::strcmp(a.name, b.name) == 0 && a.kills == b.kills && a.points == b.points)
                    continue;
                char text[256];
                std::snprintf(text, sizeof text,
                              "%s row %d: recorded %s %d kills %d points, replayed %s %d kills %d "
                              "points",
                              want.name.c_str(), row + 1, a.name, a.kills, a.points, b.name,
                              b.kills, b.points);
                return report(false, text);
            }
        }
        // Offsets count from 0. When one file is the start of the other, the shorter length is
        // reported: 10 recorded bytes against 12 that begin the same give byte 10.
        size_t at = 0;
        while (at < got.size() && at < want.bytes.size() && got[at] == want.bytes[at]) ++at;
        return report(false, want.name + ": first difference at byte " + std::to_string(at) +
                                 " (recorded " + std::to_string(want.bytes.size()) +
                                 " bytes, replayed " + std::to_string(got.size()) + ")");
    }
    return report(true, "the replay wrote the same files");
}

void PrintHighscoreFile(std::FILE* out) {
    std::vector<uint8_t> image;
    std::fputs("{\"highscore\":[", out);
    // With no file to read, the line still comes out as valid JSON with an empty array.
    if (ReadWholeFile(HIGHSCORE_FILE_NAME, &image)) {
        const HighscoreTable table = TableOf(image);
        for (int row = 0; row < HIGHSCORE_ROWS; ++row) {
            if (row > 0) std::fputc(',', out);
            PrintRow(out, RowOf(table, row));
        }
    }
    std::fputs("]}\n", out);
}

}  // namespace replay
