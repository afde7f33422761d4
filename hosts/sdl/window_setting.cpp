/*
 * Turns environment values into bounded paths, and the window flag into one of two fixed lines
 * that parsing shares with formatting.
 */
#include "hosts/sdl/window_setting.h"

#include <cstdio>
#include <cstring>

namespace sdlhost {
namespace {

constexpr char kWindowed[] = "window=windowed\n";
constexpr char kFullScreen[] = "window=fullscreen\n";

// snprintf returns the length it wanted, so a result equal to the size was already cut; -1 also
// stands for no base folder.
bool Fits(int length, size_t size) { return length > 0 && static_cast<size_t>(length) < size; }

}  // namespace

bool SettingsPaths(const char* xdgDataHome, const char* home, char* folder, size_t folderSize,
                   char* file, size_t fileSize) {
    int length = -1;
    if (xdgDataHome && xdgDataHome[0] == '/')
        length = std::snprintf(folder, folderSize, "%s/zorva", xdgDataHome);
    else if (home && home[0] != '\0')
        length = std::snprintf(folder, folderSize, "%s/.local/share/zorva", home);
    if (!Fits(length, folderSize)) return false;
    return Fits(std::snprintf(file, fileSize, "%s/settings", folder), fileSize);
}

bool ParseWindowed(const char* text, size_t length) {
    const size_t key = sizeof kWindowed - 2;  // without the line's end
    if (length < key || std::strncmp(text, kWindowed, key) != 0) return false;
    // The key is 15 characters; testing the length first avoids reading text[15] when the contents
    // end there.
    return length == key || text[key] == '\n' || text[key] == '\r';
}

const char* FormatWindowSetting(bool windowed, size_t* length) {
    const char* text = windowed ? kWindowed : kFullScreen;
    *length = std::strlen(text);
    return text;
}

}  // namespace sdlhost
