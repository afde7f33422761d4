#pragma once
// What a person at the mouse can do, as bounds on a watched round
// (replay/round_watch.h). A recording proves what the game's rules gave for
// its input, not that a person made the input; a round whose input passes
// one of these bounds is not credited. Every bound lies well beyond what a
// person reaches, so an honest round never meets one:
//
// Presses in one second: the fastest clicking people sustain is about 15
// presses a second with one finger and about 25 with two fingers on one
// button; a round of shooting and reloading shell by shell needs far fewer
// (the recorded whole game in tests/driver/recordings/sdl_whole_game.rec
// reaches 6). More than 25 presses within one second of the game's clock
// is a program.
//
// Presses in one frame: a frame of a round shows for 16 ms at 60 Hz. The
// game may stall for a moment (a busy machine), and the presses of the
// stall then arrive in one frame; 25 is a whole second of the fastest
// pressing. Hundreds in one frame are a program.
//
// Hits timed to a launch: a figure is launched from ten pixels below the
// picture, so no one sees it in the frame it appears; the quickest seen
// reaction of a person is about 150 ms, 200 to 250 ms is usual. A hit within
// QUICK_HIT_MS (100 ms) of the latest launch is chance or foreknowledge;
// among honest hits it is about one in ten (figures are launched once a
// second and fly for several). When at least 10 shots hit and more than half
// of them came that soon, the shots were timed to the launches.
//
// Frames a second: the figures move one step per frame at most, on a 20 ms
// clock, so a round shown at a few frames a second is a slow-motion round
// that anyone wins. The game shows 60 or more on any machine it runs on; a
// round shown at fewer than 20 frames a second of its clock is not a
// round as a person plays it on average. A stretch is judged too, at half
// that pace: a minute of fast frames buys no slowed stretch. Any 100 frames
// in a row (WATCHED_STRETCH_FRAMES) taking longer than 10 s of the clock are
// a stretch of under 10 frames a second. A real machine is slower than 20
// frames a second for seconds at a time: the game kept in
// tests/driver/recordings/sdl_whole_game_v2.rec, played by the real game
// under Xvfb on a busy machine, spent 39 s of its round in frames over 50 ms
// apart, and its slowest 100 frames took 8,052 ms (the Windows game there
// 4,333 ms, the others under 1,800 ms). A hiccup passes too: at 60 frames a
// second the 99 other frames take 1.65 s, so a stall (a window dragged, the
// disk, another program) of up to 8.3 s in one place stays within the bound.

#include <cstddef>

#include "replay/round_watch.h"

namespace replay {

constexpr int MOST_PRESSES_IN_SECOND = 25;
constexpr int MOST_PRESSES_IN_FRAME = 25;
constexpr int FEWEST_HIT_SHOTS_TO_JUDGE_TIMING = 10;
constexpr int FEWEST_FRAMES_IN_SECOND = 20;
// The longest WATCHED_STRETCH_FRAMES frames may take: 10 s, at 10 a second.
constexpr int FEWEST_FRAMES_IN_STRETCH_SECOND = 10;
constexpr uint32_t SLOWEST_STRETCH_MS =
    1000u * WATCHED_STRETCH_FRAMES / FEWEST_FRAMES_IN_STRETCH_SECOND;

// True when the round stays within every bound; otherwise `why` (of `size`
// bytes) names the first bound it broke, with the round's figure.
bool WithinHumanBounds(const WatchedRound& round, char* why, size_t size);

}  // namespace replay
