#include "replay/recording_load.h"

#include <cstring>

#include "platform/files/folder_files.h"
#include "replay/command_cursor.h"
#include "replay/recording_lines.h"
#include "replay/recording_writer.h"

namespace replay {
namespace {

// Opens `path` for reading only when it is a regular file: a pipe is never
// waited on, and a device such as /dev/zero never read.
std::FILE* OpenRegularFile(const char* path, uint64_t maxBytes, std::string* reason) {
    std::FILE* file = nullptr;
    uint64_t bytes = 0;
    int error = 0;
    switch (platform::OpenRegularFile(path, &file, &bytes, &error)) {
        case platform::FileOpening::Opened:
            break;
        case platform::FileOpening::NotRegular:
            *reason = "not a regular file";
            return nullptr;
        case platform::FileOpening::Failed:
            *reason = error != 0 ? "cannot read it: " + std::string(std::strerror(error))
                                 : std::string("cannot read it");
            return nullptr;
    }
    if (bytes > maxBytes) {
        *reason = std::to_string(bytes) + " bytes, more than a recording holds (" +
                  std::to_string(maxBytes) + ")";
        std::fclose(file);
        return nullptr;
    }
    return file;
}

// Lines of a file one at a time, each and all of them within the limits,
// so that no input makes the reader hold more than one line.
class LineSource {
public:
    enum class Result { Line, Cut, TooLong, TooLarge, Failed, End };

    LineSource(std::FILE* file, const RecordingLimits& limits) : file_(file), limits_(limits) {}

    // A line without its newline. Cut: the file ended inside the line.
    Result Next(std::string* line) {
        line->clear();
        for (;;) {
            if (at_ == size_) {
                if (ended_) return line->empty() ? Result::End : Result::Cut;
                size_ = std::fread(buffer_, 1, sizeof buffer_, file_);
                at_ = 0;
                read_ += size_;
                if (read_ > limits_.fileBytes) return Result::TooLarge;
                if (size_ == 0) {
                    if (std::ferror(file_)) return Result::Failed;
                    ended_ = true;
                }
                continue;
            }
            const char* start = buffer_ + at_;
            const void* newline = std::memchr(start, '\n', size_ - at_);
            const size_t take = newline
                                    ? static_cast<size_t>(static_cast<const char*>(newline) - start)
                                    : size_ - at_;
            if (line->size() + take > limits_.lineBytes) return Result::TooLong;
            line->append(start, take);
            at_ += take;
            if (newline) {
                ++at_;
                return Result::Line;
            }
        }
    }

private:
    std::FILE* file_;
    const RecordingLimits& limits_;
    char buffer_[1 << 16];
    size_t at_ = 0;
    size_t size_ = 0;
    uint64_t read_ = 0;
    bool ended_ = false;
};

// Reads the recording's lines into commands, refusing at the first line
// that is not a recording's, or that passes a limit.
bool ReadRecordingLines(std::FILE* file, const RecordingLimits& limits,
                        std::vector<Command>* commands, int* errorLine, std::string* reason,
                        std::string* warning) {
    LineSource source(file, limits);
    RecordingLines lines;
    std::string line;
    int number = 0;
    int64_t frames = 0;
    for (;;) {
        const LineSource::Result result = source.Next(&line);
        if (result == LineSource::Result::End) return true;
        *errorLine = ++number;
        switch (result) {
            case LineSource::Result::Cut:
                // The recorder ends every line it writes; a last line without
                // its end was cut by a crash or a full disk. What came before
                // it is what happened.
                *warning = "line " + std::to_string(number) +
                           " has no line end (the recording was cut short): it is left out";
                return true;
            case LineSource::Result::TooLong:
                *reason = "longer than " + std::to_string(limits.lineBytes) + " bytes";
                return false;
            case LineSource::Result::TooLarge:
                *reason = "the recording passes " + std::to_string(limits.fileBytes) + " bytes";
                return false;
            case LineSource::Result::Failed:
                *reason = "cannot read it";
                return false;
            default:
                break;
        }
        // Checked as each line comes, so that a file that is no recording
        // is refused at its line, not read to its end first.
        const size_t before = commands->size();
        if (!lines.Read(line, number, limits.frames - frames,
                        limits.commands - static_cast<int64_t>(commands->size()), commands,
                        reason)) {
            if (reason->rfind("more frames", 0) == 0)
                *reason = "more than " + std::to_string(limits.frames) + " frames";
            return false;
        }
        for (size_t i = before; i < commands->size(); ++i) frames += FramesOf((*commands)[i]);
        if (static_cast<int64_t>(commands->size()) > limits.commands) {
            *reason = "more than " + std::to_string(limits.commands) + " commands";
            return false;
        }
    }
}

}  // namespace

bool LoadRecording(const char* path, std::vector<Command>* commands, ReplayPlan* plan,
                   std::string* error, std::string* warning, const RecordingLimits& limits) {
    std::string reason;
    std::FILE* file = OpenRegularFile(path, limits.fileBytes, &reason);
    if (!file) {
        *error = std::string(path) + ": " + reason;
        return false;
    }
    const bool ok = ReadRecording(file, path, commands, plan, error, warning, limits);
    std::fclose(file);
    return ok;
}

bool ReadRecording(std::FILE* file, const char* shownName, std::vector<Command>* commands,
                   ReplayPlan* plan, std::string* error, std::string* warning,
                   const RecordingLimits& limits) {
    int line = 0;
    std::string reason;
    std::string cut;
    if (!ReadRecordingLines(file, limits, commands, &line, &reason, &cut) ||
        !PlanReplay(*commands, plan, &line, &reason)) {
        *error = std::string(shownName) + ": line " + std::to_string(line) + ": " + reason;
        return false;
    }
    if (warning) *warning = cut.empty() ? cut : std::string(shownName) + ": " + cut;
    return true;
}

bool LoadRecordingReportingProblems(const char* program, const char* path,
                                    std::vector<Command>* commands, ReplayPlan* plan,
                                    const RecordingLimits& limits) {
    std::string error;
    std::string warning;
    if (!LoadRecording(path, commands, plan, &error, &warning, limits)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    if (!warning.empty()) std::fprintf(stderr, "%s: warning: %s\n", program, warning.c_str());
    if (plan->build != BuildIdentity())
        std::fprintf(stderr, "%s: warning: recorded with \"%s\", replayed with \"%s\"\n", program,
                     Excerpt(plan->build).c_str(), BuildIdentity());
    return true;
}

}  // namespace replay
