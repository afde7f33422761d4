#pragma once
// Holds the back end's audio lock for one scope: state the mixer reads on the
// audio side changes only under it.

#include "platform/host.h"

// Whatever the game does to the sound under the lock may change what
// plays, so the mixer's marks of earlier states no longer hold
// (sound/dsound/mix_marks.h).
void ForgetMixMarks();

class AudioGuard {
public:
    AudioGuard() {
        host::LockAudio();
        ForgetMixMarks();
    }
    ~AudioGuard() { host::UnlockAudio(); }
    AudioGuard(const AudioGuard&) = delete;
    AudioGuard& operator=(const AudioGuard&) = delete;
};
