#pragma once
// Holds the back end's audio lock for one scope: state the mixer reads on the
// audio side changes only under it.

#include "platform/host.h"

class AudioGuard {
public:
    AudioGuard() { host::LockAudio(); }
    ~AudioGuard() { host::UnlockAudio(); }
    AudioGuard(const AudioGuard&) = delete;
    AudioGuard& operator=(const AudioGuard&) = delete;
};
