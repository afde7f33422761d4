/*
 * Turns the text of a script or a recording into a list of commands, one for each line that holds
 * one. ParseScript splits the text, ParseScriptLine drops blank and comment lines, and ParseLine
 * picks the command by its verb and fills its fields. The first bad line ends the parse with a
 * reason, in which quoted input goes through Excerpt. Lines are judged one at a time: whether a
 * command may stand in a recording is a separate question, answered from its type by
 * AllowedInRecording.
 */
#include "replay/script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <type_traits>
#include <utility>

#include "platform/win32/win32.h"
#include "replay/recording_format.h"

namespace replay {

namespace {

bool ParseInt(const std::string& word, int64_t min, int64_t max, int64_t* out) {
    // strtoll would stop at once on an empty word with its end on the terminator, and the word
    // would pass as 0.
    if (word.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // A word must be a number to its end: "12x" stops at the x and is refused.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    *out = value;
    return true;
}

struct NamedKey {
    const char* name;
    WPARAM code;
};

constexpr NamedKey kKeys[] = {
    {"ESCAPE", VK_ESCAPE}, {"F1", VK_F1},   {"F2", VK_F2},         {"F8", VK_F8},
    {"F11", VK_F11},       {"F12", VK_F12}, {"RETURN", VK_RETURN}, {"BACK", VK_BACK},
};

// A key is one of the names in kKeys, matched with their capitals, or its code as a number:
// "RETURN" and "13" give the same key.
bool ParseKey(const std::string& word, uint8_t* code) {
    for (const NamedKey& k : kKeys) {
        if (word == k.name) {
            *code = static_cast<uint8_t>(k.code);
            return true;
        }
    }
    int64_t value = 0;
    if (!ParseInt(word, 0, 255, &value)) return false;
    *code = static_cast<uint8_t>(value);
    return true;
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A recorded file is one of the game's small files; anything longer is not.
constexpr size_t kMaxFileBytes = 4096;

bool ParseHex(const std::string& hex, std::vector<uint8_t>* out, std::string* reason) {
    // The size is checked before anything is decoded, so at most 8192 digits are read and the
    // pairs below never run past the end.
    if (hex.size() % 2 != 0 || hex.size() / 2 > kMaxFileBytes) {
        *reason = "file contents must be an even number of hex digits, at most " +
                  std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    out->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char ch = hex[k];
            const int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                       : -1;
            if (digit < 0) {
                *reason = "not a hex digit in file contents";
                return false;
            }
            // The first digit of a pair is the high one: "1f" gives 1, then 1 * 16 + 15 = 31.
            value = value * 16 + digit;
        }
        out->push_back(static_cast<uint8_t>(value));
    }
    return true;
}

// "file HEX NAME" and "wrote HEX NAME": the name is the rest of the line,
// spaces included; "-" in place of the contents says the file was absent.
bool ParseFileLine(const std::string& line, size_t verbLength, Command* c, std::string* reason) {
    const size_t hexStart = line.find_first_not_of(' ', verbLength);
    // A missing start is passed on as the missing end, so the one test below catches both. In
    // "file 0aff a b" the contents start at 5 and end at 9, and the name is "a b" from 10 on.
    const size_t hexEnd = hexStart == std::string::npos ? hexStart : line.find(' ', hexStart);
    if (hexEnd == std::string::npos || hexEnd + 1 >= line.size()) {
        *reason = "a file line needs its contents and a name";
        return false;
    }
    c->text = line.substr(hexEnd + 1);
    const std::string hex = line.substr(hexStart, hexEnd - hexStart);
    // Only a reading may be of an absent file. "wrote - NAME" goes on to ParseHex, which refuses a
    // single character as an odd number of digits.
    if (hex == "-" && c->type == CommandType::FileRead) {
        c->found = false;
        return true;
    }
    return ParseHex(hex, &c->bytes, reason);
}

// Mouse positions travel as 16-bit words.
constexpr int64_t kCoordMin = 0;
constexpr int64_t kCoordMax = 65535;

// Reads one command from a line whose leading blanks are already gone. The order of the tests
// matters: "type" comes before the check for control bytes, as its text may hold them, and the
// verbs whose text may hold spaces come before the split into words, which would lose the spacing.
bool ParseLine(const std::string& line, Command* c, std::string* reason) {
    // "type" keeps the rest of the line byte for byte, spaces included.
    if (line == "type" || line.compare(0, 5, "type ") == 0) {
        c->type = CommandType::Type;
        c->text = line.size() > 5 ? line.substr(5) : std::string();
        return true;
    }
    // Every other line is words of printable text with spaces or tabs
    // between them. A control byte is refused, never taken as the end of
    // a word: "frame 5\0x" would read as "frame 5".
    if (!PlainText(line, "the command", reason)) return false;
    if (line.compare(0, 5, "file ") == 0 || line.compare(0, 6, "wrote ") == 0) {
        const bool read = line[0] == 'f';
        c->type = read ? CommandType::FileRead : CommandType::FileWrote;
        return ParseFileLine(line, read ? 5 : 6, c, reason);
    }
    if (line.compare(0, 6, "build ") == 0) {
        c->type = CommandType::Build;
        c->text = line.substr(6);
        return true;
    }
    const std::vector<std::string> w = Words(line);
    // A line of other blank characters (a form feed, say) holds no word.
    if (w.empty()) {
        *reason = "no command";
        return false;
    }
    const std::string& verb = w[0];
    const size_t args = w.size() - 1;
    // Has to succeed before `number` or w[1] is used, since those index the words unchecked; the
    // && chains below keep that order.
    auto need = [&](size_t n) {
        if (args == n) return true;
        *reason = Excerpt(verb) + " takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };
    // Each field holds its whole range: the bounds keep the value in it.
    auto number = [&](size_t i, int64_t min, int64_t max, auto* out) {
        int64_t value = 0;
        if (ParseInt(w[i], min, max, &value)) {
            *out = static_cast<std::remove_pointer_t<decltype(out)>>(value);
            return true;
        }
        *reason = "not a number in range: " + Excerpt(w[i]);
        return false;
    };
    if (verb == "frames") {
        c->type = CommandType::Frames;
        return need(1) && number(1, 0, 100000000, &c->count);
    }
    if (verb == "advance") {
        c->type = CommandType::Advance;
        return need(1) && number(1, 0, 0xFFFFFFFFll, &c->ms);
    }
    if (verb == "frame") {
        c->type = CommandType::Frame;
        return need(1) && number(1, 0, 0xFFFFFFFFll, &c->tick);
    }
    if (verb == "recording") {
        c->type = CommandType::Recording;
        if (!need(1) || !number(1, 0, 1000000, &c->version)) return false;
        // A version can be a good number and still be refused, with its own reason, when it lies
        // outside the range of formats this reader knows.
        if (c->version >= format::kOldestVersion && c->version <= format::kVersion) return true;
        *reason = "recording version " + Excerpt(w[1]) + " is not known";
        return false;
    }
    if (verb == "sound") {
        c->type = CommandType::Sound;
        return need(1) && number(1, 0, 1, &c->on);
    }
    if (verb == "move" || verb == "click" || verb == "rclick" || verb == "press" ||
        verb == "rpress") {
        c->type = verb == "move"     ? CommandType::Move
                  : verb == "click"  ? CommandType::Click
                  : verb == "rclick" ? CommandType::RightClick
                  : verb == "press"  ? CommandType::Press
                                     : CommandType::RightPress;
        return need(2) && number(1, kCoordMin, kCoordMax, &c->x) &&
               number(2, kCoordMin, kCoordMax, &c->y);
    }
    if (verb == "key") {
        c->type = CommandType::Key;
        if (!need(1)) return false;
        if (ParseKey(w[1], &c->key)) return true;
        *reason = "unknown key: " + Excerpt(w[1]);
        return false;
    }
    if (verb == "char") {
        c->type = CommandType::Char;
        return need(1) && number(1, 0, 255, &c->character);
    }
    if (verb == "activate") {
        c->type = CommandType::Activate;
        return need(1) && number(1, 0, 1, &c->on);
    }
    if (verb == "shot") {
        c->type = CommandType::Shot;
        if (!need(1)) return false;
        // The name is a single word: one with a space in it counts as two arguments and is refused
        // above.
        c->text = w[1];
        return true;
    }
    struct Bare {
        const char* name;
        CommandType type;
    };
    static const Bare kBare[] = {{"lose-surfaces", CommandType::LoseSurfaces},
                                 {"state", CommandType::State},
                                 {"objects", CommandType::Objects},
                                 {"quit", CommandType::Quit},
                                 {"end", CommandType::End}};
    for (const Bare& b : kBare) {
        if (verb == b.name) {
            c->type = b.type;
            // These verbs stand alone, so "quit now" is refused instead of its second word being
            // ignored.
            return need(0);
        }
    }
    *reason = "unknown command: " + Excerpt(verb);
    return false;
}

}  // namespace

bool OnlyInRecordings(CommandType type) {
    switch (type) {
        case CommandType::Frame:
        case CommandType::FrameRun:
        case CommandType::Press:
        case CommandType::RightPress:
        case CommandType::Recording:
        case CommandType::Build:
        case CommandType::Sound:
        case CommandType::FileRead:
        case CommandType::FileWrote:
        case CommandType::End:
            return true;
        default:
            return false;
    }
}

// Adds to the recording-only commands those that a script and a recording share. A type in neither
// list is refused, so a new command stays out of recordings until it is named in one of them;
// "click" is out, for example, while "press" is in.
bool AllowedInRecording(CommandType type) {
    switch (type) {
        case CommandType::LoseSurfaces:
        case CommandType::Move:
        case CommandType::Key:
        case CommandType::Char:
        case CommandType::Activate:
        case CommandType::Quit:
            return true;
        default:
            return OnlyInRecordings(type);
    }
}

bool PlainText(const std::string& line, const char* what, std::string* reason) {
    for (size_t i = 0; i < line.size(); ++i) {
        // Made unsigned first: where char is signed, bytes from 0x80 up would be negative and
        // count as control bytes. They pass here, as does a tab.
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            *reason = "control byte " + Excerpt(std::string(1, line[i])) + " at byte " +
                      std::to_string(i + 1) + " of " + what;
            return false;
        }
    }
    return true;
}

// Makes input fit to show in a message: printable ASCII stays, and other bytes become \x and two
// hex digits. The limit counts bytes taken from the input, so the result can be up to four times
// as long, plus the dots that mark a cut.
std::string Excerpt(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string shown;
    const size_t n = bytes.size() < kExcerptBytes ? bytes.size() : kExcerptBytes;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            // Doubled so that a backslash typed in the input cannot be confused with the start of
            // an escaped byte.
            shown += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            shown += static_cast<char>(byte);
        } else {
            shown += "\\x";
            // High half first: byte 0xe9 gives 14 and 9, shown as \xe9.
            shown += kDigits[byte >> 4];
            shown += kDigits[byte & 15];
        }
    }
    if (bytes.size() > n) shown += "...";
    return shown;
}

bool ParseScriptLine(std::string line, int number, std::vector<Command>* commands,
                     std::string* reason) {
    // Takes off the carriage return of a Windows line end, which would otherwise become part of a
    // "type" text or be refused as a control byte.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    // A blank or comment line succeeds without adding a command, so the list can be shorter than
    // the text has lines.
    if (first == std::string::npos || line[first] == '#') return true;
    Command c;
    c.line = number;
    // Only leading blanks are cut; those at the end stay, as they belong to the text of a "type"
    // line.
    if (!ParseLine(line.substr(first), &c, reason)) return false;
    commands->push_back(std::move(c));
    return true;
}

bool ParseScript(const std::string& source, std::vector<Command>* commands, int* errorLine,
                 std::string* reason) {
    std::istringstream in(source);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts every line, blank and comment lines too, so that the number in a message and in
        // Command::line matches the text.
        ++number;
        // Commands read before a bad line stay in the list, and the list is never cleared here:
        // new commands go behind what the caller already had in it.
        if (!ParseScriptLine(line, number, commands, reason)) {
            *errorLine = number;
            return false;
        }
    }
    return true;
}

}  // namespace replay
