#pragma once
// What the window shows since the last swap: a frame drawn into a rectangle
// of a drawable of some size. A frame whose indices and palette did not
// change, to go into the same place, need not be drawn and swapped again:
// the window keeps showing it. In a round the objects move every other
// refresh and the menu less often still, so about half the frames cost no
// drawing at all.

#include <SDL.h>

namespace sdlhost {

class ShownPicture {
public:
    // True when the window still shows the last frame drawn, and it went
    // into this rectangle of a drawable of this size.
    bool Intact(const SDL_Rect& frame, int outputW, int outputH) const {
        return valid_ && frame.x == frame_.x && frame.y == frame_.y && frame.w == frame_.w &&
               frame.h == frame_.h && outputW == outputW_ && outputH == outputH_;
    }
    // True when the frame must be drawn: its content changed, it goes
    // elsewhere, the drawable changed size, or the window lost its picture.
    bool NeedsDraw(bool contentChanged, const SDL_Rect& frame, int outputW, int outputH) const {
        return contentChanged || !Intact(frame, outputW, outputH);
    }
    void Drew(const SDL_Rect& frame, int outputW, int outputH) {
        frame_ = frame;
        outputW_ = outputW;
        outputH_ = outputH;
        valid_ = true;
    }
    // The window was exposed or its target recreated: draw the next frame.
    void Lost() { valid_ = false; }

private:
    SDL_Rect frame_{0, 0, 0, 0};
    int outputW_ = 0;
    int outputH_ = 0;
    bool valid_ = false;
};

}  // namespace sdlhost
