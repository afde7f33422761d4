#pragma once
// A fresh directory for one test, made the current directory while the test
// runs (the game keeps its files in the current directory) and removed after.

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

// Whole-file helpers for the game's small binary files.
bool ReadFileBytes(const std::string& path, std::string* bytes);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

// True when a file of the current directory has a name starting with
// `prefix` (a save's temporary file, say).
bool AnyFileStartingWith(const std::string& prefix);
