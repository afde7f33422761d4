// The SDL host's remembered window setting and its choice of video driver.

#include <gtest/gtest.h>

#include <string>

#include "hosts/sdl/video_driver_rule.h"
#include "hosts/sdl/window_setting.h"

namespace {

struct PathCase {
    const char* xdg;
    const char* home;
    const char* folder;  // null: no settings file
};

// An absolute xdg path wins; a null, empty or relative one falls back to .local/share under home.
// With no usable home either, the call returns false.
TEST(WindowSetting, TheFileLivesInTheDataFolder) {
    const PathCase cases[] = {
        {"/data", "/home/p", "/data/zorva"},
        {nullptr, "/home/p", "/home/p/.local/share/zorva"},
        {"", "/home/p", "/home/p/.local/share/zorva"},
        {"relative/dir", "/home/p", "/home/p/.local/share/zorva"},  // counts as unset
        {"relative/dir", nullptr, nullptr},
        {nullptr, "", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const PathCase& c : cases) {
        char folder[64] = "unchanged";
        char file[64] = "unchanged";
        const bool found =
            sdlhost::SettingsPaths(c.xdg, c.home, folder, sizeof folder, file, sizeof file);
        const std::string label =
            std::string(c.xdg ? c.xdg : "(null)") + " " + (c.home ? c.home : "(null)");
        // Has to be an ASSERT: once it holds, a found path means c.folder is not null, and the
        // lines below rely on that.
        ASSERT_EQ(found, c.folder != nullptr) << label;
        if (!found) continue;
        EXPECT_STREQ(folder, c.folder) << label;
        EXPECT_EQ(std::string(file), std::string(c.folder) + "/settings") << label;
    }
    // Names that do not fit are refused, not cut.
    char folder[16], file[64];
    // The folder would be /a/long/data/folder/zorva, 25 characters and a terminator, against 16
    // bytes.
    EXPECT_FALSE(sdlhost::SettingsPaths("/a/long/data/folder", nullptr, folder, sizeof folder, file,
                                        sizeof file));
    // Here the folder fits with its 16 characters, but adding /settings makes 25, too many for the
    // 20 bytes of small. One name that does not fit is enough to fail the call.
    char roomy[64], small[20];
    EXPECT_FALSE(
        sdlhost::SettingsPaths("/data/abcd", nullptr, roomy, sizeof roomy, small, sizeof small));
}

// The value must match whole and in the same case; a line end after it, \n or \r\n, is optional.
TEST(WindowSetting, OnlyTheWindowLineAsksForAWindow) {
    const struct {
        // A std::string rather than a char pointer, so that the row of three NUL bytes keeps its
        // length of 3.
        std::string text;
        bool windowed;
    } cases[] = {
        {"window=windowed\n", true},
        {"window=windowed", true},
        {"window=windowed\r\n", true},
        {"window=fullscreen\n", false},
        {"", false},
        {"window=windowedx\n", false},
        {"window=window", false},
        {"Window=windowed\n", false},
        {std::string("\0\0\0", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdlhost::ParseWindowed(c.text.data(), c.text.size()), c.windowed) << c.text;
    // What FormatWindowSetting writes must read back as the same choice, so the two functions have
    // to change together.
    for (bool windowed : {false, true}) {
        size_t length = 0;
        const char* text = sdlhost::FormatWindowSetting(windowed, &length);
        EXPECT_EQ(sdlhost::ParseWindowed(text, length), windowed);
    }
}

// Drivers such as x11 pass whatever was requested, even another name. The offscreen, dummy and
// evdev drivers pass only if the request names them, and an empty request counts as none. The
// request is a comma-separated list compared entry by entry without regard to case: dummy is found
// in "x11,dummy" but not in "x11,dummyx". A null driver is refused.
TEST(VideoDriverRule, DriversThatShowNothingOnlyWhenNamed) {
    const struct {
        const char* driver;
        const char* requested;
        bool allowed;
    } cases[] = {
        {"x11", nullptr, true},
        {"wayland", nullptr, true},
        {"KMSDRM", nullptr, true},
        {"x11", "wayland", true},
        {"offscreen", nullptr, false},
        {"dummy", nullptr, false},
        {"evdev", nullptr, false},
        {"offscreen", "", false},
        {"offscreen", "offscreen", true},
        {"dummy", "DUMMY", true},
        {"dummy", "x11,dummy", true},
        {"dummy", "x11,dummyx", false},
        {"offscreen", "x11,wayland", false},
        {nullptr, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sdlhost::VideoDriverAllowed(c.driver, c.requested), c.allowed)
            << (c.driver ? c.driver : "(null)") << " / " << (c.requested ? c.requested : "(null)");
}

}  // namespace
