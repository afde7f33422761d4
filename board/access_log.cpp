/*
 * Turns a request's record into one line of text and appends it to a file or to standard error.
 * FormatAccessLine passes the client, method and target through LoggedText. Write formats before
 * it takes the mutex, which guards file_ against Open, so threads wait only for the output.
 */
#include "board/access_log.h"

#include <cerrno>
#include <cstring>

namespace board {

std::string LoggedText(const std::string& text, size_t limit) {
    // The limit counts bytes read, not written: an escape takes four characters, so 256 control
    // bytes become 1024.
    const bool cut = text.size() > limit;
    std::string out;
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        // Where char is signed, a byte such as 0xc3 would otherwise reach the hex format as
        // ffffffc3.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (cut) out += "...";
    return out;
}

std::string FormatAccessLine(const AccessRecord& r) {
    std::tm parts{};
    gmtime_r(&r.when.tv_sec, &parts);
    char when[40];
    const size_t n = std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", &parts);
    // Milliseconds are truncated, not rounded: 123999999 ns gives .123.
    std::snprintf(when + n, sizeof when - n, ".%03ldZ", r.when.tv_nsec / 1000000);
    char figures[80];
    std::snprintf(figures, sizeof figures, " %d %llu %.4f\n", r.status,
                  static_cast<unsigned long long>(r.bytes), r.seconds);
    // The address comes from the socket, but is bounded and escaped all the
    // same; a request refused before it was read whole may have none.
    const std::string client = r.client.empty() ? "-" : LoggedText(r.client, 64);
    return std::string(when) + " " + client + " \"" + LoggedText(r.method, kMaxLoggedMethod) + " " +
           LoggedText(r.target, kMaxLoggedTarget) + "\"" + figures;
}

AccessLog::~AccessLog() {
    if (file_) std::fclose(file_);
}

bool AccessLog::Open(const std::string& file, std::string* error) {
    std::FILE* opened = std::fopen(file.c_str(), "ae");
    if (!opened) {
        *error = "cannot open the access log " + file + ": " + std::strerror(errno);
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // The old file is closed only after the new one has opened, so a failed Open leaves Write with
    // its former target.
    if (file_) std::fclose(file_);
    file_ = opened;
    return true;
}

void AccessLog::Write(const AccessRecord& record) {
    const std::string line = FormatAccessLine(record);
    std::lock_guard<std::mutex> lock(mutex_);
    std::FILE* to = file_ ? file_ : stderr;
    std::fwrite(line.data(), 1, line.size(), to);
    std::fflush(to);
}

}  // namespace board
