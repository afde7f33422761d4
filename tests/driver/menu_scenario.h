#pragma once
// A script for the driver and, beside it, what every shot of it must show:
// the menu with its pointer, the help picture, the list and the lead-in,
// and of a round everything but the flying objects (the HUD, bullet holes
// of shots that hit nothing, the crosshair and the shells). The falling
// drops are not modelled: once one can have started, a shot is compared
// beside the pixels that show a drop (their places are pinned by the
// hashes of tests/driver/golden.txt). The model starts in the last frame of
// the first intro run (frame 624 at 16 ms), which already draws the menu.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/driver/frame_model.h"

class MenuScenario {
public:
    // frameMs: the driver's frame time, passed to it as --frame-ms: 16 or
    // 200 (TicksFor).
    explicit MenuScenario(bool soundAvailable = true, int frameMs = 16);

    // Runs n frames (in the model and in the script).
    void Frames(int n);
    // Input between frames, as the driver posts it.
    void Move(int x, int y);
    void Click(int x, int y);
    void RightClick(int x, int y);
    void KeyF2();
    void KeyEscape();
    // Every surface is lost: the next frame restores them, reloads the
    // title picture into the background and is not shown.
    void LoseSurfaces();
    // Writes the last shown frame; its expectation is the model's frame,
    // compared over the rows above `rows` (a round's figures rise from the
    // bottom edge, which the model does not fly). `dropsShown`: the shot
    // must show part of a drop.
    void Shot(int rows = kScreenH, bool dropsShown = false);
    // The driver prints the game's state here (RunAndCompare returns it).
    void State();

    int frame() const { return frame_; }
    int presents() const { return presents_; }
    bool tick1000() const { return Fires(frame_, ticks_.every1000); }
    int state() const { return state_; }
    const std::string& script() const { return script_; }

    // Runs the script through the driver in the current directory and
    // compares every shot; one failure per differing shot. Returns the
    // state lines of State() and the one at the end.
    std::vector<nlohmann::json> RunAndCompare(const std::vector<std::string>& options = {}) const;

private:
    void RunFrame();

    TickSchedule ticks_;
    Canvas shown_;
    Canvas background_;

    int frame_ = 0;
    bool dropsStarted_ = false;
    int launched_ = 0, shells_ = 5, shotsFired_ = 0;
    int presents_ = 0;
    bool lost_ = false;
    int state_ = 3;
    int backgroundState_ = 3;
    int phase_ = 0;
    int selection_ = 0;
    int mouseX_ = 0, mouseY_ = 0;
    bool soundAvailable_;
    int frameMs_;
    bool soundOn_ = true;
    std::string script_;
    struct Expected {
        std::string file;
        int frame;
        int rows;
        bool exact;  // no drop can show
        bool dropsShown;
        Canvas canvas;
    };
    std::vector<Expected> shots_;
};
