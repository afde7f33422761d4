#pragma once
// A script for the driver and, beside it, what every shot of it must show:
// the menu with its pointer, the help picture, the list, the lead-in and
// the falling drops over them, and of a round everything but the flying
// objects (the HUD, bullet holes of shots that hit nothing, the crosshair
// and the shells). The model starts in the last frame of the first intro
// run (frame 624), which already draws the menu.

#include <string>
#include <vector>

#include "tests/frames/frame_model.h"

class MenuScenario {
public:
    // frameMs: the driver's frame time, passed to it as --frame-ms.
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
    // bottom edge, which the model does not fly).
    void Shot(int rows = kScreenH);

    int frame() const { return frame_; }
    int presents() const { return presents_; }
    bool tick1000() const { return clock_.tick1000; }
    int state() const { return state_; }
    const DropModel& drops() const { return drops_; }
    const std::string& script() const { return script_; }

    // Runs the script through the driver in the current directory and
    // compares every shot; one failure per differing shot.
    void RunAndCompare(const std::vector<std::string>& options = {}) const;

private:
    void RunFrame();

    ClockModel clock_;
    RandomModel random_;
    DropModel drops_;
    Canvas shown_;
    Canvas background_;
    void Launch();

    int frame_ = 0;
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
        Canvas canvas;
    };
    std::vector<Expected> shots_;
};
