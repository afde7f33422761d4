#pragma once
// The board's figures for an operator, served at GET /metrics in the
// Prometheus text format: requests by route and status, proofs by outcome
// and their replay time, refusals by reason, the proofs waiting for a
// worker and the database's errors. Every label takes its value from a
// fixed list (RouteOf, RefusalReasonOf, the proof outcomes), never from a
// request's text, so no request can add a series.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace board {

// The route a request went to, from a fixed list ("/api/runs/{id}",
// "other", ...): a path's own numbers and names never become a label.
const char* RouteOf(const std::string& path);
// The method as a label: GET, HEAD, POST, OPTIONS or other.
const char* MethodOf(const std::string& method);
// The reason of a refused submission as a label ("duplicate", "too_large",
// ...), from its status and the start of its reason; "other" otherwise.
const char* RefusalReasonOf(int status, const std::string& reason);

// The outcomes of a proof, as labels.
enum class ProofOutcome { Proved, Different, Refused, TooSlow, TooCostly, Crashed, Failed };

class Metrics {
public:
    Metrics();
    void CountRequest(const char* route, const char* method, int status);
    void CountProof(ProofOutcome outcome, double replaySeconds);
    void CountRefusal(const char* reason);
    void CountDatabaseError();
    // A submission starts or stops waiting for a free worker; a proof
    // starts or ends in a worker.
    void ProofWaiting(int change);
    void ProofRunning(int change);
    // Everything in the text exposition format, HELP and TYPE first.
    std::string Render() const;

    // The upper bounds of the replay time's histogram, in seconds.
    static const std::vector<double>& ReplayBuckets();

private:
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, uint64_t> requests_;
    std::map<std::string, uint64_t> proofs_;
    std::map<std::string, uint64_t> refusals_;
    std::vector<uint64_t> replayBuckets_;  // counts at or under each bound
    uint64_t replayCount_ = 0;
    double replaySum_ = 0;
    int64_t waiting_ = 0;
    int64_t running_ = 0;
    uint64_t databaseErrors_ = 0;
};

// The board process's one registry, which the server, the store and the
// verifier count into.
Metrics& BoardMetrics();

}  // namespace board
