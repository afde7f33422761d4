/*
 * The constructor delegates to the reset, so a fresh object holds no uninitialised counter.
 */
#include "app/round_stats.h"

RoundStats::RoundStats() { Reset(); }

void RoundStats::Reset() {
    shells = MAX_SHELLS;
    score = 0;
    hits = 0;
    launched = 0;
    shotsFired = 0;
    headHits = 0;
    bodyHits = 0;
    legHits = 0;
    seconds = 0;
}
