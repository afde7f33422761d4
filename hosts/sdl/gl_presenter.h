#pragma once
// The presenter's GPU path: the frame's palette indices and the palette go
// to OpenGL as two textures and a shader looks each colour up, so the CPU
// neither converts nor uploads 32-bit pixels. Only rows that changed since
// the last frame are uploaded, and the palette only when it changed.

#include <SDL.h>

#include <cstdint>

#include "platform/host.h"

namespace sdlhost {

// Makes an OpenGL context on the window (created with SDL_WINDOW_OPENGL)
// with the palette shader. False when the host offers no usable OpenGL;
// the caller then presents through an SDL renderer. Where the OpenGL draws
// on the CPU and can copy part of the back buffer to the window
// (glx_sub_buffer.h), and `allowRowCopies`, a frame is shown by redrawing
// and copying only its changed rows instead of swapping.
bool OpenGlPresenter(SDL_Window* window, bool allowRowCopies = true);
void CloseGlPresenter();
bool GlPresenterOpen();
// The swap waits for the display's refresh.
bool GlPresenterWaits();
// Frames are shown by copying changed rows; the back buffer is never
// swapped and keeps the last frame drawn.
bool GlPresenterCopiesRows();
// The next frame is uploaded whole, as after a lost context.
void GlPresenterForget();
// The window lost its picture (it was exposed): the next frame is drawn and
// swapped even if it did not change.
void GlPresenterRedraw();
// Uploads what changed, draws the frame into the letterboxed rectangle
// `frame` (top-left origin, in drawable pixels) of the drawable of
// `drawableW` x `drawableH` pixels the rectangle was fitted to, and swaps
// (or copies the rows it drew). A frame and palette the same as the last
// ones, for the same rectangle, are left showing once the window has
// settled (shown_picture.h): nothing is drawn or swapped, and the result
// is false.
bool GlPresent(const uint8_t* pixels, int pitch, const host::Rgb palette[256],
               const SDL_Rect& frame, int drawableW, int drawableH);

}  // namespace sdlhost
