// The start-up clean-up of the recordings folder with 20,000 old
// recordings: the first start after they piled up (19,900 removed), and a
// start that only reads them (limits too wide to remove any). Each file is
// a short recording of a game that entered a row of the list, so every one
// must be opened and its start and end read.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <benchmark/benchmark.h>

#include "replay/recording_retention.h"
#include "store/highscore_table.h"

namespace {

constexpr int kRecordings = 20000;

std::string TableHex(const HighscoreTable& t) {
    uint8_t image[HIGHSCORE_FILE_SIZE] = {};
    std::memcpy(image, t.names, sizeof t.names);
    for (int i = 0; i < HIGHSCORE_ROWS; ++i)
        for (int b = 0; b < 4; ++b) {
            image[200 + 4 * i + b] =
                static_cast<uint8_t>(static_cast<uint32_t>(t.kills[i]) >> (8 * b));
            image[240 + 4 * i + b] =
                static_cast<uint8_t>(static_cast<uint32_t>(t.points[i]) >> (8 * b));
        }
    std::string hex;
    char two[3];
    for (uint8_t byte : image) {
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

HighscoreTable Listed() {
    HighscoreTable t;
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) {
        std::snprintf(t.names[i], HIGHSCORE_NAME_SIZE, "ROW%d", i);
        t.kills[i] = 100 - i;
        t.points[i] = 1000 - i;
    }
    return t;
}

// A game that read an empty list and wrote one with a single row nobody
// holds today: it must be read, and belongs to no row.
std::string Recording() {
    HighscoreTable before;
    for (int i = 0; i < HIGHSCORE_ROWS; ++i) before.kills[i] = before.points[i] = HIGHSCORE_EMPTY;
    HighscoreTable after = before;
    std::snprintf(after.names[0], HIGHSCORE_NAME_SIZE, "SOMEONE");
    after.kills[0] = 3;
    after.points[0] = 30;
    std::string text = "# A recorded game\nrecording 1\nbuild zorva bench linux-x86_64\n";
    text +=
        "file " + TableHex(before) + " ZORVA Highscore\nfile 01000000 ZORVA Optionen\nsound 1\n";
    for (int f = 0; f < 200; ++f)
        text += "frame " + std::to_string(1000 + 17 * f) + "\nmove 320 240\n";
    text += "wrote 01000000 ZORVA Optionen\nwrote " + TableHex(after) + " ZORVA Highscore\nend\n";
    return text;
}

void Fill(const std::string& folder, const std::string& text) {
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < kRecordings; ++i) {
        char name[600];
        // One a minute from the first of January on.
        std::snprintf(name, sizeof name, "%s/zorva-202601%02d-%02d%02d00.rec", folder.c_str(),
                      1 + i / 1440, i / 60 % 24, i % 60);
        std::FILE* f = std::fopen(name, "wb");
        if (!f) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

std::string Folder(const char* what) {
    char templ[] = "/tmp/zorva-retention-XXXXXX";
    if (!mkdtemp(templ)) std::abort();
    return std::string(templ) + "/" + what;
}

void RemoveAll(const std::string& folder) {
    const std::string command = "rm -rf '" + folder.substr(0, folder.rfind('/')) + "'";
    if (std::system(command.c_str()) != 0) std::abort();
}

void BM_CleanUpTwentyThousand(benchmark::State& state) {
    const std::string text = Recording();
    const HighscoreTable listed = Listed();
    const std::string folder = Folder("recordings");
    for (auto _ : state) {
        state.PauseTiming();
        Fill(folder, text);
        state.ResumeTiming();
        const replay::RetentionOutcome out =
            replay::CleanRecordings(folder.c_str(), nullptr, listed, replay::kRetentionLimits);
        if (out.removed != kRecordings - replay::kRetentionLimits.games)
            state.SkipWithError("wrong count");
    }
    RemoveAll(folder);
}
BENCHMARK(BM_CleanUpTwentyThousand)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ReadTwentyThousand(benchmark::State& state) {
    const std::string text = Recording();
    const HighscoreTable listed = Listed();
    const std::string folder = Folder("recordings");
    Fill(folder, text);
    const replay::RetentionLimits wide{1 << 30, uint64_t{1} << 40};
    for (auto _ : state) {
        const replay::RetentionOutcome out =
            replay::CleanRecordings(folder.c_str(), nullptr, listed, wide);
        if (out.kept != kRecordings) state.SkipWithError("wrong count");
    }
    RemoveAll(folder);
}
BENCHMARK(BM_ReadTwentyThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
