/*
 * The constructor notes the current directory, makes a uniquely named one under the system's
 * temporary directory and enters it; the destructor goes back first and then deletes the tree. An
 * empty path_ means that making or entering the directory failed. The helpers below take relative
 * names as well, so they act on whichever directory is current.
 */
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
    char buffer[4096];
    if (getcwd(buffer, sizeof(buffer))) previous_ = buffer;
    std::string pattern = (std::filesystem::temp_directory_path() / "zorva-test-XXXXXX").string();
    // mkdtemp fills in the six X characters in place, so pattern is the real name only after it
    // succeeds.
    if (mkdtemp(pattern.data())) path_ = pattern;
    if (!path_.empty() && chdir(path_.c_str()) != 0) path_.clear();
}

TempDir::~TempDir() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) return;
    std::error_code ignored;
    if (!path_.empty()) {
        // A test may have made the directory read-only.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
}

bool ReadFileBytes(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool AnyFileStartingWith(const std::string& prefix) {
    std::error_code ignored;
    // A directory that cannot be opened gives an end iterator instead of an exception, and so
    // false.
    for (const auto& entry : std::filesystem::directory_iterator(".", ignored))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}
