#pragma once
// A fresh current directory with the two records as a program start has
// them before reading their files, for the store's own tests.

#include <gtest/gtest.h>

#include "store/highscore_table.h"
#include "store/options.h"
#include "tests/support/temp_dir.h"

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        InitOptions(options);
        InitHighscoreTable(highscoreTable, HIGHSCORE_FILE_NAME);
    }

    TempDir dir_;
    Options options;
    HighscoreTable highscoreTable;
};
