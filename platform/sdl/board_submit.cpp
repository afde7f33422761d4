/*
 * Posts a recorded game to a board over plain HTTP and prints what the board answers.
 * SubmitToBoard checks the URL and loads the whole recording before it connects, so a malformed
 * address or a missing file ends the attempt without network traffic. The request goes out over
 * one socket, which is read until the board closes it. Problems are reported on stderr, the
 * answer's body goes to stdout, and the return value tells acceptance, refusal and failure apart.
 */
#include "platform/sdl/board_submit.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// What the board takes at most (zorva-board refuses more), and what its
// answer may hold.
constexpr long kMostRecordingBytes = 12L << 20;
// Tested before each recv, so an answer can exceed it by at most 8191 bytes, one read buffer less
// one.
constexpr size_t kMostAnswerBytes = 1 << 20;
constexpr int kWaitSeconds = 120;  // the board replays the whole game first

struct BoardUrl {
    std::string host;
    std::string service = "80";
    std::string path;  // the board's own path, without a trailing slash
};

// Only plain http://HOST[:NUMBER][/PATH]; the game carries no TLS.
bool ParseBoardUrl(const std::string& url, BoardUrl* out) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) return false;
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    out->path = slash == std::string::npos ? "" : rest.substr(slash);
    while (!out->path.empty() && out->path.back() == '/') out->path.pop_back();
    const size_t colon = authority.rfind(':');
    out->host = authority.substr(0, colon);
    if (colon != std::string::npos) out->service = authority.substr(colon + 1);
    if (out->host.empty() || out->service.empty()) return false;
    for (char c : out->service)
        if (c < '0' || c > '9') return false;
    // The path and host are pasted into the request's header lines, where a space or line break
    // would split them.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

bool ReadRecording(const char* path, std::string* bytes, std::string* problem) {
    struct stat info;
    // Anything but a regular file is refused: a pipe has no size to check and could block the
    // read.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
        *problem = std::string(path) + " is not a recording file";
        return false;
    }
    if (info.st_size > kMostRecordingBytes) {
        *problem = std::string(path) + " is larger than a board takes";
        return false;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        *problem = "cannot read " + std::string(path);
        return false;
    }
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes->append(buffer, n);
        if (bytes->size() > static_cast<size_t>(kMostRecordingBytes)) break;
    }
    std::fclose(file);
    return true;
}

// Tries the resolved addresses in order and returns the first socket that connects, which the
// caller must close, or -1.
int Connect(const BoardUrl& url) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(url.host.c_str(), url.service.c_str(), &hints, &found) != 0) return -1;
    int s = -1;
    for (addrinfo* a = found; a && s < 0; a = a->ai_next) {
        s = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s < 0) continue;
        timeval wait{kWaitSeconds, 0};
        setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
        if (connect(s, a->ai_addr, a->ai_addrlen) != 0) {
            close(s);
            s = -1;
        }
    }
    freeaddrinfo(found);
    return s;
}

bool SendAll(int s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the board into an error return; SIGPIPE would end the process before the
        // answer is read.
        const ssize_t n = send(s, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int SubmitToBoard(const char* recordingPath, const char* boardUrl) {
    BoardUrl url;
    if (!ParseBoardUrl(boardUrl, &url)) {
        std::fprintf(stderr, "zorva: --board takes http://HOST[:NUMBER][/PATH]\n");
        return 2;
    }
    std::string recording;
    std::string problem;
    if (!ReadRecording(recordingPath, &recording, &problem)) {
        std::fprintf(stderr, "zorva: %s\n", problem.c_str());
        return 2;
    }
    const int s = Connect(url);
    if (s < 0) {
        std::fprintf(stderr, "zorva: cannot reach the board at %s\n", boardUrl);
        return 2;
    }
    // "Connection: close" matters to the read loop below, which takes the closing of the
    // connection as the end of the answer.
    const std::string head =
        "POST " + url.path + "/api/runs HTTP/1.1\r\nHost: " + url.host +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(recording.size()) +
        "\r\nConnection: close\r\n\r\n";
    std::string answer;
    const bool sent = SendAll(s, head) && SendAll(s, recording);
    char buffer[8192];
    ssize_t n;
    // A board that refuses early closes while the body is still on its way;
    // its answer is read all the same.
    while (answer.size() < kMostAnswerBytes && (n = recv(s, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    close(s);
    const size_t bodyAt = answer.find("\r\n\r\n");
    if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || bodyAt == std::string::npos) {
        std::fprintf(stderr, "zorva: the board did not answer%s\n",
                     sent ? "" : " (the recording was not sent whole)");
        return 2;
    }
    // The status starts right after the nine characters "HTTP/1.1 ", and atoi stops at the next
    // space: "HTTP/1.1 201 Created" gives 201.
    const int status = std::atoi(answer.c_str() + 9);
    std::fwrite(answer.data() + bodyAt + 4, 1, answer.size() - bodyAt - 4, stdout);
    std::fflush(stdout);
    // 1 means the board answered with another status, its body printed all the same; 2 is kept for
    // runs without a usable answer.
    return status == 201 ? 0 : 1;
}
