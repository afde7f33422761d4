// A busy playing frame: the background copy, the HUD, 500 objects, the
// crosshair and the shells, then the presenter's work, timed beside the same
// work done by SDL's own surface calls. No simulation step, no mixing.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <stdlib.h>
#include <unistd.h>

#include "app/frame.h"
#include "app/globals.h"
#include "app/object_drawing.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "app/screens.h"
#include "bench/game_once.h"
#include "bench/present_work.h"
#include "bench/scene.h"
#include "gfx/display.h"
#include "gfx/sprites.h"
#include "platform/game_taps.h"
#include "replay/recording_writer.h"
#include "platform/win32/win32.h"
#include "sim/object_pool.h"
#include "store/options.h"

namespace {

constexpr RECT kFullScreen = {0, 0, 640, 480};

// Two scenes a few pixels apart: each frame differs from the one before, as
// frames of a round do.
ObjectPool g_scenes[2];

void SetUpRound() {
    StartGameOnce();
    gameFlow.state = STATE_PLAYING;
    roundStats.Reset();
    roundStats.score = 1234;
    roundStats.hits = 37;
    roundStats.launched = 58;
    roundStats.shotsFired = 61;
    mouseX = 300;
    mouseY = 200;
    SetBackgroundForState(STATE_PLAYING);
    bench::FillStandardMix(g_scenes[0], 0);
    bench::FillStandardMix(g_scenes[1], 3);
}

void DisplayColours(host::Rgb colours[256]) {
    const PALETTEENTRY* entries = DisplayDevice->DisplayPalette();
    for (int i = 0; i < 256; ++i)
        colours[i] = host::Rgb{entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
}

void ComposeFrame(const ObjectPool& scene) {
    BackBuffer->BltFast(0, 0, BackgroundSurface, &kFullScreen, DDBLTFAST_NOCOLORKEY);
    DrawHud();
    DrawObjects(scene);
    DrawSprite(mouseX - 7, mouseY - 7, SPR_CROSSHAIR_FIRST + options.crosshairStyle);
    for (int32_t i = 0; i < roundStats.shells; ++i) DrawSprite(mouseX + 3 * i, mouseY, SPR_SHELL);
}

void BM_BusyFrame(benchmark::State& state) {
    SetUpRound();
    host::Rgb colours[256];
    DisplayColours(colours);
    int64_t n = 0;
    for (auto _ : state) {
        ComposeFrame(g_scenes[n++ & 1]);
        bench::PresenterWork(BackBuffer->Pixels(), BackBuffer->Pitch(), colours);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BusyFrame);

// The same frame while the session is recorded, as in play: the pointer's
// move taken from the queue and the frame's clock line, flushed to the file
// once a frame.
void BM_BusyFrameRecording(benchmark::State& state) {
    SetUpRound();
    host::Rgb colours[256];
    DisplayColours(colours);
    char path[] = "/tmp/zorva-bench-recording-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file for the recording");
        return;
    }
    close(fd);
    unlink(path);  // the recorder makes its file afresh
    if (!replay::StartRecording(path)) {
        state.SkipWithError("the recording cannot be started");
        return;
    }
    int64_t n = 0;
    for (auto _ : state) {
        // The pointer moves every frame, as a player's does.
        platform::TapInputTaken(WM_MOUSEMOVE, 0, MakeMouseLParam(300 + (n & 7), 200));
        platform::TapFrameClock(static_cast<uint32_t>(1000000 + 16 * n));
        ComposeFrame(g_scenes[n++ & 1]);
        bench::PresenterWork(BackBuffer->Pixels(), BackBuffer->Pitch(), colours);
        benchmark::ClobberMemory();
    }
    replay::StopRecording();
    unlink(path);
}
BENCHMARK(BM_BusyFrameRecording);

// An 8-bit SDL surface holding a copy of one of ours, with the display's
// colours.
SDL_Surface* CopyToSdl(IDirectDrawSurface* from, const SDL_Color* colours) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, from->Width(), from->Height(), 8, SDL_PIXELFORMAT_INDEX8);
    if (!s) return nullptr;
    SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
    for (int y = 0; y < from->Height(); ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    from->Pixels() + y * from->Pitch(), static_cast<size_t>(from->Width()));
    return s;
}

// The same frame by SDL's calls: the background blit, the same sprites as
// colour-keyed INDEX8 blits, the INDEX8 to ARGB8888 conversion.
void BM_SdlPathAnchor(benchmark::State& state) {
    SetUpRound();
    SDL_Color colours[256];
    const PALETTEENTRY* entries = DisplayDevice->DisplayPalette();
    for (int i = 0; i < 256; ++i)
        colours[i] = SDL_Color{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 255};
    DDCOLORKEY key{};
    SpriteSheetSurface->GetColorKey(DDCKEY_SRCBLT, &key);

    SDL_Surface* sheet = CopyToSdl(SpriteSheetSurface, colours);
    SDL_Surface* background = CopyToSdl(BackgroundSurface, colours);
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet || !background || !frame || !argb) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetPaletteColors(frame->format->palette, colours, 0, 256);
    SDL_SetColorKey(sheet, SDL_TRUE, key.dwColorSpaceLowValue);

    char hud[128];
    std::snprintf(hud, sizeof(hud), "PUNKTE: %4d GETROFFEN: %2d VON %2d SCHUSSVERBRAUCH: %2d",
                  roundStats.score, roundStats.hits, roundStats.launched, roundStats.shotsFired);
    static bench::Blit blits[2][bench::kMaxBlits];
    int counts[2];
    for (int s = 0; s < 2; ++s)
        counts[s] = bench::CollectFrameBlits(g_scenes[s], hud, mouseX, mouseY,
                                             options.crosshairStyle, roundStats.shells, blits[s]);

    int64_t n = 0;
    for (auto _ : state) {
        const int s = static_cast<int>(n++ & 1);
        SDL_BlitSurface(background, nullptr, frame, nullptr);
        for (int i = 0; i < counts[s]; ++i) {
            const bench::Blit& b = blits[s][i];
            SDL_Rect from{(b.sprite % SHEET_COLUMNS) * CELL_PITCH,
                          (b.sprite / SHEET_COLUMNS) * CELL_PITCH, SPRITE_SIZE, SPRITE_SIZE};
            SDL_Rect to{b.x, b.y, SPRITE_SIZE, SPRITE_SIZE};
            SDL_BlitSurface(sheet, &from, frame, &to);
        }
        SDL_BlitSurface(frame, nullptr, argb, nullptr);
        benchmark::ClobberMemory();
    }
    state.counters["blits"] = counts[0];
    SDL_FreeSurface(argb);
    SDL_FreeSurface(frame);
    SDL_FreeSurface(background);
    SDL_FreeSurface(sheet);
}
BENCHMARK(BM_SdlPathAnchor);

// The CPU fallback's conversion of busy frames that differ one to the next.
void BM_CpuConversionFrame(benchmark::State& state) {
    SetUpRound();
    host::Rgb colours[256];
    DisplayColours(colours);
    static uint8_t frames[2][480][640];
    for (int s = 0; s < 2; ++s) {
        ComposeFrame(g_scenes[s]);
        for (int y = 0; y < 480; ++y)
            std::memcpy(frames[s][y], BackBuffer->Pixels() + y * BackBuffer->Pitch(), 640);
    }
    int64_t n = 0;
    for (auto _ : state) {
        bench::CpuConversion(&frames[n++ & 1][0][0], 640, colours);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CpuConversionFrame);

// The same conversion given the same frame and palette again, as in the
// menu where nothing moves.
void BM_CpuConversionUnchanged(benchmark::State& state) {
    SetUpRound();
    host::Rgb colours[256];
    DisplayColours(colours);
    ComposeFrame(g_scenes[0]);
    static uint8_t frame[480][640];
    for (int y = 0; y < 480; ++y)
        std::memcpy(frame[y], BackBuffer->Pixels() + y * BackBuffer->Pitch(), 640);
    for (auto _ : state) {
        bench::CpuConversion(&frame[0][0], 640, colours);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CpuConversionUnchanged);

}  // namespace
