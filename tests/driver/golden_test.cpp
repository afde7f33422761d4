// Pinned results of the long driver scripts: the hash of the JSON output,
// of the mixed sound, and of the indices and the palette of every shot
// frame, each against its line in tests/driver/golden.txt (FNV-1a, 64 bits;
// tests/support/golden.h). After a deliberate change of what the game shows
// or plays: ZORVA_UPDATE_GOLDEN=1 ctest -j1 -R Golden.

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/driver_run.h"
#include "tests/support/golden.h"
#include "tests/support/picture.h"
#include "tests/support/temp_dir.h"

namespace {

struct GoldenCase {
    const char* name;
    const char* script;  // below the source directory
    std::vector<std::string> options;
};

const GoldenCase kCases[] = {
    // A whole game: intro, menu, a full round with aimed shots and
    // reloads, the name entry, the list, the intro again.
    {"full_round", "tests/windows/scripts/full_round.txt", {}},
    // A round of shots at every figure, a pool full of debris.
    {"flood", "tests/windows/scripts/flood.txt", {}},
    // A whole game with the tick count wrapping past 2^32 in the round.
    {"wrap", "tests/windows/scripts/wrap.txt", {"--start-tick", "4294900000"}},
    // The round the browser build is held to.
    {"web_round", "tests/web/round.txt", {}},
    // The screens around the rounds: intro, menu, help, list, sound icon.
    {"screens", "tests/driver/scripts/screens.txt", {}},
    // Drops standing still through a round, at 200 ms a frame.
    {"drops_paused", "tests/driver/scripts/drops_paused.txt", {"--frame-ms", "200"}},
    // The whole game without a sound device.
    {"full_round_no_sound", "tests/windows/scripts/full_round.txt", {"--no-sound"}},
};

std::string ReadAll(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, &bytes);
    return bytes;
}

// The shot files of a script, in the order of their first shot.
std::vector<std::string> ShotFiles(const std::string& script) {
    std::vector<std::string> files;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "shot ") != 0) continue;
        const std::string file = line.substr(5);
        bool seen = false;
        for (const std::string& f : files) seen = seen || f == file;
        if (!seen) files.push_back(file);
    }
    return files;
}

class DriverGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DriverGolden, OutputSoundAndFramesArePinned) {
    const GoldenCase& c = GetParam();
    TempDir dir;
    const std::string scriptPath = std::string(ZORVA_SOURCE_DIR) + "/" + c.script;
    const std::string script = ReadAll(scriptPath);
    ASSERT_FALSE(script.empty()) << scriptPath;

    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--audio-out", "audio.wav", scriptPath});
    const DriverRun run = RunDriverWith(arguments);
    ASSERT_EQ(0, run.exitCode) << run.errors;
    ASSERT_EQ("", run.errors);
    ASSERT_FALSE(run.States().empty()) << "the script prints no state";

    std::map<std::string, std::string> actual;
    actual["json"] = Hex64(Fnv1a64(run.output));
    const std::string audio = ReadAll("audio.wav");
    // Without a sound device the file is its 44-byte header alone.
    ASSERT_GE(audio.size(), 44u) << "no mixed sound written";
    actual["audio"] = Hex64(Fnv1a64(audio));
    const std::vector<std::string> shots = ShotFiles(script);
    ASSERT_FALSE(shots.empty()) << "the script takes no shot";
    for (const std::string& file : shots) {
        Picture shot;
        ASSERT_TRUE(ReadBmp8(file, &shot)) << file;
        ASSERT_EQ(640, shot.width) << file;
        ASSERT_EQ(480, shot.height) << file;
        const std::string stem = file.substr(0, file.rfind('.'));
        actual[stem + ".indices"] = Hex64(IndicesHash(shot));
        actual[stem + ".palette"] = Hex64(PaletteHash(shot));
    }
    CheckGolden(c.name, actual);
}

INSTANTIATE_TEST_SUITE_P(Golden, DriverGolden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& c) {
                             return std::string(c.param.name);
                         });

// The hash itself: FNV-1a 64's published values, so that the pinned file
// means the same on every build.
TEST(GoldenHash, Fnv1a64MatchesItsPublishedValues) {
    EXPECT_EQ("cbf29ce484222325", Hex64(Fnv1a64(std::string())));
    EXPECT_EQ("af63dc4c8601ec8c", Hex64(Fnv1a64(std::string("a"))));
    EXPECT_EQ("85944171f73967e8", Hex64(Fnv1a64(std::string("foobar"))));
    // Continuing a hash is hashing the joined bytes.
    EXPECT_EQ(Fnv1a64(std::string("foobar")),
              Fnv1a64(std::string("bar"), Fnv1a64(std::string("foo"))));
}

}  // namespace
