// The browser game's recording: every game the player plays is recorded by
// the desktop's writer (replay/recording_writer.h) into a fixed image in
// memory, which the page is handed whole at each save point (a result
// entered the list, the page hidden, the game's end) and keeps in its store
// of games (hosts/web/recordings.js). The image is preallocated, so
// recording allocates nothing during play; when it is full the writer ends
// the recording with its one line and the game plays on.

#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "replay/round_watch.h"
#include "hosts/web/web_host.h"
#include "replay/recording_retention.h"
#include "replay/recording_writer.h"

namespace {

// More than two hours of a round with the pointer always moving (about
// 30 KB a minute); a whole game is a few tens of kilobytes.
constexpr size_t kImageBytes = size_t{4} << 20;

uint8_t g_image[kImageBytes];
size_t g_used = 0;
bool g_recorded = false;                     // this page's game is being recorded
uint8_t g_before[replay::kTableImageBytes];  // the list as the game read it at its start

// The writer's stream ends here. A write that does not fit whole is
// refused: the image keeps every byte written before it.
ssize_t WriteImage(void*, const char* data, size_t size) {
    if (size > kImageBytes - g_used) {
        errno = ENOSPC;
        return -1;
    }
    std::memcpy(g_image + g_used, data, size);
    g_used += size;
    return static_cast<ssize_t>(size);
}

int CloseImage(void*) { return 0; }

// The recording as far as whole lines go: a full image may end inside one.
size_t WholeLines() {
    size_t end = g_used;
    while (end > 0 && g_image[end - 1] != '\n') --end;
    return end;
}

void HandOver(bool ended) {
    uint8_t after[replay::kTableImageBytes];
    replay::TableImage(program::Highscores(), after);
    // The game's best result that entered the list names it.
    char name[sizeof replay::roundWatch.rounds[0].name + 1] = {};
    int kills = 0;
    int points = 0;
    const int entered = replay::roundWatch.entered < replay::WATCHED_ROUNDS
                            ? replay::roundWatch.entered
                            : replay::WATCHED_ROUNDS;
    for (int i = 0; i < entered; ++i) {
        const replay::WatchedRound& r = replay::roundWatch.rounds[i];
        if (i > 0 && r.points <= points) continue;
        std::memcpy(name, r.name, sizeof r.name);
        kills = r.kills;
        points = r.points;
    }
    zorva_web_recording_keep(g_image, static_cast<int>(WholeLines()), g_before, after, kills,
                             points, name, ended ? 1 : 0);
}

}  // namespace

namespace webhost {

void StartSessionRecording() {
    g_used = 0;
    cookie_io_functions_t calls{};
    calls.write = WriteImage;
    calls.close = CloseImage;
    std::FILE* stream = fopencookie(nullptr, "w", calls);
    g_recorded = replay::StartRecordingOnStream(stream, "the page's recording (4 MiB at most)");
}

void SessionStarted() {
    if (!g_recorded) return;
    replay::TableImage(program::Highscores(), g_before);
}

void HandRecordingToPage() {
    if (!g_recorded) return;
    replay::FlushRecording();
    HandOver(false);
}

void EndSessionRecording() {
    if (!g_recorded) return;
    replay::StopRecording();
    HandOver(true);
    g_recorded = false;
}

}  // namespace webhost

namespace {

// Games the rule looks at in one call, newest first. The page's store
// holds at most the kept ones (100 beyond the ten of the list) and the one
// being saved; older ones past this many are not kept.
constexpr int kMostGames = 256;
replay::KeptGame g_games[kMostGames];
replay::RecordingFacts g_facts[kMostGames];
bool g_keep[kMostGames];

}  // namespace

extern "C" {

// Which of the page's stored games stay (replay/recording_retention.h):
// `count` games newest first, their sizes and the tables each read at its
// start and last wrote, one after another; `listed` is the list now. For
// each game `flags` gets bit 0 when it stays and bit 1 when a row of the
// list belongs to it.
EMSCRIPTEN_KEEPALIVE void zorva_web_choose_kept(int count, const uint32_t* sizes,
                                                const uint8_t* befores, const uint8_t* afters,
                                                const uint8_t* listedImage, uint8_t* flags) {
    if (count <= 0) return;
    const int seen = count < kMostGames ? count : kMostGames;
    for (int i = 0; i < seen; ++i)
        g_games[i] = replay::KeptGame{sizes[i], befores + i * replay::kTableImageBytes,
                                      afters + i * replay::kTableImageBytes};
    replay::ChooseKeptGames(g_games, static_cast<size_t>(seen), listedImage,
                            replay::kRetentionLimits, g_facts, g_keep);
    for (int i = 0; i < count; ++i)
        flags[i] =
            i < seen ? static_cast<uint8_t>((g_keep[i] ? 1 : 0) | (g_facts[i].listed ? 2 : 0)) : 0;
}

}  // extern "C"
