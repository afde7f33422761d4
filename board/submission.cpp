/*
 * Takes one submitted recording through to its HTTP answer. Submit runs the cheap checks first
 * (unpacking, size, hash, a lookup in the store), then has the verifier replay the recording,
 * reads the proof it prints as JSON, and hands the credited rounds to the store. Each step that
 * fails returns a refusal at once, so nothing is stored before the last step. RoundIdentity and
 * the hash built from its results let the store recognise a game it already holds under different
 * bytes.
 */
#include "board/submission.h"

#include "board/gunzip.h"
#include "board/links.h"
#include "board/sha256.h"

namespace board {

using nlohmann::json;

Answer Refuse(int status, const std::string& reason) {
    return Answer{status, json{{"accepted", false}, {"reason", reason}}};
}

Answer RefuseTooLarge() {
    return Refuse(413, "too large: more than " + std::to_string(kMaxRecordingBytes) + " bytes");
}

std::string RoundIdentity(const std::string& name, int32_t kills, int32_t points,
                          uint32_t startSeed) {
    // The name may hold a newline without ambiguity, because the last three lines are always the
    // numbers. For "ann" with 12 kills, 3400 points and seed 7 the hashed text is "zorva round",
    // "ann", "12", "3400", "7", each ending in a newline. Stored identities are compared with new
    // ones, so changing this text would let old rounds in again.
    return Sha256Hex("zorva round\n" + name + "\n" + std::to_string(kills) + "\n" +
                     std::to_string(points) + "\n" + std::to_string(startSeed) + "\n");
}

json EntryJson(const Entry& e) {
    // A round that is not its name's best has no place on the board.
    const json place = e.place > 0 ? json(e.place) : json(nullptr);
    return json{{"place", place},   {"id", e.id},
                {"run", e.run},     {"name", e.name},
                {"kills", e.kills}, {"points", e.points},
                {"build", e.build}, {"date", e.date},
                {"hash", e.hash},   {"recording", RecordingLink(e.run)}};
}

Answer Submit(const std::string& body, const std::string& address, Store& store,
              Verifier& verifier) {
    std::string unpacked;
    // Points at whichever bytes are the recording, the body or its unpacked form, so a plain body
    // is not copied.
    const std::string* recording = &body;
    if (LooksGzipped(body)) {
        switch (Gunzip(body, kMaxRecordingBytes, &unpacked)) {
            case GunzipResult::Bad:
                return Refuse(400, "bad gzip: the body does not unpack");
            case GunzipResult::TooLarge:
                return Refuse(413, "too large: the recording unpacks to more than " +
                                       std::to_string(kMaxRecordingBytes) + " bytes");
            case GunzipResult::Ok:
                recording = &unpacked;
                break;
        }
    }
    if (recording->size() > kMaxRecordingBytes) return RefuseTooLarge();
    // Hashed after unpacking, so a recording sent plain and then gzipped gives the same hash.
    const std::string hash = Sha256Hex(*recording);
    // Spares a known recording the replay. AddRun still has the last word, since another process
    // may store it after this check.
    if (store.HasRecording(hash))
        return Refuse(409, "duplicate: this recording is on the board already");

    // Held until the run is stored or refused: the same recording arriving
    // meanwhile waits, gets this verdict, and then finds the run stored.
    Verifier::Hold hold;
    const Verdict v = verifier.Verify(*recording, hash, address, &hold);
    switch (v.kind) {
        case Verdict::Kind::Refused:
            return Refuse(422, "bad recording: " + v.reason);
        case Verdict::Kind::TooSlow:
            return Refuse(422, "too slow: " + v.reason);
        case Verdict::Kind::TooCostly:
            return Refuse(422, "too costly: " + v.reason);
        case Verdict::Kind::OverBudget:
            return Refuse(429, "too much replay time: " + v.reason);
        case Verdict::Kind::Crashed:
            return Refuse(422, "the replay failed: " + v.reason);
        case Verdict::Kind::Failed:
            return Refuse(503, v.reason);
        // Different goes on too, because its detail is in the output parsed below.
        case Verdict::Kind::Proved:
        case Verdict::Kind::Different:
            break;
    }
    // With false as the third argument a parse error gives a discarded value instead of an
    // exception, and is_object then turns it away. contains must come before the index, which
    // would insert a null for a missing key.
    json proof = json::parse(v.output, nullptr, false);
    if (!proof.is_object() || !proof.contains("proof") || !proof["proof"].is_object())
        return Refuse(500, "the replay's answer was not understood");
    const json& p = proof["proof"];
    const std::string build = p.value("build", std::string());
    if (v.kind == Verdict::Kind::Different) {
        // The detail says when the recording's build is not this board's:
        // a build whose game rules differ replays to other files.
        return Refuse(422, "different files: " + p.value("detail", std::string()));
    }
    std::vector<ProvenRound> credited;
    json notCredited = json::array();
    std::string identities;
    // Without "rounds" the loop runs over an empty array, and the submission ends as "no round"
    // below.
    for (const json& r : p.value("rounds", json::array())) {
        ProvenRound round{r.value("name", std::string()), r.value("kills", 0), r.value("points", 0),
                          ""};
        round.game =
            RoundIdentity(round.name, round.kills, round.points, r.value("start_seed", 0u));
        if (r.value("credited", false)) {
            // Only credited rounds count, in replay order, so two recordings that differ just in
            // uncredited rounds are the same game.
            identities += round.game + "\n";
            credited.push_back(round);
        } else {
            notCredited.push_back(json{{"name", round.name},
                                       {"kills", round.kills},
                                       {"points", round.points},
                                       {"bound", r.value("bound", std::string())}});
        }
    }
    if (credited.empty()) {
        // The reason quotes only the first uncredited round's bound; the full list goes in
        // not_credited.
        Answer a = Refuse(422, notCredited.empty()
                                   ? "no round: the replay entered no result in the list"
                                   : "not credited: " + notCredited[0]["bound"].get<std::string>());
        a.body["not_credited"] = notCredited;
        return a;
    }
    StoredRun added;
    std::string error;
    const std::string game = Sha256Hex(identities);
    switch (store.AddRun(hash, game, build, *recording, proof.dump(), credited, &added, &error)) {
        case AddOutcome::Duplicate:
            return Refuse(409, "duplicate: this game is on the board already");
        case AddOutcome::Failed:
            return Refuse(500, "the board could not store the run: " + error);
        case AddOutcome::Added:
            break;
    }
    json rounds = json::array();
    for (const Entry& e : added.entries) rounds.push_back(EntryJson(e));
    return Answer{201, json{{"accepted", true},
                            {"id", added.id},
                            {"hash", hash},
                            {"build", build},
                            {"date", added.date},
                            {"rounds", rounds},
                            {"not_credited", notCredited}}};
}

}  // namespace board
