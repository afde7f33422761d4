#include "tests/support/temp_dir.h"

#if defined(_WIN32)
#include <process.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

#if defined(_WIN32)
// No mkdtemp here: a name from the process, the time and a counter, taken
// only if the directory did not exist yet.
std::string MakeTempDir() {
    static unsigned counter = 0;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string name = "zorva-test-" + std::to_string(_getpid()) + "-" +
                                 std::to_string(now) + "-" + std::to_string(++counter);
        std::error_code error;
        if (std::filesystem::create_directory(base / name, error)) return (base / name).string();
    }
    return std::string();
}
#else
std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorva-test-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}
#endif

}  // namespace

TempDir::TempDir() {
    std::error_code error;
    previous_ = std::filesystem::current_path(error).string();
    path_ = MakeTempDir();
    if (!path_.empty()) {
        std::filesystem::current_path(path_, error);
        if (error) path_.clear();
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    if (!previous_.empty()) {
        std::filesystem::current_path(previous_, ignored);
        if (ignored) return;
    }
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
    for (const auto& entry : std::filesystem::directory_iterator(".", ignored))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
}
