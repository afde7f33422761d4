#pragma once
// What the window shows since the last present: a frame drawn into a
// rectangle of a drawable of some size. A frame whose indices and palette
// did not change, to go into the same place, need not be drawn and
// presented again: the window keeps showing it. In a round the objects
// move every other refresh and the menu less often still, so about half
// the frames cost no drawing at all.
//
// After the window changed size or lost its picture, the next frames are
// drawn whole whatever changed, until the window has settled: a window
// system can take a few frames to give the window its new size, and a
// frame drawn before it did would otherwise be left showing.

#include <SDL.h>

namespace sdlhost {

class ShownPicture {
public:
    // How many frames are drawn whole after a change of place or size.
    static constexpr int kSettleFrames = 30;

    // True when the window shows the last frame drawn, it went into this
    // rectangle of a drawable of this size, and the window has settled.
    bool Settled(const SDL_Rect& frame, int outputW, int outputH) const {
        return SamePlace(frame, outputW, outputH) && settleLeft_ == 0;
    }
    // True when the frame must be drawn: its content changed, or the
    // window has not settled on showing the last one.
    bool NeedsDraw(bool contentChanged, const SDL_Rect& frame, int outputW, int outputH) const {
        return contentChanged || !Settled(frame, outputW, outputH);
    }
    void Drew(const SDL_Rect& frame, int outputW, int outputH) {
        if (!SamePlace(frame, outputW, outputH))
            settleLeft_ = kSettleFrames - 1;
        else if (settleLeft_ > 0)
            --settleLeft_;
        frame_ = frame;
        outputW_ = outputW;
        outputH_ = outputH;
        valid_ = true;
    }
    // The window was exposed or its target recreated: draw the next frames.
    void Lost() { valid_ = false; }

private:
    bool SamePlace(const SDL_Rect& frame, int outputW, int outputH) const {
        return valid_ && frame.x == frame_.x && frame.y == frame_.y && frame.w == frame_.w &&
               frame.h == frame_.h && outputW == outputW_ && outputH == outputH_;
    }

    SDL_Rect frame_{0, 0, 0, 0};
    int outputW_ = 0;
    int outputH_ = 0;
    int settleLeft_ = 0;
    bool valid_ = false;
};

}  // namespace sdlhost
