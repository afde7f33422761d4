// Named pipes in place of the files the game reads and writes: the game
// never waits on one. It starts, plays and ends as if the file were not
// there, and the options save replaces its pipe with the file.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

bool IsPipe(const char* name) {
    struct stat info;
    return lstat(name, &info) == 0 && S_ISFIFO(info.st_mode);
}

TEST(PipeFiles, TheGameNeverWaitsOnAPipe) {
    TempDir dir;
    for (const char* name :
         {"ZORVA Highscore", "ZORVA Optionen", "ZORVA Optionen.tmp", "BMP2", "SHOTGUN"})
        ASSERT_EQ(mkfifo(name, 0600), 0) << name;
    const DriverRun run = RunDriver(ScriptToMenu() + "click 320 432\nframes 10\nstate\nquit\n",
                                    {"--without", "BMP2", "--without", "SHOTGUN"});
    ASSERT_EQ(run.exitCode, 0) << run.errors;  // 124 when the deadline stopped it
    // The pipe named like a sound is no sound, as a missing file is not.
    const auto boxes = run.With("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["messagebox"]["text"], "Cannot Load File Shotgun from Resource");
    // Empty highscore list, default crosshair; the help screen was reached.
    ASSERT_EQ(run.States().size(), 1u);
    EXPECT_EQ(run.States()[0]["state"], 6);

    std::string options;
    ASSERT_TRUE(ReadFileBytes("ZORVA Optionen", &options));
    EXPECT_EQ(options, std::string("\x01\x00\x00\x00", 4));
    EXPECT_TRUE(IsPipe("ZORVA Optionen.tmp"));  // not the save's to remove
    EXPECT_TRUE(IsPipe("ZORVA Highscore"));     // nothing entered the list
}

}  // namespace
