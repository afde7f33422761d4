#pragma once
// The game's records as a fresh program start has them, in a fresh current
// directory, for tests that drive the handlers and the shot directly.

#include <gtest/gtest.h>

#include "app/globals.h"
#include "app/game_flow.h"
#include "app/round_stats.h"
#include "platform/win32/win32.h"
#include "sim/object_pool.h"
#include "sim/random.h"
#include "store/highscore_table.h"
#include "store/options.h"
#include "tests/support/temp_dir.h"

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        gameFlow = GameFlow();
        roundStats.Reset();
        objectPool.ClearPool();
        randomGenerator.seed = 1;
        InitOptions(options);
        InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
        mouseX = 0;
        mouseY = 0;
        DrainMessages();
    }
    void TearDown() override {
        // Nothing of a test may reach the file written at the test program's exit.
        highscoreTable.changed = 0;
        DrainMessages();
    }

    // Takes every posted message off the queue; returns how many were WM_CLOSE.
    static int DrainMessages() {
        int closes = 0;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (msg.message == WM_QUIT) break;
            GetMessageA(&msg, nullptr, 0, 0);
            if (msg.message == WM_CLOSE) ++closes;
        }
        return closes;
    }

    TempDir dir_;
};
