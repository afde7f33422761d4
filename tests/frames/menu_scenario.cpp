/*
 * Keeps a model of the menu, help, list and round screens in step with a text script for the real
 * driver, then runs the script and compares the two. Input methods change the model's state and
 * append a script line; RunFrame advances the clock, reacts to the state and composes shown_, so a
 * click becomes visible only in the next frame. Drops and launches draw from one random generator,
 * so their order matters. RunAndCompare reads everything collected so far and covers no later
 * calls.
 */
#include "tests/frames/menu_scenario.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"

namespace {
constexpr int kPlaying = 0, kMenu = 3, kHelp = 6, kGetReady = 5, kHighscore = 1;
constexpr int kIntroSteps = 90;
}  // namespace

MenuScenario::MenuScenario(bool soundAvailable, int frameMs)
    : background_(DecoratedTitle(&random_)), soundAvailable_(soundAvailable), frameMs_(frameMs) {
    // Up to the frame before the intro's last step.
    for (int steps = 0;;) {
        // Steps a copy of the clock, so that when the 90th tick100 comes the loop leaves clock_
        // and frame_ one frame short. With that tick in frame 624, frame_ stops at 623 and
        // RunFrame below plays 624.
        ClockModel next = clock_;
        next.NextFrame(frameMs_);
        if (next.tick100 && ++steps == kIntroSteps) break;
        clock_ = next;
        ++frame_;
    }
    script_ = "frames " + std::to_string(frame_) + "\n";
    presents_ = frame_;
    RunFrame();  // the intro's last step hands over to the menu in this frame
    script_ += "frames 1\n";
}

void MenuScenario::RunFrame() {
    ++frame_;
    clock_.NextFrame(frameMs_);
    // The background follows the state at the start of the frame; the menu
    // after the intro keeps the intro's picture.
    if (state_ != backgroundState_) {
        // The list has no load here and is drawn over whatever picture was there; the return to
        // the menu then reloads the title.
        if (state_ == kMenu || state_ == kGetReady) background_.Load(GameArt().title);
        if (state_ == kHelp) background_.Load(GameArt().help);
        if (state_ == kPlaying) background_.Fill(GameArt().black);
        backgroundState_ = state_;
    }
    if (clock_.tick1000) {
        if (state_ != kGetReady && state_ != kPlaying) {
            drops_.Spawn(random_);
            if (state_ == kHelp)
                for (int i = 0; i < 4; ++i) drops_.Spawn(random_);
        }
        // The lead-in lasts until its second tick1000. The background was chosen above, so this
        // frame still copies the title and black follows in the next one.
        if (state_ == kGetReady && ++phase_ >= 2) {
            state_ = kPlaying;
            launched_ = shotsFired_ = 0;
            shells_ = 5;
        }
        if (state_ == kPlaying) Launch();
    }
    if (lost_) {
        // The background copy meets the loss: restore, reload the title,
        // drop the frame.
        lost_ = false;
        background_.Load(GameArt().title);
        return;
    }
    ++presents_;
    shown_ = background_;
    if (!soundAvailable_ || !soundOn_) shown_.Sprite(624, 464, 148);
    if (state_ == kPlaying) {
        char hud[80];
        std::snprintf(hud, sizeof(hud), "PUNKTE: %4d GETROFFEN: %2d VON %2d SCHUSSVERBRAUCH: %2d", 0,
                      0, launched_, shotsFired_);
        shown_.CentredText(0, hud, 10);
        shown_.Sprite(mouseX_ - 7, mouseY_ - 7, 78 + 1);  // the starting crosshair style 1
        for (int i = 0; i < shells_; ++i) shown_.Sprite(mouseX_ + 3 * i, mouseY_, 75);
        return;  // no drops during a round
    }
    if (state_ == kHighscore) {
        shown_.CentredText(30, "HIGHSCORE", 20);
        shown_.CentredText(110, "P: NAME:         ABSCHUESSE:  PUNKTE:", 12);
    }
    if (state_ == kMenu) {
        DrawMenuItems(shown_, selection_);
        // phase_ cycles through 0 to 5, giving sprites 87 to 92; the lead-in uses the same field
        // as its counter.
        if (clock_.tick100) phase_ = (phase_ + 1) % 6;
        shown_.Sprite(mouseX_, mouseY_, 87 + phase_);
    }
    if (clock_.tick20) drops_.Update();
    drops_.Draw(shown_);
}

// One figure a second; its three numbers are drawn whether or not it shows.
void MenuScenario::Launch() {
    // The results are dropped, but the draws must stay so that later drops get the same numbers as
    // in the driver.
    random_.Below(60);
    random_.Below(40);
    random_.Below(100);
    ++launched_;
}

void MenuScenario::Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
    script_ += "frames " + std::to_string(n) + "\n";
}

void MenuScenario::Move(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    // Rows are 15 pixels high from 400: y 435 gives 35 / 15 = 2, and y 470 gives 4, held at 3.
    // With y at 400 or less the old selection stays.
    if (state_ == kMenu && y > 400) selection_ = (y - 400) / 15 > 3 ? 3 : (y - 400) / 15;
    script_ += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void MenuScenario::Click(int x, int y) {
    Move(x, y);
    // Rewrites the line Move just added: "move 320 435" becomes "click 320 435".
    script_.resize(script_.size() - 1);
    script_.replace(script_.rfind("move"), 4, "click");
    script_ += "\n";
    if (state_ == kPlaying && shells_ > 0) {
        // Only shots that hit nothing are modelled: a hole and no debris.
        --shells_;
        ++shotsFired_;
        background_.Sprite(x - 7, y - 7, 77);
    } else if (state_ == kHelp || state_ == kHighscore) {
        state_ = kMenu;
    } else if (state_ == kMenu && y > 400) {
        if (selection_ == 0) {
            state_ = kGetReady;
            // The pointer may have left phase_ at up to 5, which would end the lead-in at the
            // first tick.
            phase_ = 0;
        }
        if (selection_ == 1) state_ = kHighscore;
        if (selection_ == 2) state_ = kHelp;
    }
}

void MenuScenario::RightClick(int x, int y) {
    Move(x, y);
    script_.resize(script_.size() - 1);
    script_.replace(script_.rfind("move"), 4, "rclick");
    script_ += "\n";
    if (state_ == kPlaying && shells_ < 5) ++shells_;
}

void MenuScenario::KeyEscape() {
    if (state_ == kPlaying) state_ = kMenu;
    script_ += "key ESCAPE\n";
}

void MenuScenario::LoseSurfaces() {
    lost_ = true;
    script_ += "lose-surfaces\n";
}

void MenuScenario::KeyF2() {
    if (soundAvailable_) soundOn_ = !soundOn_;
    script_ += "key F2\n";
}

void MenuScenario::Shot(int rows) {
    const std::string file = "f" + std::to_string(frame_) + "-" + std::to_string(shots_.size()) +
                             ".bmp";
    script_ += "shot " + file + "\n";
    shots_.push_back(Expected{file, frame_, rows, shown_});
}

void MenuScenario::RunAndCompare(const std::vector<std::string>& options) const {
    std::vector<std::string> all = options;
    all.push_back("--frame-ms");
    all.push_back(std::to_string(frameMs_));
    // "state" is added for this one run and not to script_; its single report gives the counters
    // checked below.
    const DriverRun run = RunDriver(script_ + "state\n", all);
    ASSERT_EQ(0, run.exitCode) << run.errors;
    ASSERT_EQ(1u, run.States().size());
    EXPECT_EQ(presents_, run.States()[0]["presents"].get<int>());
    EXPECT_EQ(state_, run.States()[0]["state"].get<int>());
    EXPECT_EQ(drops_.Falling(), run.States()[0]["drops"].get<int>());
    for (const Expected& e : shots_) {
        Picture shot;
        ASSERT_TRUE(ReadBmp8(e.file, &shot)) << e.file;
        EXPECT_EQ(shot.palette, GameArt().palette) << "frame " << e.frame;
        EXPECT_EQ("", DifferencesIn(shot, e.canvas, 0, 0, kScreenW, e.rows)) << "frame " << e.frame;
    }
}
