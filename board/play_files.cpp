/*
 * Holds the browser build in memory, so that serving it needs no disk access. Load reads each
 * listed file through ReadPlain, gives it a tag made from its content and puts the whole set in
 * place at the end; Find then hands out pointers into that set, which a later Load would
 * invalidate.
 */
#include "board/play_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "board/sha256.h"

namespace board {
namespace {

struct ListedFile {
    const char* name;
    const char* type;
};

// What tools/build-web.sh puts into dist/web: the page, the game's
// JavaScript (the board panel is inside it) and its WebAssembly, the web
// app manifest with its icons, and the service worker that keeps them.
constexpr ListedFile kListed[] = {
    {"index.html", "text/html; charset=utf-8"},
    {"zorva.js", "text/javascript; charset=utf-8"},
    {"zorva.wasm", "application/wasm"},
    {"manifest.webmanifest", "application/manifest+json"},
    {"service_worker.js", "text/javascript; charset=utf-8"},
    {"icon-192.png", "image/png"},
    {"icon-512.png", "image/png"},
};

bool ReadPlain(const std::string& path, std::string* bytes, std::string* error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat s;
    // Checks the open descriptor, not the path, so the file examined is the one read below.
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        close(fd);
        *error = path + " is not a plain file";
        return false;
    }
    // Checked before the buffer is allocated; a file of exactly the limit passes.
    if (static_cast<unsigned long long>(s.st_size) > kMaxPlayFileBytes) {
        close(fd);
        *error = path + " is larger than " + std::to_string(kMaxPlayFileBytes) + " bytes";
        return false;
    }
    bytes->assign(static_cast<size_t>(s.st_size), '\0');
    size_t done = 0;
    while (done < bytes->size()) {
        // A read may return less than asked: with 10 bytes wanted and 6 returned, the next one
        // asks for 4 at offset 6. An empty file skips the loop and succeeds.
        const ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            close(fd);
            *error = "cannot read " + path + ": " +
                     (n < 0 ? std::strerror(errno) : "it became shorter while read");
            return false;
        }
        done += static_cast<size_t>(n);
    }
    close(fd);
    return true;
}

}  // namespace

bool PlayFiles::Load(const std::string& folder, std::string* error) {
    std::vector<PlayFile> files;
    for (const ListedFile& l : kListed) {
        PlayFile f{l.name, l.type, {}, {}};
        if (!ReadPlain(folder + "/" + l.name, &f.bytes, error)) {
            *error += " (--play-dir takes the folder tools/build-web.sh fills: dist/web)";
            return false;
        }
        // The quotes belong to the ETag syntax, and TagMatches compares them too.
        f.etag = "\"" + Sha256Hex(f.bytes).substr(0, 32) + "\"";
        files.push_back(std::move(f));
    }
    // Reached only when every file was read, so a failed Load leaves the earlier set, or none, and
    // loaded() does not change.
    files_ = std::move(files);
    return true;
}

const PlayFile* PlayFiles::Find(const std::string& name) const {
    for (const PlayFile& f : files_)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace board
