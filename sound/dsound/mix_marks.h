#pragma once
// The mixer's state noted as it mixes, so that a host which queues mixed
// frames ahead of its output (the browser) can take back frames not yet
// played and mix them again: a sound the game starts then is heard near
// the head of the queue instead of behind everything queued. A mark holds
// every voice's play state, position and gains and the limiter, as they
// were at one frame of the output; during silence (no voice sounding, the
// limiter at rest) the state stays the same, so one mark covers the whole
// silent stretch and a take-back may land on any frame of it.

#include <cstdint>

#include "sound/dsound/limiter.h"
#include "sound/dsound/resample.h"

struct VoiceMark {
    bool playing;
    SourcePosition position;
    GainGlide gains;
};

template <int kVoices, int kRate>
struct MixMark {
    uint64_t at = 0;      // the output frame the state belongs to
    uint64_t sameTo = 0;  // the state holds unchanged up to this frame (silence)
    Limiter limiter{kRate};
    VoiceMark voices[kVoices] = {};
};

// A ring of the newest marks, oldest first.
template <int kVoices, int kRate, int kMarks>
class MixMarks {
public:
    using Mark = MixMark<kVoices, kRate>;
    int Count() const { return count_; }
    Mark& At(int i) { return marks_[(first_ + i) % kMarks]; }
    const Mark& At(int i) const { return marks_[(first_ + i) % kMarks]; }
    // A new newest mark, over the oldest when the ring is full.
    Mark& Add() {
        if (count_ == kMarks) {
            first_ = (first_ + 1) % kMarks;
            --count_;
        }
        return At(count_++);
    }
    // Keeps the marks before `i`.
    void KeepBefore(int i) { count_ = i < count_ ? i : count_; }
    void Clear() { count_ = 0; }

private:
    Mark marks_[kMarks];
    int first_ = 0;
    int count_ = 0;
};
