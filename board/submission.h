#pragma once
// One submitted recording from its body to its answer: unpacked when it is
// gzip (bounded), hashed, refused when it is on the board already, proven
// in a child process, and its credited rounds stored with the recording in
// one transaction.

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

Answer Submit(const std::string& body, Store& store, Verifier& verifier);

// A submission not taken, and why: {"accepted": false, "reason": ...}.
Answer Refuse(int status, const std::string& reason);
// The database cannot take the run just now (503); nothing was stored.
Answer RefuseUnavailable();
// A body or recording over kMaxRecordingBytes.
Answer RefuseTooLarge();

nlohmann::json EntryJson(const Entry& e);

}  // namespace board
