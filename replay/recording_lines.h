#pragma once
// A recording's lines in order, either version: the lines version 2
// writes relative to the ones before them (the frame differences, moves
// riding on frames, repeat counts) become the same commands a version-1
// recording spells out, a frame at its clock reading and a move to its
// place, so that everything after the reader sees one kind of recording.

#include <cstdint>
#include <string>
#include <vector>

#include "replay/script.h"

namespace replay {

class RecordingLines {
public:
    // Reads one line (its line end left off or not). Adds its commands, none
    // for a blank line or a comment. The frames it adds stay within
    // `framesLeft` and its commands within `commandsLeft`; false with a
    // short reason when the line is not a recording's or passes either.
    bool Read(std::string line, int number, int64_t framesLeft, int64_t commandsLeft,
              std::vector<Command>* commands, std::string* reason);

    // The version from the recording's first line, 0 before it.
    int Version() const { return version_; }

private:
    bool ReadFrameLine(const std::string& line, int number, int64_t framesLeft,
                       int64_t commandsLeft, std::vector<Command>* commands, std::string* reason);
    bool ReadComment(const std::string& line, std::string* reason);

    int version_ = 0;
    bool ended_ = false;
    bool hasFrame_ = false;
    uint32_t tick_ = 0;
    bool pointerKnown_ = false;
    int64_t pointerX_ = 0;
    int64_t pointerY_ = 0;
    size_t commentBytes_ = 0;
};

// A whole recording held in memory (tests, fuzz targets), read with no
// limit but the frames': false at the first line it cannot read, with that
// line's number and a reason. A last line without its line end is read.
bool ParseRecording(const std::string& text, std::vector<Command>* commands, int* errorLine,
                    std::string* reason, int64_t maxFrames);

}  // namespace replay
