#pragma once
// What each round really was, noted by the game as it plays it: when it
// started and ended by the game's clock, the frames it showed, every button
// press in it, each launch and each shot that hit, and the result that was
// entered in the highscore list when the player confirmed a name. A replay
// reads it to learn what a recording earned from what the game itself did,
// never from what the recording claims. Fixed room: nothing is allocated.

#include <cstdint>

#include "store/highscore_table.h"

namespace replay {

// Rounds kept in full; later ones are only counted.
constexpr int WATCHED_ROUNDS = 64;
// Presses remembered for the pace over one second (replay/human_bounds.h
// holds the pace a person can reach; this is room above it).
constexpr int WATCHED_PRESS_TICKS = 64;
// Frames in a stretch whose length the watch measures all along the round:
// the slowest such stretch shows a slowed stretch however short the rest.
constexpr int WATCHED_STRETCH_FRAMES = 100;

struct WatchedRound {
    uint32_t startTick;  // the game's clock when the round began
    uint32_t endTick;    // when its last second ran out
    int32_t frames;      // frames shown during the round
    int32_t presses;     // left and right presses during the round
    int32_t shots;
    int32_t hitShots;   // shots that hit at least one figure
    int32_t quickHits;  // of those, within QUICK_HIT_MS of the latest launch
    int32_t mostPressesInFrame;
    int32_t mostPressesInSecond;  // counted up to WATCHED_PRESS_TICKS
    uint32_t mostPressesAt;       // the clock when the pace was highest
    // The longest the game's clock took for WATCHED_STRETCH_FRAMES frames
    // in a row within the round, and the clock when that stretch ended.
    uint32_t slowestStretchMs;
    uint32_t slowestStretchAt;
    // The random generator's state when the round began: with the name and
    // the result, what tells one played round from another.
    uint32_t startSeed;
    // The result entered for the round: the row it took, its name, and the
    // kills and points the game counted.
    int32_t row;
    char name[HIGHSCORE_NAME_SIZE];
    int32_t kills;
    int32_t points;
};

// A hit this soon after the latest launch came before a person could see
// the figure (replay/human_bounds.h says why).
constexpr uint32_t QUICK_HIT_MS = 100;

struct RoundWatch {
    bool inRound;     // between the round's start and its result
    bool roundEnded;  // its time ran out; waiting for the name
    WatchedRound current;
    uint32_t lastLaunchTick;
    bool launched;
    int32_t pressesThisFrame;
    uint32_t pressTicks[WATCHED_PRESS_TICKS];     // a ring of the latest presses
    int32_t pressCount;                           // presses in the ring so far
    uint32_t frameTicks[WATCHED_STRETCH_FRAMES];  // a ring of the round's latest frames
    uint32_t now;                                 // the clock of the latest frame
    int32_t roundsStarted;
    int32_t entered;  // results entered; the first WATCHED_ROUNDS are kept
    WatchedRound rounds[WATCHED_ROUNDS];

    RoundWatch();
};

extern RoundWatch roundWatch;

// The game's calls, each where the event happens.
void WatchFrame(uint32_t now);
// `seed` is the random generator's state as the round begins.
void WatchRoundStart(uint32_t seed);
void WatchLaunch();
void WatchPress();
void WatchShot(int32_t hits);
void WatchRoundEnd();
// A name was confirmed: `row` is what InsertHighscore returned.
void WatchResultEntered(int32_t row, const char* name, int32_t kills, int32_t points);

}  // namespace replay
