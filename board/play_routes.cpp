// The browser build under /play/, from the fixed list of its files only.

#include "board/routes.h"

namespace board {
namespace {

constexpr const char* kNoPlayDir =
    "watching in the browser is not available: this board was started without --play-dir";
constexpr const char* kNotAPlayFile = "not a file of the page";

void NotFound(Response& res, const std::string& text) {
    res.status = 404;
    res.SetContent(text + "\n", "text/plain; charset=utf-8");
}

// Whether an If-None-Match list ("a", W/"b" or *) names this tag.
bool TagMatches(const std::string& list, const std::string& tag) {
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        std::string one = list.substr(at, end - at);
        one.erase(0, one.find_first_not_of(" \t"));
        one.erase(one.find_last_not_of(" \t") + 1);
        if (one.rfind("W/", 0) == 0) one.erase(0, 2);
        if (one == "*" || one == tag) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

void Routes::RedirectToPlay(const Request& req, Response& res) {
    if (!play_.loaded()) return NotFound(res, kNoPlayDir);
    // The page's own requests are relative to /play/.
    res.Redirect("/play/" + (req.query.empty() ? "" : "?" + req.query), 301);
}

// A file's name is not content-hashed, so a browser asks again each time
// (no-cache) and gets 304 while the tag still matches. The page is
// isolated, so that it may share memory with its audio worklet.
void Routes::SendPlayFile(const Request& req, Response& res) {
    if (!play_.loaded()) return NotFound(res, kNoPlayDir);
    const std::string name = req.parts.at(0);
    const PlayFile* file = play_.Find(name.empty() ? "index.html" : name);
    if (!file) return NotFound(res, kNotAPlayFile);
    res.SetHeader("Cache-Control", "no-cache");
    res.SetHeader("ETag", file->etag);
    res.SetHeader("X-Content-Type-Options", "nosniff");
    res.SetHeader("Cross-Origin-Opener-Policy", "same-origin");
    res.SetHeader("Cross-Origin-Embedder-Policy", "require-corp");
    if (TagMatches(req.Header("If-None-Match"), file->etag)) {
        res.status = 304;
        return;
    }
    res.SetContent(file->bytes, file->type);
}

void Routes::RefusePlayPath(const Request&, Response& res) {
    NotFound(res, play_.loaded() ? kNotAPlayFile : kNoPlayDir);
}

}  // namespace board
