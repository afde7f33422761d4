// What the board tells its operator, from plain values: the metrics' text
// (every family introduced by HELP and TYPE, labels from fixed lists, a
// cumulative histogram) and the access log's lines (bounded, escaped, one
// line however hostile the request).

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/access_log.h"
#include "board/metrics.h"

namespace {

using board::Metrics;

// The samples of a rendered text, name with labels to value, and checks
// that every sample's family was introduced by HELP then TYPE.
std::map<std::string, double> Samples(const std::string& text) {
    // Series name with its labels, exactly as rendered, to value. The tests look up whole keys, so
    // a change in label order or spacing makes a lookup miss.
    std::map<std::string, double> samples;
    std::map<std::string, std::string> types;
    // The family named by the latest HELP line. A TYPE line has to name the same one, so a HELP
    // with another family's TYPE after it fails.
    std::string helped;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_FALSE(line.empty());
        // rfind with position 0 can match only at the start of the line, so this is a prefix test.
        if (line.rfind("# HELP ", 0) == 0) {
            // The prefix is 7 characters long, and the family name runs from there to the next
            // space.
            helped = line.substr(7, line.find(' ', 7) - 7);
            continue;
        }
        if (line.rfind("# TYPE ", 0) == 0) {
            const std::string name = line.substr(7, line.find(' ', 7) - 7);
            EXPECT_EQ(name, helped) << "TYPE without its HELP: " << line;
            types[name] = line.substr(line.rfind(' ') + 1);
            continue;
        }
        // The value follows the last space. Searching from the end keeps a label value that
        // contains spaces inside the series name.
        const size_t space = line.rfind(' ');
        const std::string series = line.substr(0, space);
        // A series without labels has no brace; find then gives npos and substr takes the whole
        // series as the name.
        const std::string name = series.substr(0, series.find('{'));
        bool typed = types.count(name) > 0;
        // A histogram's samples carry suffixes its TYPE line does not:
        // zorva_board_replay_seconds_bucket belongs to the family zorva_board_replay_seconds. The
        // suffix is cut off only when the name is longer than it, and counts only if that family
        // was declared a histogram.
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            const std::string s = suffix;
            if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0)
                typed = typed || types[name.substr(0, name.size() - s.size())] == "histogram";
        }
        EXPECT_TRUE(typed) << "a sample before its TYPE: " << line;
        EXPECT_EQ(name.rfind("zorva_board_", 0), 0u) << line;
        samples[series] = std::stod(line.substr(space + 1));
    }
    return samples;
}

TEST(BoardMetrics, RendersEveryFamilyWithItsCounts) {
    Metrics m;
    m.CountRequest("/api/board", "GET", 200);
    m.CountRequest("/api/board", "GET", 200);
    m.CountRequest("/api/runs", "POST", 409);
    // The two durations are picked to fall between bounds: 0.2 lies over 0.1 and under 0.25, 31
    // lies over 30 and under 60. The bucket checks below depend on this.
    m.CountProof(board::ProofOutcome::Proved, 0.2);
    m.CountProof(board::ProofOutcome::TooSlow, 31);
    m.CountRefusal("duplicate");
    m.CountDatabaseError();
    // The argument is a change, not a new level: 1 + 1 - 1 leaves one proof waiting, which the
    // queue gauge must show.
    m.ProofWaiting(1);
    m.ProofWaiting(1);
    m.ProofWaiting(-1);
    m.ProofRunning(1);
    const std::string text = m.Render();
    // Not const, because operator[] is used for the lookups. It makes a missing series 0, so an
    // expected 0 proves nothing unless count is checked first.
    std::map<std::string, double> s = Samples(text);
    EXPECT_EQ(s[R"(zorva_board_requests_total{route="/api/board",method="GET",status="200"})"], 2);
    EXPECT_EQ(s[R"(zorva_board_requests_total{route="/api/runs",method="POST",status="409"})"], 1);
    EXPECT_EQ(s[R"(zorva_board_proofs_total{outcome="proved"})"], 1);
    EXPECT_EQ(s[R"(zorva_board_proofs_total{outcome="too_slow"})"], 1);
    // Outcomes and reasons that did not happen yet are listed at 0.
    ASSERT_TRUE(s.count(R"(zorva_board_proofs_total{outcome="crashed"})")) << text;
    EXPECT_EQ(s[R"(zorva_board_proofs_total{outcome="crashed"})"], 0);
    EXPECT_EQ(s[R"(zorva_board_refusals_total{reason="duplicate"})"], 1);
    ASSERT_TRUE(s.count(R"(zorva_board_refusals_total{reason="too_large"})")) << text;
    EXPECT_EQ(s["zorva_board_database_errors_total"], 1);
    EXPECT_EQ(s["zorva_board_proof_queue"], 1);
    EXPECT_EQ(s["zorva_board_proofs_running"], 1);
    // The histogram counts at or under each bound, cumulatively.
    EXPECT_EQ(s[R"(zorva_board_replay_seconds_bucket{le="0.1"})"], 0);
    EXPECT_EQ(s[R"(zorva_board_replay_seconds_bucket{le="0.25"})"], 1);
    EXPECT_EQ(s[R"(zorva_board_replay_seconds_bucket{le="30"})"], 1);
    // Cumulative: the 0.2 s replay is counted again here beside the 31 s one, so the bucket reads
    // 2 and not 1.
    EXPECT_EQ(s[R"(zorva_board_replay_seconds_bucket{le="60"})"], 2);
    EXPECT_EQ(s[R"(zorva_board_replay_seconds_bucket{le="+Inf"})"], 2);
    EXPECT_EQ(s["zorva_board_replay_seconds_count"], 2);
    // Compared with a tolerance, since 0.2 + 31 is a floating-point sum that has also been through
    // text.
    EXPECT_NEAR(s["zorva_board_replay_seconds_sum"], 31.2, 1e-9);
}

TEST(BoardMetrics, RouteLabelsComeFromAFixedList) {
    // Each path and the label it must get. Run numbers and file names fold into placeholders, so
    // requests for many runs share one series, and a path that fits no pattern falls to /api/other
    // or other. The 19-digit run number shows the length limit: 18 digits always fit a signed
    // 64-bit integer, 19 may not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/", "/"},
        {"/api/board", "/api/board"},
        {"/api/runs", "/api/runs"},
        {"/api/runs/17", "/api/runs/{id}"},
        {"/api/runs/17/recording", "/api/runs/{id}/recording"},
        {"/api/runs/17/other", "/api/other"},
        {"/api/runs/1234567890123456789", "/api/other"},  // over 18 digits
        {"/api/runs/x1", "/api/other"},
        {"/play/zorva.wasm", "/play/{file}"},
        {"/healthz", "/healthz"},
        {"/metrics", "/metrics"},
        {"/anything/" + std::string(5000, 'a'), "other"},
        {"/a\"b\nc", "other"},
    };
    for (const auto& [path, route] : cases) EXPECT_EQ(board::RouteOf(path), route) << path;
    EXPECT_STREQ(board::MethodOf("POST"), "POST");
    // An unknown method is replaced whole, so its line break cannot reach the metrics text and
    // split a sample in two.
    EXPECT_STREQ(board::MethodOf("BREW\n"), "other");
}

TEST(BoardMetrics, RefusalReasonsComeFromAFixedList) {
    // The status alone does not settle the label: 429, 400 and 422 each appear with several
    // reasons, and "too slow" gives the same label under 408 and 422. Rewording a refusal in the
    // board can therefore move it to another label. The last row has a quote and a line break,
    // which must not come through.
    const struct {
        int status;
        const char* reason;
        const char* label;
    } cases[] = {
        {429, "too many submissions: at most 10 a minute", "rate"},
        {429, "too much replay time: this network has spent its replay time", "replay_time"},
        {422, "too costly: 40 display losses in 2 s of play", "too_costly"},
        {415, "a recording is sent as ...", "content_type"},
        {413, "too large: more than 12582912 bytes", "too_large"},
        {408, "too slow: the body took more than 20 s", "too_slow"},
        {409, "duplicate: this game is on the board already", "duplicate"},
        {400, "bad gzip: the body does not unpack", "bad_gzip"},
        {400, "the body did not arrive whole", "cut"},
        {422, "bad recording: line 3: no header", "bad_recording"},
        {422, "too slow: the replay took longer than 30 s", "too_slow"},
        {422, "the replay failed: the replay crashed (signal 11)", "replay_failed"},
        {422, "different files: build zorva 1234", "different_files"},
        {422, "not credited: 41 presses in one second", "not_credited"},
        {422, "no round: the replay entered no result in the list", "no_round"},
        {503, "the board cannot start a replay", "unavailable"},
        {500, "the board could not store the run: disk full", "store"},
        {422, "\"injected\"\n", "other"},
    };
    // STREQ compares the characters; EXPECT_EQ on two C strings would compare their addresses.
    for (const auto& c : cases) EXPECT_STREQ(board::RefusalReasonOf(c.status, c.reason), c.label);
}

// A record whose values are fixed except for the request itself, so the expected lines can be
// written out as literals.
board::AccessRecord Record(const std::string& method, const std::string& target) {
    board::AccessRecord r;
    r.when.tv_sec = 1798190032;  // 2026-12-25T09:13:52Z
    // The log keeps milliseconds: this comes out as .123.
    r.when.tv_nsec = 123456789;
    r.client = "127.0.0.1";
    r.method = method;
    r.target = target;
    r.status = 200;
    r.bytes = 812;
    // Printed with four decimals, as 0.0031.
    r.seconds = 0.00314;
    return r;
}

TEST(BoardAccessLog, FormatsOneLineOfPlainValues) {
    EXPECT_EQ(board::FormatAccessLine(Record("GET", "/api/board?limit=5")),
              "2026-12-25T09:13:52.123Z 127.0.0.1 \"GET /api/board?limit=5\" 200 812 0.0031\n");
}

TEST(BoardAccessLog, AHostileRequestStaysOneBoundedLine) {
    // A backslash is escaped too, as \x5c, so a client that sends the four characters \x0a cannot
    // be confused with one that sent a real line break. The method is cut at 16 bytes and the
    // target at 256, each marked with three dots. The NUL case gives its length, as the literal
    // would otherwise end at the NUL.
    const struct {
        std::string method;
        std::string target;
        std::string logged;  // what stands between the quotes
    } cases[] = {
        {"GET", "/a\nfake 127.0.0.1 \"GET /\" 200",
         "GET /a\\x0afake 127.0.0.1 \\x22GET /\\x22 200"},
        {"GET", "/\r\x1b[2J\x7f", "GET /\\x0d\\x1b[2J\\x7f"},
        {"GET", std::string("/\0x", 3), "GET /\\x00x"},
        {"GET", "/\\x0a", "GET /\\x5cx0a"},
        {"GET", "/\xc3\xa4", "GET /\\xc3\\xa4"},
        {std::string(40, 'M'), "/", std::string(16, 'M') + "... /"},
        {"GET", "/" + std::string(1000, 'a'), "GET /" + std::string(255, 'a') + "..."},
        // Cut before it is escaped: 256 bytes of line breaks at most.
        {"GET", std::string(1000, '\n'),
         "GET " +
             [] {
                 std::string s;
                 // Each line break becomes four characters, so 256 of them make 1024, with the
                 // dots after them.
                 for (int i = 0; i < 256; ++i) s += "\\x0a";
                 return s + "...";
             }()},
    };
    for (const auto& c : cases) {
        const std::string line = board::FormatAccessLine(Record(c.method, c.target));
        // The first line break must also be the last character. A line without one fails as well,
        // since npos is not size() - 1.
        EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
        // The first and last quotes enclose the request because a quote inside it is logged as
        // \x22.
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        EXPECT_EQ(line.substr(open + 1, close - open - 1), c.logged);
        // The longest case is the one of line breaks: 36 characters before the request, 1031 in it
        // and 17 after, 1084 in all.
        EXPECT_LT(line.size(), 1200u);
    }
}

}  // namespace
