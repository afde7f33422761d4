// The base's calls on whole paths that recordings and replays use: a file
// opened for reading only when it is a regular one (a pipe is never waited
// on), a new file never made over another or through a link, and a scratch
// folder that is always new.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files/folder_files.h"
#include "tests/support/temp_dir.h"

namespace {

// A call that blocks ends the test program by SIGALRM instead of hanging
// the run.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { alarm(seconds); }
    ~Deadline() { alarm(0); }
};

struct OpenCase {
    const char* name;
    const char* path;
    platform::FileOpening want;
    int error;  // the system's error number when Failed
};

TEST(PathFilesTest, OpensOnlyRegularFilesForReading) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes("game.rec", "recording 2\n"));
    ASSERT_EQ(mkdir("folder", 0755), 0);
    ASSERT_EQ(mkfifo("pipe", 0644), 0);
    ASSERT_EQ(symlink("game.rec", "link"), 0);
    const OpenCase cases[] = {
        {"RegularFile", "game.rec", platform::FileOpening::Opened, 0},
        {"LinkToARegularFile", "link", platform::FileOpening::Opened, 0},
        {"Missing", "absent.rec", platform::FileOpening::Failed, ENOENT},
        {"Folder", "folder", platform::FileOpening::NotRegular, 0},
        {"PipeWithNoWriter", "pipe", platform::FileOpening::NotRegular, 0},
        {"Device", "/dev/zero", platform::FileOpening::NotRegular, 0},
    };
    const Deadline deadline(10);
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE* file = nullptr;
        uint64_t bytes = 99;
        int error = -1;
        EXPECT_EQ(platform::OpenRegularFile(c.path, &file, &bytes, &error), c.want);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(file != nullptr, c.want == platform::FileOpening::Opened);
        if (!file) {
            EXPECT_EQ(bytes, 0u);
            continue;
        }
        EXPECT_EQ(bytes, 12u);
        char text[32] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 12u);
        EXPECT_EQ(std::string(text), "recording 2\n");
        std::fclose(file);
    }
}

TEST(PathFilesTest, CreatesOnlyNewFilesAndNeverThroughALink) {
    TempDir dir;
    std::FILE* file = platform::CreateNewFile("new.rec");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fputs("written\n", file), 1);
    std::fclose(file);

    errno = 0;
    EXPECT_EQ(platform::CreateNewFile("new.rec"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes("new.rec", &bytes));
    EXPECT_EQ(bytes, "written\n");  // the first file is left as it was

    // A link planted in the new file's place, even to a name not yet there.
    ASSERT_EQ(symlink("target.rec", "planted.rec"), 0);
    EXPECT_EQ(platform::CreateNewFile("planted.rec"), nullptr);
    struct stat st;
    EXPECT_NE(lstat("target.rec", &st), 0) << "the link was followed";
}

TEST(PathFilesTest, ScratchFoldersAreNewPrivateAndRemovedWhenEmpty) {
    TempDir dir;
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    setenv("TMPDIR", dir.path().c_str(), 1);
    std::string first;
    std::string second;
    int error = 0;
    const bool madeFirst = platform::MakeScratchFolder("zorva-test-", &first, &error);
    const bool madeSecond = platform::MakeScratchFolder("zorva-test-", &second, &error);
    if (before)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(madeFirst && madeSecond) << std::strerror(error);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(dir.path() + "/zorva-test-", 0), 0u) << first;
    struct stat st;
    ASSERT_EQ(lstat(first.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << "others may not look in";

    ASSERT_TRUE(platform::EnterFolder(first.c_str()));
    ASSERT_TRUE(WriteFileBytes("left.dat", "x"));
    ASSERT_TRUE(platform::EnterFolder(dir.path().c_str()));
    EXPECT_FALSE(platform::RemoveEmptyFolder(first.c_str()));  // it holds a file
    ASSERT_TRUE(platform::RemoveFolderFile(first.c_str(), "left.dat"));
    EXPECT_TRUE(platform::RemoveEmptyFolder(first.c_str()));
    EXPECT_NE(lstat(first.c_str(), &st), 0);
    EXPECT_TRUE(platform::RemoveEmptyFolder(second.c_str()));

    error = 0;
    setenv("TMPDIR", (dir.path() + "/absent").c_str(), 1);
    std::string none;
    EXPECT_FALSE(platform::MakeScratchFolder("zorva-test-", &none, &error));
    if (before)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(error, ENOENT);
    EXPECT_TRUE(none.empty());
}

}  // namespace
