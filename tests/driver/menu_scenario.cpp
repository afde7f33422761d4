#include "tests/driver/menu_scenario.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"

namespace {
constexpr int kPlaying = 0, kMenu = 3, kHelp = 6, kGetReady = 5, kHighscore = 1;
constexpr int kIntroSteps = 90;
}  // namespace

MenuScenario::MenuScenario(bool soundAvailable, int frameMs)
    : ticks_(TicksFor(frameMs)),
      background_(DecoratedTitle()),
      soundAvailable_(soundAvailable),
      frameMs_(frameMs) {
    // Up to the frame before the intro's last step, which runs when the
    // 100-ms clock fires for the 90th time.
    frame_ = 1 + (kIntroSteps - 1) * ticks_.every100 - 1;
    script_ = "frames " + std::to_string(frame_) + "\n";
    presents_ = frame_;
    RunFrame();  // the intro's last step hands over to the menu in this frame
    script_ += "frames 1\n";
}

void MenuScenario::RunFrame() {
    ++frame_;
    const bool tick100 = Fires(frame_, ticks_.every100);
    const bool tick1000 = Fires(frame_, ticks_.every1000);
    // The background follows the state at the start of the frame; the menu
    // after the intro keeps the intro's picture.
    if (state_ != backgroundState_) {
        if (state_ == kMenu || state_ == kGetReady) background_.Load(GameArt().title);
        if (state_ == kHelp) background_.Load(GameArt().help);
        if (state_ == kPlaying) background_.Fill(GameArt().black);
        backgroundState_ = state_;
    }
    if (tick1000) {
        // Outside a round a drop starts (five on help).
        if (state_ != kGetReady && state_ != kPlaying) dropsStarted_ = true;
        if (state_ == kGetReady && ++phase_ >= 2) {
            state_ = kPlaying;
            launched_ = shotsFired_ = 0;
            shells_ = 5;
        }
        if (state_ == kPlaying) ++launched_;  // one figure a second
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
        std::snprintf(hud, sizeof(hud), "PUNKTE: %4d GETROFFEN: %2d VON %2d SCHUSSVERBRAUCH: %2d",
                      0, 0, launched_, shotsFired_);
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
        if (tick100) phase_ = (phase_ + 1) % 6;
        shown_.Sprite(mouseX_, mouseY_, 87 + phase_);
    }
    // The drops, falling on the 20-ms clock, are drawn over all of this.
}

void MenuScenario::Frames(int n) {
    for (int i = 0; i < n; ++i) RunFrame();
    script_ += "frames " + std::to_string(n) + "\n";
}

void MenuScenario::Move(int x, int y) {
    mouseX_ = x;
    mouseY_ = y;
    if (state_ == kMenu && y > 400) selection_ = (y - 400) / 15 > 3 ? 3 : (y - 400) / 15;
    script_ += "move " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

void MenuScenario::Click(int x, int y) {
    Move(x, y);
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

void MenuScenario::Shot(int rows, bool dropsShown) {
    const std::string file =
        "f" + std::to_string(frame_) + "-" + std::to_string(shots_.size()) + ".bmp";
    script_ += "shot " + file + "\n";
    // No drop is drawn during a round, nor before the first one started.
    const bool exact = !dropsStarted_ || state_ == kPlaying;
    shots_.push_back(Expected{file, frame_, rows, exact, dropsShown, shown_});
}

void MenuScenario::State() { script_ += "state\n"; }

std::vector<nlohmann::json> MenuScenario::RunAndCompare(
    const std::vector<std::string>& options) const {
    std::vector<std::string> all = options;
    all.push_back("--frame-ms");
    all.push_back(std::to_string(frameMs_));
    const DriverRun run = RunDriver(script_ + "state\n", all);
    EXPECT_EQ(0, run.exitCode) << run.errors;
    const std::vector<nlohmann::json> states = run.States();
    if (states.empty()) {
        ADD_FAILURE() << "no state printed";
        return states;
    }
    EXPECT_EQ(presents_, states.back()["presents"].get<int>());
    EXPECT_EQ(state_, states.back()["state"].get<int>());
    if (!dropsStarted_) {
        EXPECT_EQ(0, states.back()["drops"].get<int>());
    }
    for (const Expected& e : shots_) {
        SCOPED_TRACE("frame " + std::to_string(e.frame));
        Picture shot;
        if (!ReadBmp8(e.file, &shot)) {
            ADD_FAILURE() << e.file << " not written";
            continue;
        }
        EXPECT_EQ(shot.palette, GameArt().palette);
        if (e.exact) {
            EXPECT_EQ("", DifferencesIn(shot, e.canvas, 0, 0, kScreenW, e.rows));
        } else {
            long dropPixels = 0;
            EXPECT_EQ("", DifferencesBesideDrops(shot, e.canvas, e.rows, &dropPixels));
            if (e.dropsShown) {
                EXPECT_GT(dropPixels, 0) << "no drop shown";
            }
        }
    }
    return states;
}
