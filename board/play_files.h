#pragma once
// The browser build the board serves under /play/: a fixed list of the
// page's files, read once from the folder given with --play-dir. A request
// names one of these files or none; it never names a path.

#include <cstddef>
#include <string>
#include <vector>

namespace board {

struct PlayFile {
    const char* name;  // as requested under /play/
    const char* type;  // the Content-Type it is sent with
    std::string bytes;
    std::string etag;  // a quoted SHA-256 prefix of the bytes
};

// The largest page file taken from the folder: the game's wasm is about a
// megabyte; anything near this is not the page.
constexpr size_t kMaxPlayFileBytes = size_t{64} << 20;

class PlayFiles {
public:
    // Reads every file of the list from `folder`; false with the reason
    // when one is missing, unreadable, not a plain file or too large.
    bool Load(const std::string& folder, std::string* error);

    bool loaded() const { return !files_.empty(); }

    // The file of that name from the list, or null for any other name.
    const PlayFile* Find(const std::string& name) const;

private:
    std::vector<PlayFile> files_;
};

}  // namespace board
