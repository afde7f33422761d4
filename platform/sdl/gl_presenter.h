#pragma once
// The presenter's GPU path: the frame's palette indices and the palette go
// to OpenGL as two textures and a shader looks each colour up, so the CPU
// neither converts nor uploads 32-bit pixels. Only rows that changed since
// the last frame are uploaded, and the palette only when it changed.

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"

namespace sdlhost {

// Makes an OpenGL context on the window (created with SDL_WINDOW_OPENGL)
// with the palette shader. False when the host offers no usable OpenGL;
// the caller then presents through an SDL renderer.
bool OpenGlPresenter(SDL_Window* window);
void CloseGlPresenter();
bool GlPresenterOpen();
// The swap waits for the display's refresh.
bool GlPresenterWaits();
// The next frame is uploaded whole, as after a lost context.
void GlPresenterForget();
// Uploads what changed, draws the frame into the letterboxed rectangle
// `frame` (top-left origin, in drawable pixels) and swaps.
void GlPresent(const uint8_t* pixels, int pitch, const backend::Rgb palette[256],
               const SDL_Rect& frame);

}  // namespace sdlhost
