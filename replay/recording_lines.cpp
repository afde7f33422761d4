/*
 * Checks a recording line by line and appends the commands it stands for. Read settles blank lines
 * and comments itself, sends frame differences to ReadFrameLine and leaves the other lines to
 * ParseScriptLine, whose result it then checks. Differences mean something only against the clock
 * and pointer place reached so far, so one RecordingLines must be given all the lines in order.
 * ParseRecording does this for a whole text and keeps count of the frames left. After a refusal
 * the list may already hold commands, even the refused one.
 */
#include "replay/recording_lines.h"

#include <cstddef>
#include <utility>

#include "replay/command_cursor.h"
#include "replay/recording_format.h"
#include "replay/recording_limits.h"

namespace replay {

namespace {

// Mouse positions travel as 16-bit words; a move is at most that far.
constexpr int64_t kCoordMax = 65535;

// One number of a frame line: digits with an optional minus sign where
// `negative` allows it, nothing else.
bool ReadNumber(const std::string& word, bool negative, int64_t max, int64_t* out) {
    size_t at = 0;
    bool minus = false;
    if (negative && !word.empty() && word[0] == '-') {
        minus = true;
        at = 1;
    }
    // Ten digits are enough for 4294967295, the largest maximum passed in, and keep the sum far
    // from overflowing. An empty word and a lone minus sign are refused here too.
    if (at == word.size() || word.size() - at > 10) return false;
    int64_t value = 0;
    for (; at < word.size(); ++at) {
        if (word[at] < '0' || word[at] > '9') return false;
        value = value * 10 + (word[at] - '0');
    }
    // Only the size of the number is compared, so a signed distance may run from -65535 to 65535.
    if (value > max) return false;
    *out = minus ? -value : value;
    return true;
}

// The words of a line split at spaces and tabs, at most `most` of them;
// false when there are more.
bool SplitWords(const std::string& line, std::string* words, size_t most, size_t* count) {
    *count = 0;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        if (at == line.size()) return true;
        size_t end = at;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
        // Tested before the store, so the caller's array is never overrun. Blanks after the last
        // allowed word do no harm, as the end of the line is tested earlier.
        if (*count == most) return false;
        words[(*count)++] = line.substr(at, end - at);
        at = end;
    }
}

}  // namespace

// The clock and the pointer move on only after every check has passed, and a refused line adds no
// command. For example, "+16 3 -2 *3" at tick 1000 with the pointer at 100,50 makes frames at
// 1016, 1032 and 1048 and leaves the pointer at 109,44.
bool RecordingLines::ReadFrameLine(const std::string& line, int number, int64_t framesLeft,
                                   int64_t commandsLeft, std::vector<Command>* commands,
                                   std::string* reason) {
    if (version_ < 2) {
        *reason = "a frame difference in a version-1 recording";
        return false;
    }
    if (!hasFrame_) {
        *reason = "a frame difference before the first frame";
        return false;
    }
    // "+DELTA", "+DELTA DX DY", either with " *COUNT" after it.
    std::string w[4];
    size_t n = 0;
    if (!SplitWords(line.substr(1), w, 4, &n) || n == 0) {
        *reason = "a frame line is +DELTA [DX DY] [*COUNT]";
        return false;
    }
    int64_t count = 1;
    // SplitWords stores no empty words and n is at least 1, so there is a first character to look
    // at.
    if (w[n - 1][0] == format::kRepeatMark) {
        if (!ReadNumber(w[n - 1].substr(1), false, 0xFFFFFFFFll, &count) || count < 1) {
            *reason = "not a repeat count: " + Excerpt(w[n - 1]);
            return false;
        }
        --n;
    }
    // With the count taken off, one word is the delta and three are the delta and a move. "+*5"
    // leaves none and "+16 3" leaves two, so both are refused.
    if (n != 1 && n != 3) {
        *reason = "a frame line is +DELTA [DX DY] [*COUNT]";
        return false;
    }
    int64_t delta = 0;
    int64_t dx = 0;
    int64_t dy = 0;
    if (!ReadNumber(w[0], false, 0xFFFFFFFFll, &delta)) {
        *reason = "not a frame difference: " + Excerpt(w[0]);
        return false;
    }
    const bool moved = n == 3;
    if (moved &&
        (!ReadNumber(w[1], true, kCoordMax, &dx) || !ReadNumber(w[2], true, kCoordMax, &dy))) {
        *reason = "not a move: " + Excerpt(w[1] + " " + w[2]);
        return false;
    }
    if (moved && !pointerKnown_) {
        *reason = "a move by a distance before any move to a place";
        return false;
    }
    const int64_t perFrame = moved ? 2 : 1;
    // A run is charged as if unfolded: 1,000 frames with moves take 2,000 of the commands left,
    // though one is stored. The count has at most 32 bits, so doubling it fits.
    if (count > framesLeft || count * perFrame > commandsLeft) {
        *reason = "more frames than a recording holds";
        return false;
    }
    // The pointer moves in a straight line, so it stays on the screen's
    // coordinates when its first and last places do.
    const int64_t firstX = pointerX_ + dx;
    const int64_t firstY = pointerY_ + dy;
    // From x = 100, a dx of -3 repeated 40 times ends at -20 and is refused, though its first
    // place, 97, is on the screen.
    const int64_t lastX = pointerX_ + dx * count;
    const int64_t lastY = pointerY_ + dy * count;
    if (moved && (firstX < 0 || firstX > kCoordMax || firstY < 0 || firstY > kCoordMax ||
                  lastX < 0 || lastX > kCoordMax || lastY < 0 || lastY > kCoordMax)) {
        *reason = "the move leaves the screen's coordinates";
        return false;
    }
    const uint32_t firstTick = tick_ + static_cast<uint32_t>(delta);  // wraps as the game's clock
    Command c;
    c.line = number;
    // A single frame is stored unfolded, its move before it, in the order CommandCursor gives a
    // run's commands. Both forms therefore play alike.
    if (count == 1) {
        if (moved) {
            c.type = CommandType::Move;
            c.x = static_cast<int32_t>(firstX);
            c.y = static_cast<int32_t>(firstY);
            commands->push_back(c);
            c.x = 0;
            c.y = 0;
        }
        c.type = CommandType::Frame;
        c.tick = firstTick;
        commands->push_back(std::move(c));
    } else {
        Command run;
        run.type = CommandType::FrameRun;
        run.line = number;
        run.tick = firstTick;
        // The tick and place are those of the run's first frame, with the first step already
        // added, because the cursor counts its steps from zero.
        run.run = FrameRun{count, static_cast<uint32_t>(delta), moved, firstX, firstY, dx, dy};
        commands->push_back(std::move(run));
    }
    if (moved) {
        pointerX_ = lastX;
        pointerY_ = lastY;
    }
    // The 32-bit product wraps to the same tick as adding the delta once for each frame.
    tick_ += static_cast<uint32_t>(delta) * static_cast<uint32_t>(count);
    return true;
}

bool RecordingLines::ReadComment(const std::string& line, std::string* reason) {
    // Plain text: a comment is shown where a recording is (a board keeps
    // and serves it), so it holds no control byte that a terminal or a
    // page would act on, and its bytes are bounded.
    if (!PlainText(line, "the comment", reason)) return false;
    if (line.size() > kMaxCommentBytes) {
        *reason = "a comment longer than " + std::to_string(kMaxCommentBytes) + " bytes";
        return false;
    }
    // The total runs over the whole recording, so many short comments are bounded as well as a
    // long one.
    commentBytes_ += line.size();
    if (commentBytes_ > kMaxCommentTotal) {
        *reason = "more than " + std::to_string(kMaxCommentTotal) + " bytes of comments";
        return false;
    }
    return true;
}

bool RecordingLines::Read(std::string line, int number, int64_t framesLeft, int64_t commandsLeft,
                          std::vector<Command>* commands, std::string* reason) {
    // Text split at '\n' keeps the '\r' of a Windows line end, which would otherwise count as part
    // of the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return true;
    // Comments are settled before the end and the version are looked at, so they may stand after
    // the end line or ahead of the version line.
    if (line[first] == '#') return ReadComment(line, reason);
    if (ended_) {
        *reason = "a line after the recording's end";
        return false;
    }
    if (line[first] == format::kFrameDeltaMark)
        return ReadFrameLine(line.substr(first), number, framesLeft, commandsLeft, commands,
                             reason);
    const size_t before = commands->size();
    if (!ParseScriptLine(std::move(line), number, commands, reason)) return false;
    if (commands->size() == before) return true;
    const Command& c = commands->back();
    // An empty list marks the first command, so the caller must start a recording with nothing in
    // `commands`.
    if (before == 0 && c.type != CommandType::Recording) {
        *reason = "not a recording: it must begin with \"recording N\"";
        return false;
    }
    if (!AllowedInRecording(c.type)) {
        *reason = "this command is not part of a recording";
        return false;
    }
    switch (c.type) {
        case CommandType::Recording:
            // Zero stands for no version line read yet.
            if (version_ != 0) {
                *reason = "a second version line";
                return false;
            }
            version_ = c.version;
            break;
        case CommandType::Frame:
            if (framesLeft < 1) {
                *reason = "more frames than a recording holds";
                return false;
            }
            hasFrame_ = true;
            // A frame with its own tick sets the clock that later differences add to, just as a
            // move to a place sets the pointer below.
            tick_ = c.tick;
            break;
        case CommandType::Move:
            pointerKnown_ = true;
            pointerX_ = c.x;
            pointerY_ = c.y;
            break;
        case CommandType::End:
            ended_ = true;
            break;
        default:
            break;
    }
    return true;
}

// Only frames are limited here; the limit on commands is passed as good as open. errorLine,
// counted from 1, is set only on failure.
bool ParseRecording(const std::string& text, std::vector<Command>* commands, int* errorLine,
                    std::string* reason, int64_t maxFrames) {
    RecordingLines lines;
    int64_t frames = 0;
    size_t at = 0;
    int number = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const size_t before = commands->size();
        if (!lines.Read(text.substr(at, end - at), ++number, maxFrames - frames, INT64_MAX,
                        commands, reason)) {
            *errorLine = number;
            return false;
        }
        // FramesOf counts a folded run in full, so "+16 *1000" uses up 1,000 of maxFrames for the
        // lines after it.
        for (size_t i = before; i < commands->size(); ++i) frames += FramesOf((*commands)[i]);
        // Steps over the '\n'. A last line without one puts `at` past the size, which ends the
        // loop too.
        at = end + 1;
    }
    return true;
}

}  // namespace replay
