#include "hosts/board_submit.h"

#include <curl/curl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "replay/recording_writer.h"

namespace {

// What the board takes at most (zorva-board refuses more), and what its
// answer may hold.
constexpr long kMostRecordingBytes = 12L << 20;
constexpr size_t kMostAnswerBytes = 1 << 20;
constexpr long kConnectSeconds = 20;
constexpr long kWaitSeconds = 120;  // the board replays the whole game first

// http:// or https:// and no spaces or control bytes; libcurl reads the rest.
bool BoardUrlLooksRight(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    return true;
}

bool ReadRecording(const char* path, std::string* bytes, std::string* problem) {
    struct stat info;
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

// The board's answer, kept up to kMostAnswerBytes; more ends the transfer.
size_t KeepAnswer(char* data, size_t size, size_t count, void* user) {
    std::string* answer = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (answer->size() + n > kMostAnswerBytes) return 0;
    answer->append(data, n);
    return n;
}

}  // namespace

int SubmitToBoard(const char* recordingPath, const char* boardUrl) {
    std::string url = boardUrl;
    if (!BoardUrlLooksRight(url)) {
        std::fprintf(stderr, "zorva: --board takes http://HOST[:NUMBER][/PATH] or https://...\n");
        return 2;
    }
    std::string recording;
    std::string problem;
    if (!ReadRecording(recordingPath, &recording, &problem)) {
        std::fprintf(stderr, "zorva: %s\n", problem.c_str());
        return 2;
    }
    while (url.back() == '/') url.pop_back();
    url += "/api/runs";
    const std::string agent = std::string("zorva/") + replay::BuildIdentity();

    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "zorva: cannot start the network library\n");
        return 2;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        curl_global_cleanup();
        std::fprintf(stderr, "zorva: cannot start the network library\n");
        return 2;
    }
    std::string answer;
    char error[CURL_ERROR_SIZE] = "";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/plain");
    // The board answers at once; no waiting for a "100 Continue" first.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // The player named a board: only HTTP or HTTPS to it, and no following
    // of redirections elsewhere. Certificates are checked as always.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, recording.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(recording.size()));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kWaitSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode sent = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    curl_global_cleanup();

    if (status == 0) {
        std::fprintf(stderr, "zorva: cannot reach the board at %s: %s\n", boardUrl,
                     error[0] ? error : curl_easy_strerror(sent));
        return 2;
    }
    // A board that refuses early may close while the recording is still on
    // its way; its answer is shown all the same.
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fflush(stdout);
    return status == 201 ? 0 : 1;
}
