// The game's small files: reads that never wait on a pipe, saves that go
// through a temporary file of their own and never through a planted link,
// and leftovers of a killed save cleared by the next one.

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/win32/resources.h"
#include "tests/support/temp_dir.h"

namespace {

// A call that blocks ends the test program by SIGALRM instead of hanging
// the run.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { alarm(seconds); }
    ~Deadline() { alarm(0); }
};

std::vector<std::string> Entries() {
    std::vector<std::string> names;
    DIR* dir = opendir(".");
    if (!dir) return names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool IsRegular(const std::string& name) {
    struct stat info;
    return lstat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Contents(const std::string& name) {
    std::string bytes;
    return ReadFileBytes(name, &bytes) ? bytes : "(missing)";
}

// The id of a process that has ended.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

class FileImageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.path().empty()); }
    TempDir dir_;
};

TEST_F(FileImageTest, ReadsTheStartAndLeavesTheRestOfTheImage) {
    ASSERT_TRUE(WriteFileBytes("f", "abc"));
    char image[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(host::ReadFileStart("f", image, 2), 2u);
    EXPECT_EQ(std::string(image, 6), "abxxxx");
    EXPECT_EQ(host::ReadFileStart("f", image, 6), 3u);
    EXPECT_EQ(std::string(image, 6), "abcxxx");
    EXPECT_EQ(host::ReadFileStart("missing", image, 6), 0u);
}

TEST_F(FileImageTest, NothingButARegularFileIsRead) {
    Deadline deadline(20);
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    ASSERT_EQ(mkdir("folder", 0700), 0);
    char image[4] = {};
    EXPECT_EQ(host::ReadFileStart("pipe", image, sizeof image), 0u);
    EXPECT_EQ(host::ReadFileStart("folder", image, sizeof image), 0u);
    // A link to a regular file is read like the file.
    ASSERT_TRUE(WriteFileBytes("real", "1234"));
    ASSERT_EQ(symlink("real", "link"), 0);
    EXPECT_EQ(host::ReadFileStart("link", image, sizeof image), 4u);
}

TEST_F(FileImageTest, APipeInPlaceOfAResourceFileIsNoResource) {
    Deadline deadline(20);
    ASSERT_EQ(mkfifo("PIPEPICTURE", 0600), 0);
    platform::ResourceBytes bytes{};
    EXPECT_FALSE(platform::FindFileResource("PIPEPICTURE", 1u << 20, &bytes));
}

TEST_F(FileImageTest, ResourceFilesAreReadWholeUpToTheirLimit) {
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteFileBytes("BIGFILE", big));
    ASSERT_TRUE(WriteFileBytes("EMPTYFILE", ""));
    platform::ResourceBytes bytes{};
    EXPECT_FALSE(platform::FindFileResource("BIGFILE", big.size() - 1, &bytes));
    ASSERT_TRUE(platform::FindFileResource("BIGFILE", big.size(), &bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data), bytes.size), big);
    EXPECT_FALSE(platform::FindFileResource("EMPTYFILE", 100, &bytes));
}

TEST_F(FileImageTest, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteFileBytes("save", "old contents"));
    EXPECT_TRUE(host::SaveFileImage("save", "new", 3));
    EXPECT_EQ(Contents("save"), "new");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save"});
    // Also in a folder named with the file.
    ASSERT_EQ(mkdir("sub", 0700), 0);
    EXPECT_TRUE(host::SaveFileImage("sub/save", "abcd", 4));
    EXPECT_EQ(Contents("sub/save"), "abcd");
    EXPECT_TRUE(IsRegular("sub/save"));
}

TEST_F(FileImageTest, APlantedLinkIsNeverWrittenThrough) {
    Deadline deadline(20);
    ASSERT_TRUE(WriteFileBytes("victim", "precious"));
    const std::string ownName = "save.tmp." + std::to_string(getpid()) + ".0";
    // Links at the names a save might try: the plain one, ours (left by a
    // save of an earlier process that had our id) and one of another
    // running process.
    ASSERT_EQ(symlink("victim", "save.tmp"), 0);
    ASSERT_EQ(symlink("victim", ownName.c_str()), 0);
    ASSERT_EQ(symlink("victim", "save.tmp.1.0"), 0);
    ASSERT_EQ(mkfifo("save.tmp.1.1", 0600), 0);

    EXPECT_TRUE(host::SaveFileImage("save", "scores", 6));
    EXPECT_EQ(Contents("victim"), "precious");
    EXPECT_EQ(Contents("save"), "scores");
    EXPECT_TRUE(IsRegular("save"));
    // The stale link of our own id went; the others are not ours to remove.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save", "save.tmp", "save.tmp.1.0",
                                                   "save.tmp.1.1", "victim"}));
}

TEST_F(FileImageTest, LeftoversOfAKilledSaveGoAtTheNextSave) {
    const std::string ended = "save.tmp." + std::to_string(EndedProcess()) + ".3";
    const std::string own = "save.tmp." + std::to_string(getpid()) + ".12";
    const std::string running = "save.tmp." + std::to_string(getppid()) + ".0";
    for (const std::string& name : {ended, own, running, std::string("save.tmp.notes"),
                                    std::string("save.tmp.5"), std::string("other.tmp.1.0")})
        ASSERT_TRUE(WriteFileBytes(name, "half"));
    EXPECT_TRUE(host::SaveFileImage("save", "x", 1));
    std::vector<std::string> expected = {"other.tmp.1.0", "save", running, "save.tmp.5",
                                         "save.tmp.notes"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST_F(FileImageTest, ASaveThatCannotCreateItsFileKeepsTheOldOne) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ASSERT_TRUE(WriteFileBytes("save", "old"));
    ASSERT_EQ(chmod(".", 0500), 0);
    EXPECT_FALSE(host::SaveFileImage("save", "new", 3));
    ASSERT_EQ(chmod(".", 0700), 0);
    EXPECT_EQ(Contents("save"), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"save"});
}

TEST_F(FileImageTest, NamesWithoutAFileAreRefused) {
    EXPECT_FALSE(host::SaveFileImage("", "x", 1));
    EXPECT_FALSE(host::SaveFileImage("sub/", "x", 1));
    EXPECT_FALSE(host::SaveFileImage("missing/save", "x", 1));
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
