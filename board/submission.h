#pragma once
// One submitted recording from its body to its answer: unpacked when it is
// gzip (bounded), hashed, refused when it is on the board already, proven
// in a child process (on the sender's replay time), and its credited
// rounds stored with the recording in one transaction.
//
// One game, one place. A round is identified by what it played, not by the
// bytes that recorded it: its name, its kills and points, and the state of
// the game's random generator when the round began (RoundIdentity). The
// game draws from one generator that is never reseeded, so that state is
// everything drawn before the round (the intro, the menus, the rounds
// before it), and the round's figures follow from it. A comment, another
// start-up table, or presses taken out, added or moved that change nothing
// leave all three as they were: the same round, refused as a duplicate.
// Presses that do change the result give another result of the same name,
// which is kept with its run but takes no place: the board lists each
// name's best round once. The name is part of the identity because it is
// whom a place credits; the same play entered under another name is that
// name's round.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "board/store.h"
#include "board/verifier.h"

namespace board {

// The largest body and the largest unpacked recording the board takes: a
// whole game of ten rounds at 240 frames a second is about 300,000 frame
// lines of at most 17 bytes, with a move beside most of them.
constexpr size_t kMaxRecordingBytes = size_t{12} << 20;

struct Answer {
    int status = 500;
    nlohmann::json body;
};

// `address` is the sender's, whose replay time the proof spends.
Answer Submit(const std::string& body, const std::string& address, Store& store,
              Verifier& verifier);

// A credited round's identity, as hex.
std::string RoundIdentity(const std::string& name, int32_t kills, int32_t points,
                          uint32_t startSeed);

// A submission not taken, and why: {"accepted": false, "reason": ...}.
Answer Refuse(int status, const std::string& reason);
// A body or recording over kMaxRecordingBytes.
Answer RefuseTooLarge();

nlohmann::json EntryJson(const Entry& e);

}  // namespace board
