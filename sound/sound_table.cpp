// The sound table and PlaySound.
//
// The software sound device is not built yet: InitSound reports that no
// device is available, exactly as on a machine without sound, so the game
// runs silently with the sound-off sign, LoadSoundTable is never reached and
// PlaySound stays silent.

#include "sound/sound.h"

#include "store/options.h"

int32_t InitSound(HWND) { return 0; }

void LoadSoundTable(HWND) {}

void PlaySound(int32_t slot, int32_t x, int32_t y) {
    (void)slot;
    (void)x;
    (void)y;
    if (options.soundAvailable != 1 || options.soundOn == 0) return;
}
