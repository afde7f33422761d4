// The board serves the browser build under /play/ from the fixed list of
// its files in the --play-dir folder, and nothing else there or beside
// it; without the folder /play/ says watching is not available; the API
// answers pages of other origins (CORS).

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "tests/board/board_process.h"
#include "tests/support/temp_dir.h"

namespace {

// Page files that tell themselves apart; the wasm holds NUL bytes.
const std::string kIndex = "<!doctype html><title>page</title>\n";
const std::string kScript = "console.log('zorva');\n";
// The length is given because the first byte is a NUL: built from the bare literal, the string
// would be empty.
const std::string kWasm = std::string("\0asm\1\0\0\0", 8) + "wasm body";
const std::string kManifest = "{\"name\": \"ZORVA\"}\n";
const std::string kWorker = "self.addEventListener('fetch', () => {});\n";
// The two icons differ only in their last characters, enough to notice one served in place of the
// other.
const std::string kIcon192 = std::string("\x89PNG\r\n\x1a\n", 8) + "192";
const std::string kIcon512 = std::string("\x89PNG\r\n\x1a\n", 8) + "512";
const std::string kSecret = "the secret beside the page\n";

class PlayTest : public ::testing::Test {
protected:
    // A failed assertion here ends the setup and GoogleTest then skips the test body, so no board
    // is started on a half-written folder.
    void SetUp() override {
        ASSERT_EQ(mkdir(dir_.File("web").c_str(), 0700), 0);
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/index.html"), kIndex));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/zorva.js"), kScript));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/zorva.wasm"), kWasm));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/manifest.webmanifest"), kManifest));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/service_worker.js"), kWorker));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/icon-192.png"), kIcon192));
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/icon-512.png"), kIcon512));
        // The same secret lies inside the served folder, where only the list of names can keep it
        // back, and beside the folder, where the paths with dots try to reach it.
        ASSERT_TRUE(WriteFileBytes(dir_.File("web/secret.txt"), kSecret));
        ASSERT_TRUE(WriteFileBytes(dir_.File("outside.txt"), kSecret));
    }
    // The board's command line. The database lies in the test's own folder, so each test begins
    // with an empty board; without the play option the web folder still exists but the board is
    // not told of it.
    std::vector<std::string> Options(bool withPlay) const {
        std::vector<std::string> o = {"--database", "sqlite:" + dir_.File("board.sqlite")};
        if (withPlay) o.insert(o.end(), {"--play-dir", dir_.File("web")});
        return o;
    }
    // GoogleTest makes a new fixture for each test, hence a new folder. The boards are locals of
    // the test bodies, so they are gone before the folder object is.
    TempDir dir_;
};

// One request on a client of its own. The result is false when no answer came, so the tests assert
// it before they read a status or body.
httplib::Result Get(int portNumber, const std::string& path, const httplib::Headers& h = {}) {
    httplib::Client client("127.0.0.1", portNumber);
    // The path goes out exactly as written, dots and percent signs included.
    client.set_url_encode(false);
    return client.Get(path.c_str(), h);
}

TEST_F(PlayTest, ServesTheListedFilesWithTheirTypes) {
    BoardProcess board(Options(true), dir_.path());
    // Port 0 means the board did not start; its error output then says why.
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    struct Case {
        const char* path;
        const std::string* body;
        const char* type;
    };
    // The bare folder, the index by name and the folder with a query all give the same page: the
    // query is for the page's script and plays no part in choosing the file.
    const Case cases[] = {
        {"/play/", &kIndex, "text/html; charset=utf-8"},
        {"/play/index.html", &kIndex, "text/html; charset=utf-8"},
        {"/play/?watch=/api/runs/1/recording&test", &kIndex, "text/html; charset=utf-8"},
        {"/play/zorva.js", &kScript, "text/javascript; charset=utf-8"},
        {"/play/zorva.wasm", &kWasm, "application/wasm"},
        {"/play/manifest.webmanifest", &kManifest, "application/manifest+json"},
        {"/play/service_worker.js", &kWorker, "text/javascript; charset=utf-8"},
        {"/play/icon-192.png", &kIcon192, "image/png"},
        {"/play/icon-512.png", &kIcon512, "image/png"},
    };
    for (const Case& c : cases) {
        const auto res = Get(board.portNumber(), c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        // Compares whole strings by length, so the wasm's NUL bytes do not cut the check short.
        EXPECT_EQ(res->body, *c.body) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
        // With no-cache a browser may keep the file but has to ask before using it again, which
        // the ETag makes cheap.
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-cache") << c.path;
        // This header and the next together make the page cross-origin isolated, which browsers
        // require before they offer SharedArrayBuffer.
        EXPECT_EQ(res->get_header_value("Cross-Origin-Embedder-Policy"), "require-corp");
        EXPECT_EQ(res->get_header_value("Cross-Origin-Opener-Policy"), "same-origin");
    }
}

TEST_F(PlayTest, RefusesEveryOtherName) {
    BoardProcess board(Options(true), dir_.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    // Ways round the list: a real file that is not on it, parent folders written plainly and
    // percent-encoded, absolute paths, another letter case, an encoded NUL before a second ending,
    // a trailing slash, and names close to listed ones. The match has to be exact, so even
    // /play/./zorva.js is refused.
    const char* refused[] = {
        "/play/secret.txt",
        "/play/../outside.txt",
        "/play/%2e%2e/outside.txt",
        "/play/..%2Foutside.txt",
        "/play/%2E%2E%2Foutside.txt",
        "/play/..",
        "/play/zorva.js/",
        "/play/ZORVA.JS",
        "/play/zorva.js%00.txt",
        "/play/./zorva.js",
        "/play//etc/passwd",
        "/play/zorva.wasm.map",
        "/play/icon-64.png",
        "/play/manifest.json",
        "/play/web/index.html",
        "/play/%2Fetc%2Fpasswd",
    };
    for (const char* path : refused) {
        const auto res = Get(board.portNumber(), path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body.find(kSecret), std::string::npos) << path;
        // Entries like this stand in /etc/passwd, which two of the paths ask for.
        EXPECT_EQ(res->body.find("root:"), std::string::npos) << path;
    }
    // Not from the folder: a page without a file behind it.
    const auto res = Get(board.portNumber(), "/play/secret.txt");
    ASSERT_TRUE(res);
    // The file does exist in the folder, so this answer shows that the list decides and not what
    // is on the disk.
    EXPECT_EQ(res->body, "not a file of the page\n");
}

TEST_F(PlayTest, AsksAgainCheaplyAndLeadsToTheFolder) {
    BoardProcess board(Options(true), dir_.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    const auto first = Get(board.portNumber(), "/play/zorva.wasm");
    ASSERT_TRUE(first);
    const std::string tag = first->get_header_value("ETag");
    ASSERT_FALSE(tag.empty());
    // The forms If-None-Match can take: the tag itself, a list in which it stands second and
    // marked weak, and the star that matches any version.
    for (const std::string& asked : {tag, "\"other\", W/" + tag, std::string("*")}) {
        const auto again = Get(board.portNumber(), "/play/zorva.wasm", {{"If-None-Match", asked}});
        ASSERT_TRUE(again) << asked;
        EXPECT_EQ(again->status, 304) << asked;
        EXPECT_TRUE(again->body.empty()) << asked;
    }
    // The wasm's tag sent for the script: were tags not distinct per file, a browser would be told
    // to keep the wrong content.
    const auto other = Get(board.portNumber(), "/play/zorva.js", {{"If-None-Match", tag}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 200) << "another file's tag does not match";
    EXPECT_EQ(other->body, kScript);

    // The page's own requests are relative to /play/, so /play leads there
    // with its query.
    const auto bare = Get(board.portNumber(), "/play?watch=/api/runs/3/recording");
    ASSERT_TRUE(bare);
    // From /play a relative zorva.js would resolve to /zorva.js, outside the folder. The client
    // does not follow redirects by default, so the 301 itself is seen here.
    EXPECT_EQ(bare->status, 301);
    EXPECT_EQ(bare->get_header_value("Location"), "/play/?watch=/api/runs/3/recording");

    const auto boardPage = Get(board.portNumber(), "/");
    ASSERT_TRUE(boardPage);
    EXPECT_NE(boardPage->body.find("<a href=\"/play/\">"), std::string::npos) << boardPage->body;
}

TEST_F(PlayTest, WithoutTheFolderWatchingIsNotAvailable) {
    BoardProcess board(Options(false), dir_.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    // The path without its slash is answered here as well, rather than redirected to a page that
    // is not there.
    for (const char* path : {"/play/", "/play/index.html", "/play/zorva.wasm", "/play"}) {
        const auto res = Get(board.portNumber(), path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->body,
                  "watching in the browser is not available: this board was started without "
                  "--play-dir\n")
            << path;
    }
    const auto page = Get(board.portNumber(), "/");
    ASSERT_TRUE(page);
    EXPECT_NE(page->body.find("Watching in the browser is not available"), std::string::npos);
}

TEST_F(PlayTest, AFolderWithoutThePageIsRefusedAtStart) {
    // Removed before the board starts, since the folder is checked at start: one listed file
    // missing is enough to refuse it, and the message names that file.
    ASSERT_EQ(std::remove(dir_.File("web/zorva.wasm").c_str()), 0);
    BoardProcess missing(Options(true), dir_.path());
    EXPECT_EQ(missing.portNumber(), 0);
    EXPECT_NE(missing.errors().find("zorva.wasm"), std::string::npos) << missing.errors();
    EXPECT_NE(missing.errors().find("dist/web"), std::string::npos) << missing.errors();

    // A folder in the place of a file is no page file either.
    ASSERT_EQ(mkdir(dir_.File("web/zorva.wasm").c_str(), 0700), 0);
    // The name now exists but is a directory, so a check for existence alone would let it pass.
    BoardProcess folder(Options(true), dir_.path());
    EXPECT_EQ(folder.portNumber(), 0);
    EXPECT_NE(folder.errors().find("not a plain file"), std::string::npos) << folder.errors();
}

TEST_F(PlayTest, TheApiAnswersOtherOrigins) {
    BoardProcess board(Options(false), dir_.path());
    ASSERT_NE(board.portNumber(), 0) << board.errors();
    httplib::Client client("127.0.0.1", board.portNumber());
    const httplib::Headers origin = {{"Origin", "https://elsewhere.example"}};

    // The preflight of a recording sent as application/octet-stream.
    httplib::Headers preflight = origin;
    // A browser sends these two headers to ask whether the real request may follow. It asks
    // because application/octet-stream is not among the content types a page may post to another
    // origin unasked.
    preflight.emplace("Access-Control-Request-Method", "POST");
    preflight.emplace("Access-Control-Request-Headers", "content-type");
    const auto pre = client.Options("/api/runs", preflight);
    ASSERT_TRUE(pre);
    EXPECT_EQ(pre->status, 204);
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Methods"), "GET, POST");
    EXPECT_EQ(pre->get_header_value("Access-Control-Allow-Headers"), "Content-Type");

    // Answers and refusals alike, so the page can read the reason.
    const auto list = client.Get("/api/board?limit=10", origin);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->get_header_value("Access-Control-Allow-Origin"), "*");
    // The database is new, so run 99 does not exist. The 404 needs the header too, or the browser
    // would hide the answer from the page's script.
    const auto none = client.Get("/api/runs/99/recording", origin);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 404);
    EXPECT_EQ(none->get_header_value("Access-Control-Allow-Origin"), "*");
    // Refused for its content type, so the one-byte body does not matter.
    const auto refused = client.Post("/api/runs", origin, "x", "image/png");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 415);
    EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(refused->body.find("reason"), std::string::npos);

    // The HTML board and the page are not part of the API.
    const auto page = client.Get("/", origin);
    ASSERT_TRUE(page);
    // Without the header, scripts of other origins cannot read the HTML board; only the API is
    // opened to them.
    EXPECT_FALSE(page->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
