/*
 * Tests both sound options at each call, then passes the arguments on unchanged.
 */
#include "app/sound_cue.h"

#include "app/globals.h"
#include "sound/sound.h"

void PlayCue(int32_t slot, int32_t x, int32_t y) {
    if (options.soundAvailable == 0 || options.soundOn == 0) return;
    PlaySound(slot, x, y);
}
