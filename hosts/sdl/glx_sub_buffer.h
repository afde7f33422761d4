#pragma once
// Showing part of the back buffer without a swap, for OpenGL drawn on the
// CPU. Mesa's software rasterizers on X11 have no vsync to wait for, and
// their swap sends the whole back buffer to the X server every frame;
// GLX_MESA_copy_sub_buffer sends only a rectangle of it. Without a swap the
// back buffer keeps what was drawn, so the presenter redraws only the rows
// that changed and copies just those to the window.

#include <SDL.h>

namespace sdlhost {

// True when the window's context is one of Mesa's software rasterizers
// (`renderer` is its GL_RENDERER) on an X11 display that offers the
// extension; the copies are then ready to use.
bool OpenSubBufferCopy(SDL_Window* window, const char* renderer);
void CloseSubBufferCopy();
// True when the X server gives the window this size. The back buffer
// takes the window's size only at a swap; copying from a buffer of
// another size would copy the wrong rows, or rows outside its image,
// which the X server refuses with an error that ends the program.
bool WindowHasSize(int w, int h);
// Copies the rectangle of the back buffer (drawable pixels, lower-left
// origin, as glScissor takes it) into the window.
void CopySubBuffer(int x, int y, int w, int h);

}  // namespace sdlhost
