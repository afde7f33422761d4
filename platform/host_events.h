#pragma once
// The one entry through which every host hands over its input. Plain types
// only, so a host that includes its system's own headers can use it; the
// shared code maps the window's pixels onto the 640 x 480 screen, clamps
// them, and turns each event into the message the game expects.

#include <cstdint>

namespace platform {

// Where the 640 x 480 frame sits in a window, in the window's pixels.
struct FrameRect {
    int x, y, w, h;
};

// The frame in a window of this size: whole-number scale when the window
// holds at least twice the screen (every game pixel the same size), below
// that as large as the aspect ratio allows; centred, bars around it.
FrameRect FitFrame(int windowWidth, int windowHeight);

// The host tells the size of the window's drawing area whenever it changes;
// mouse positions are read against the frame that fits it.
void SetWindowArea(int width, int height);
FrameRect CurrentFrameRect();

// A window position as a screen position, clamped onto the screen: the game
// only ever sees positions on it, also over the bars.
struct ScreenPoint {
    int x, y;
};
ScreenPoint WindowToScreen(const FrameRect& frame, int windowX, int windowY);

enum class MouseButton { Left, Right };

// The mouse moved. Moves that follow each other without anything between
// them count only by their last position.
void PostMouseMove(int windowX, int windowY);
// A press: the position first, then the button.
void PostMouseButton(MouseButton button, int windowX, int windowY);
// A key went down (repeats included), by its virtual-key code.
void PostKey(uint32_t virtualKey);
// A typed character as one byte. Backspace, Enter and Escape are dropped
// here: the game's TranslateMessage makes them from the key.
void PostChar(uint8_t byte);
// Focus, minimise and restore, page visibility: only changes reach the game.
// The window is active once it is shown.
void PostActivation(bool active);
// The user or the system asks the program to close.
void PostClose();

}  // namespace platform
