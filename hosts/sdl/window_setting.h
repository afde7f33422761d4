#pragma once
// The window setting the SDL host remembers between starts (full screen or
// a window), kept in a small file of the player's data folder, the folder
// the launcher starts the game in. The game's own options file is not
// touched. Only the rules here; the file is read and written by the host.

#include <cstddef>

namespace sdlhost {

// The settings file: "$XDG_DATA_HOME/zorva/settings", or
// "$HOME/.local/share/zorva/settings" when XDG_DATA_HOME is unset, empty or
// relative (the base directory rules count a relative one as unset). The
// folder goes to `folder`, the file to `file`; false when neither variable
// gives a base or the names do not fit.
bool SettingsPaths(const char* xdgDataHome, const char* home, char* folder, size_t folderSize,
                   char* file, size_t fileSize);

// The file's contents: a line "window=windowed" asks for a window; anything
// else, a missing file included, means full screen.
bool ParseWindowed(const char* text, size_t length);
// The contents that ParseWindowed reads back as `windowed`; its length goes
// to `length`.
const char* FormatWindowSetting(bool windowed, size_t* length);

}  // namespace sdlhost
