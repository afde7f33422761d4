/*
 * Counts what the board does in memory and writes the figures out as Prometheus text. RouteOf,
 * MethodOf and RefusalReasonOf reduce a path, a method or a refusal to a fixed label, which the
 * Count methods use as a map key. One mutex guards every figure, so a page from Render shows them
 * all at the same moment. Proof outcomes and refusal reasons start at zero in the constructor,
 * while a request series appears with its first count.
 */
#include "board/metrics.h"

#include <cstdio>
#include <cstring>

namespace board {
namespace {

// Indexed by the value of ProofOutcome, so the order must follow the enum: TooSlow is 3 and gives
// "too_slow". A new outcome needs its label at the same place.
const char* const kProofOutcomes[] = {"proved",     "different", "refused", "too_slow",
                                      "too_costly", "crashed",   "failed"};

// Every reason RefusalReasonOf gives, listed at 0 from the start.
const char* const kRefusalReasons[] = {
    "rate",          "content_type",  "too_large",       "too_slow",     "cut",      "bad_gzip",
    "bad_recording", "replay_failed", "different_files", "not_credited", "no_round", "duplicate",
    "unavailable",   "store",         "too_costly",      "replay_time",  "other"};

bool StartsWith(const std::string& text, const char* prefix) {
    // compare cuts the range to the text's length, so a text shorter than the prefix is simply
    // unequal.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The digits of a run's number in the API's paths (\d{1,18}).
bool IsRunNumber(const std::string& text) {
    if (text.empty() || text.size() > 18) return false;
    // A plain range check, independent of the locale. It also refuses a sign or a space, which a
    // number parser might let through.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number as Prometheus reads it: whole counts without a fraction.
std::string Number(double value) {
    char text[40];
    // Nine significant digits print 0.1 as "0.1" and not as its longer binary value, so the bucket
    // labels read as they are written in ReplayBuckets.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Opens a metric family. Render calls it before the family's samples, since the format wants HELP
// and TYPE ahead of them.
void Family(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

// A label's value with \, " and the line break escaped, as the format asks.
std::string Escaped(const std::string& value) {
    std::string out;
    for (char c : value) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Tries exact paths first, then a run's paths, then the wider prefixes, so the order decides the
// label. The result is a string literal, which stays valid after the path is gone.
const char* RouteOf(const std::string& path) {
    static const char* const kFixed[] = {"/",        "/api/board", "/api/runs", "/healthz",
                                         "/metrics", "/play",      "/play/"};
    for (const char* fixed : kFixed)
        if (path == fixed) return fixed;
    if (StartsWith(path, "/api/runs/")) {
        // Ten is the length of "/api/runs/".
        const std::string rest = path.substr(10);
        const size_t slash = rest.find('/');
        // "12/recording" splits at 2 into "12" and "/recording"; without a slash the whole rest is
        // tested. "12/other" and "abc" match neither form and end as "/api/other" below.
        if (IsRunNumber(rest.substr(0, slash))) {
            if (slash == std::string::npos) return "/api/runs/{id}";
            if (rest.substr(slash) == "/recording") return "/api/runs/{id}/recording";
        }
    }
    if (StartsWith(path, "/play/")) return "/play/{file}";
    if (StartsWith(path, "/api/")) return "/api/other";
    return "other";
}

const char* MethodOf(const std::string& method) {
    static const char* const kKnown[] = {"GET", "HEAD", "POST", "OPTIONS"};
    for (const char* known : kKnown)
        if (method == known) return known;
    return "other";
}

// The status decides first, and the text matters only for 429, 400 and statuses without a case.
// Each label returned here should also stand in kRefusalReasons, or its series would be missing
// until the first such refusal.
const char* RefusalReasonOf(int status, const std::string& reason) {
    switch (status) {
        case 429:
            return StartsWith(reason, "too much replay time") ? "replay_time" : "rate";
        case 415:
            return "content_type";
        case 413:
            return "too_large";
        case 408:
            return "too_slow";
        case 409:
            return "duplicate";
        case 503:
            return "unavailable";
        case 500:
            return "store";
        case 400:
            // Every 400 whose reason does not begin with "bad gzip" counts as "cut", whatever its
            // text says.
            return StartsWith(reason, "bad gzip") ? "bad_gzip" : "cut";
        default:
            break;
    }
    // Reached by statuses without a case above. "too_slow" can come from here or from 408, so that
    // label adds up both.
    static const struct {
        const char* prefix;
        const char* label;
    } kPrefixes[] = {{"bad recording", "bad_recording"},
                     {"too slow", "too_slow"},
                     {"the replay failed", "replay_failed"},
                     {"different files", "different_files"},
                     {"too costly", "too_costly"},
                     {"not credited", "not_credited"},
                     {"no round", "no_round"}};
    for (const auto& p : kPrefixes)
        if (StartsWith(reason, p.prefix)) return p.label;
    return "other";
}

// The one source of the bounds: the constructor sizes the counters from it, and CountProof and
// Render walk it by the same index.
const std::vector<double>& Metrics::ReplayBuckets() {
    static const std::vector<double> kBuckets = {0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30, 60};
    return kBuckets;
}

Metrics::Metrics() : replayBuckets_(ReplayBuckets().size(), 0) {
    for (const char* outcome : kProofOutcomes) proofs_[outcome] = 0;
    for (const char* reason : kRefusalReasons) refusals_[reason] = 0;
}

void Metrics::CountRequest(const char* route, const char* method, int status) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The key holds copies of the texts, so the caller's pointers need to live only for this call.
    // A key seen for the first time starts at 0.
    ++requests_[std::make_tuple(std::string(route), std::string(method), status)];
}

void Metrics::CountProof(ProofOutcome outcome, double replaySeconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++proofs_[kProofOutcomes[static_cast<int>(outcome)]];
    const std::vector<double>& bounds = ReplayBuckets();
    // Buckets are cumulative, as the format requires: a replay of 3 seconds adds one to the bounds
    // 5, 10, 30 and 60. One of 70 seconds adds to none and shows only in the total.
    for (size_t i = 0; i < bounds.size(); ++i)
        if (replaySeconds <= bounds[i]) ++replayBuckets_[i];
    ++replayCount_;
    replaySum_ += replaySeconds;
}

void Metrics::CountRefusal(const char* reason) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++refusals_[reason];
}

void Metrics::CountDatabaseError() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++databaseErrors_;
}

// Takes a signed step, so each +1 needs its matching -1 on every way out, or the gauge stays off
// for good. ProofRunning works the same way.
void Metrics::ProofWaiting(int change) {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting_ += change;
}

void Metrics::ProofRunning(int change) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ += change;
}

std::string Metrics::Render() const {
    // Held until the whole text is built, so counting waits meanwhile and the buckets agree with
    // the total.
    std::lock_guard<std::mutex> lock(mutex_);
    std::string out;
    Family(out, "zorva_board_requests_total", "counter",
           "Requests answered, by route, method and status.");
    for (const auto& [key, count] : requests_)
        out += "zorva_board_requests_total{route=\"" + Escaped(std::get<0>(key)) + "\",method=\"" +
               Escaped(std::get<1>(key)) + "\",status=\"" + std::to_string(std::get<2>(key)) +
               "\"} " + std::to_string(count) + "\n";
    Family(out, "zorva_board_proofs_total", "counter",
           "Recordings replayed to prove them, by the replay's outcome.");
    for (const auto& [outcome, count] : proofs_)
        out += "zorva_board_proofs_total{outcome=\"" + Escaped(outcome) + "\"} " +
               std::to_string(count) + "\n";
    Family(out, "zorva_board_refusals_total", "counter", "Submissions refused, by reason.");
    for (const auto& [reason, count] : refusals_)
        out += "zorva_board_refusals_total{reason=\"" + Escaped(reason) + "\"} " +
               std::to_string(count) + "\n";
    Family(out, "zorva_board_replay_seconds", "histogram",
           "Wall time of each proof's replay, in seconds.");
    const std::vector<double>& bounds = ReplayBuckets();
    for (size_t i = 0; i < bounds.size(); ++i)
        out += "zorva_board_replay_seconds_bucket{le=\"" + Number(bounds[i]) + "\"} " +
               std::to_string(replayBuckets_[i]) + "\n";
    // The +Inf bucket must equal the count, so both are written from replayCount_.
    out += "zorva_board_replay_seconds_bucket{le=\"+Inf\"} " + std::to_string(replayCount_) + "\n";
    out += "zorva_board_replay_seconds_sum " + Number(replaySum_) + "\n";
    out += "zorva_board_replay_seconds_count " + std::to_string(replayCount_) + "\n";
    Family(out, "zorva_board_proof_queue", "gauge",
           "Submissions waiting for a free worker to prove them.");
    out += "zorva_board_proof_queue " + std::to_string(waiting_) + "\n";
    Family(out, "zorva_board_proofs_running", "gauge", "Proofs replaying in a worker now.");
    out += "zorva_board_proofs_running " + std::to_string(running_) + "\n";
    Family(out, "zorva_board_database_errors_total", "counter",
           "Statements the database failed (not a duplicate refused by a unique key).");
    out += "zorva_board_database_errors_total " + std::to_string(databaseErrors_) + "\n";
    return out;
}

Metrics& BoardMetrics() {
    // Built on the first call, which the language makes safe between threads; later calls return
    // the same object.
    static Metrics metrics;
    return metrics;
}

}  // namespace board
