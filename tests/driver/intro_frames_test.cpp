// The intro frame by frame through the headless driver: the stripe wiped
// across the title over steps -6 to 0, the ten craters at the places the
// fixed sequence's first numbers give (those that would overhang left out),
// the picture standing until the menu, and a replay that draws the whole
// stripe at once. At 16 ms a frame the 100-ms clock, and with it the
// intro's step, fires in every 7th frame from the first.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/driver/frame_model.h"
#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kBannerLeft = 80, kBannerTop = 86, kBannerRight = 568, kBannerBottom = 106;
constexpr int kCraterLeft = 571, kCraterTop = 52, kCraterRight = 626, kCraterBottom = 107;
constexpr int kIntroFirstStep = -29;

// The background as the intro builds it, step by step, and what each frame
// shows: the background as it stood before that frame's step.
struct IntroModel {
    Canvas background{GameArt().title};
    int step = kIntroFirstStep - 1;
    int bannerOffset = 470;
    int cratersDrawn = 0, cratersSkipped = 0;

    void Step() {
        ++step;
        if (step >= -6 && step <= 9) {
            background.Blit(70, 200, bannerOffset + kBannerLeft, kBannerTop, kBannerRight,
                            kBannerBottom, GameArt().white);
            bannerOffset = bannerOffset - 90 < 0 ? 0 : bannerOffset - 90;
        }
        if (step >= 40 && step <= 49) {
            const int x = kCraters[step - 40].x, y = kCraters[step - 40].y;
            const bool fits = x <= 584 && y <= 424;
            EXPECT_EQ(fits, background.Blit(x, y, kCraterLeft, kCraterTop, kCraterRight,
                                            kCraterBottom, GameArt().black));
            (fits ? cratersDrawn : cratersSkipped) += 1;
        }
    }
};

// Runs the intro to its last frame with a shot at every frame in `frames`
// and returns, per frame, what the model says it must show and the step
// the intro had reached.
struct IntroRun {
    std::map<int, Canvas> expected;
    std::map<int, int> stepBefore;
    IntroModel model;
};

IntroRun ModelIntro(const std::map<int, bool>& frames, int lastFrame) {
    IntroRun run;
    for (int frame = 1; frame <= lastFrame; ++frame) {
        if (frames.count(frame)) {
            run.expected[frame] = run.model.background;
            run.stepBefore[frame] = run.model.step;
        }
        if (Fires(frame, TicksFor(16).every100)) run.model.Step();
    }
    return run;
}

std::string ShotScript(const std::map<int, bool>& frames) {
    std::string script;
    int at = 0;
    for (const auto& f : frames) {
        script += "frames " + std::to_string(f.first - at) + "\nshot f" + std::to_string(f.first) +
                  ".bmp\n";
        at = f.first;
    }
    return script + "state\n";
}

class IntroFrames : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(GameArt().ok) << "assets not readable"; }
    TempDir dir;
};

TEST_F(IntroFrames, StripeGrowsFromTheLeftOverSevenSteps) {
    // Step, first banner column copied, last screen column it reaches.
    struct WipeStep {
        int step, sourceFirst, screenLast;
    };
    const WipeStep table[] = {{-6, 550, 88},  {-5, 460, 178}, {-4, 370, 268}, {-3, 280, 358},
                              {-2, 190, 448}, {-1, 100, 538}, {0, 80, 558}};
    // Step s runs in the frame of the (s + 30)th firing of the 100-ms clock
    // (every 7th frame at 16 ms); what it draws shows from the next frame.
    std::map<int, bool> frames;
    const int beforeWipe = 1 + 7 * (-6 - kIntroFirstStep);
    frames[beforeWipe] = true;
    for (const WipeStep& w : table) frames[2 + 7 * (w.step - kIntroFirstStep)] = true;
    const IntroRun model = ModelIntro(frames, frames.rbegin()->first);

    const DriverRun run = RunDriver(ShotScript(frames));
    ASSERT_EQ(0, run.exitCode) << run.errors;

    Picture shot;
    ASSERT_TRUE(ReadBmp8("f" + std::to_string(beforeWipe) + ".bmp", &shot));
    EXPECT_EQ("", Differences(shot, Canvas(GameArt().title))) << "before the wipe";

    for (const WipeStep& w : table) {
        SCOPED_TRACE("step " + std::to_string(w.step));
        const int frame = 2 + 7 * (w.step - kIntroFirstStep);
        ASSERT_EQ(w.step, model.stepBefore.at(frame));
        ASSERT_EQ(w.screenLast, 70 + (kBannerRight - w.sourceFirst));
        ASSERT_TRUE(ReadBmp8("f" + std::to_string(frame) + ".bmp", &shot));
        EXPECT_EQ(shot.palette, GameArt().palette);
        EXPECT_EQ("", Differences(shot, model.expected.at(frame)));
        // Nothing right of the stripe's end has changed yet.
        EXPECT_EQ("",
                  DifferencesIn(shot, Canvas(GameArt().title), w.screenLast + 1, 190, 640, 230));
        // The banner's right end stands at the table's last column: its
        // stripe pixels are there.
        for (int r = 0; r <= kBannerBottom - kBannerTop; ++r) {
            const uint8_t v = GameArt().sheet.At(kBannerRight, kBannerTop + r);
            if (v != GameArt().white) {
                EXPECT_EQ(v, shot.At(w.screenLast, 200 + r)) << "row " << r;
            }
        }
    }
}

TEST_F(IntroFrames, TenCratersFromTheFixedSequenceAndOverhangingOnesLeftOut) {
    std::map<int, bool> frames;
    for (int step = 40; step <= 49; ++step) frames[2 + 7 * (step - kIntroFirstStep)] = true;
    const int lastIntroFrame = 1 + 7 * (60 - kIntroFirstStep);  // 624
    frames[lastIntroFrame - 1] = true;
    const IntroRun model = ModelIntro(frames, lastIntroFrame);
    // The fixed sequence puts three of the ten past the edges.
    ASSERT_EQ(7, model.model.cratersDrawn);
    ASSERT_EQ(3, model.model.cratersSkipped);

    const DriverRun run = RunDriver(ShotScript(frames));
    ASSERT_EQ(0, run.exitCode) << run.errors;
    ASSERT_EQ(1u, run.States().size());
    EXPECT_EQ(10, run.States()[0]["state"]);

    for (const auto& f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f.first) + " after step " +
                     std::to_string(model.stepBefore.at(f.first)));
        Picture shot;
        ASSERT_TRUE(ReadBmp8("f" + std::to_string(f.first) + ".bmp", &shot));
        EXPECT_EQ("", Differences(shot, model.expected.at(f.first)));
    }
}

TEST_F(IntroFrames, ReplayWithF8DrawsTheWholeStripeAtOnce) {
    // F8 in the first menu frames, before the first drop is spawned: the
    // replay starts over the reloaded title and its step -6 copies the
    // whole banner.
    const int menuFrame = 625;
    // The replay's first step is -29 at the first firing after the menu
    // frame (frame 631), so its 24th firing is step -6.
    const int replayStepMinus6Frame = 631 + 23 * TicksFor(16).every100;
    const std::string script = "frames " + std::to_string(menuFrame) + "\nkey F8\nframes " +
                               std::to_string(replayStepMinus6Frame - menuFrame) +
                               "\nshot before.bmp\nframes 1\nshot after.bmp\nstate\n";
    const DriverRun run = RunDriver(script);
    ASSERT_EQ(0, run.exitCode) << run.errors;
    ASSERT_EQ(1u, run.States().size());
    EXPECT_EQ(10, run.States()[0]["state"]);
    EXPECT_EQ(-6, run.States()[0]["introStep"]);
    EXPECT_EQ(0, run.States()[0]["drops"]);

    Canvas full(GameArt().title);
    full.Blit(70, 200, kBannerLeft, kBannerTop, kBannerRight, kBannerBottom, GameArt().white);
    Picture shot;
    ASSERT_TRUE(ReadBmp8("before.bmp", &shot));
    EXPECT_EQ("", Differences(shot, Canvas(GameArt().title))) << "the title is reloaded plain";
    ASSERT_TRUE(ReadBmp8("after.bmp", &shot));
    EXPECT_EQ("", Differences(shot, full));
}

}  // namespace
