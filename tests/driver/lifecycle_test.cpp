// Start-up, shutdown and the driver's own errors.

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(Lifecycle, EndOfScriptClosesTheGameAndWritesTheOptions) {
    TempDir dir;
    const DriverRun run = RunDriver("frames 3\n");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(run.With("messagebox").empty());
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("ZORVA Optionen"), &bytes));
    // The length is given because the text holds NUL bytes: built from the pointer alone, the
    // string would end after \x01 and be one byte long.
    EXPECT_EQ(bytes, std::string("\x01\x00\x00\x00", 4));
}

TEST(Lifecycle, F12AndQuitEndTheGameBeforeTheRestOfTheScript) {
    for (const char* ending : {"key F12", "quit"}) {
        // A new directory for each ending, so the second run doesn't start among the first one's
        // files.
        TempDir dir;
        const DriverRun run = RunDriver(std::string("frames 2\n") + ending + "\nstate\nframes 5\n");
        EXPECT_EQ(run.exitCode, 0) << ending;
        // The state line stands after the ending, so a single printed state would mean the script
        // had gone on.
        EXPECT_TRUE(run.States().empty()) << ending;
    }
}

TEST(Lifecycle, DisplayModeFailureShowsOneMessageAndStillWritesTheOptions) {
    TempDir dir;
    const DriverRun run = RunDriver("frames 5\nstate\n", {"--fail", "SetDisplayMode"});
    // The failed start is told by the message box alone; the exit code stays 0.
    EXPECT_EQ(run.exitCode, 0);
    const auto boxes = run.With("messagebox");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]["messagebox"]["caption"], "-- ZORVA --");
    EXPECT_EQ(boxes[0]["messagebox"]["text"], "DirectDraw Init Failed on Position 3");
    EXPECT_TRUE(run.States().empty());  // no frame, no loop
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(dir.File("ZORVA Optionen"), &bytes));
}

TEST(Lifecycle, UnreadableScriptLineStopsBeforeTheGameStarts) {
    struct Case {
        const char* script;
        const char* line;
    } cases[] = {
        {"frames 2\nfly 3\n", "line 2"}, {"# comment\n\nframes x\n", "line 3"},
        {"click 10\n", "line 1"},        {"key F13\n", "line 1"},
        {"activate 2\n", "line 1"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const DriverRun run = RunDriver(c.script);
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.errors.find(c.line), std::string::npos) << run.errors;
        std::string bytes;
        // Even a failed display start writes this file, so its absence shows the game was never
        // entered, though "frames 2" before "fly 3" is valid.
        EXPECT_FALSE(ReadFileBytes(dir.File("ZORVA Optionen"), &bytes)) << c.script;
    }
}

TEST(Lifecycle, UnknownOptionIsAUsageError) {
    TempDir dir;
    // The script is empty, so exit code 2 can come only from the options: an unknown name, then an
    // unknown value, then a negative number.
    EXPECT_EQ(RunDriver("", {"--fast"}).exitCode, 2);
    EXPECT_EQ(RunDriver("", {"--fail", "Everything"}).exitCode, 2);
    EXPECT_EQ(RunDriver("", {"--frame-ms", "-3"}).exitCode, 2);
}

}  // namespace
