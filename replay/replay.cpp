/*
 * Turns a recording's text into commands and a plan, prepares the files a replay starts from, and
 * compares what the replay saved with what the recording holds. Loading runs from an opened stream
 * through a bounded line reader and the line parser into one command list, which is then folded
 * into the plan. Laying out uses the plan's start files and verifying its written ones, so both
 * come after a successful load. File access goes through the host's calls, so files are laid out
 * before the replay, and verified or printed while the same memory store or folder is still in
 * use.
 */
#include "replay/replay.h"

#include <cstring>

#include "platform/files/folder_files.h"
#include "platform/files/memory_files.h"
#include "platform/host.h"
#include "platform/json_text.h"
#include "replay/command_cursor.h"
#include "replay/recording_limits.h"
#include "replay/recording_lines.h"
#include "replay/recording_writer.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace replay {

namespace {

constexpr const char* kNotARecording = "not a recording: it must begin with \"recording N\"";

// A recording names files; only the game's own two may be laid out or
// compared, so a hostile recording cannot reach any other path.
bool IsGameFile(const std::string& name) {
    return name == HIGHSCORE_FILE_NAME || name == OPTIONS_FILE_NAME;
}

// The pointer leads into the vector, so it holds only until the next push_back; the callers use it
// at once.
RecordedFile* FindFile(std::vector<RecordedFile>& files, const std::string& name) {
    for (RecordedFile& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

// The game's files go through the host's own file calls, as the game's do:
// during a headless replay they serve the files kept in memory. No recorded
// file is larger than the in-memory store holds; one byte more shows a file
// that is.
bool ReadWholeFile(const char* name, std::vector<uint8_t>* out) {
    uint8_t image[platform::kMemoryFileBytes + 1];
    const size_t size = host::ReadFileStart(name, image, sizeof image);
    // A size of 0 counts as no file, so VerifyWrittenFiles reports an empty file as one the replay
    // did not write.
    if (size == 0) return false;
    out->assign(image, image + size);
    return true;
}

// The recorded start-up files where the replay's game will read them.
bool LayOutStartFiles(const ReplayPlan& plan, std::string* reason) {
    for (const RecordedFile& f : plan.startFiles) {
        // An entry recorded as not found is skipped, not saved as an empty file, so that the
        // replayed game misses it as the recorded one did.
        if (f.found && !host::SaveFileImage(f.name.c_str(), f.bytes.data(), f.bytes.size())) {
            *reason = "cannot lay out " + f.name;
            return false;
        }
    }
    return true;
}

// Why a command cannot stand at its place in a recording, or null.
const char* RecordingCommandFault(const Command& c, bool first) {
    // Tested before the general rule, so that a file starting with some other command is told it
    // is no recording at all.
    if (first && c.type != CommandType::Recording) return kNotARecording;
    if (!AllowedInRecording(c.type)) return "this command is not part of a recording";
    return nullptr;
}

// A highscore file image as the game reads it, through the store's own
// decoding.
HighscoreTable TableOf(const std::vector<uint8_t>& image) {
    HighscoreTable table;
    DecodeHighscoreImage(image.data(), image.size(), table);
    return table;
}

HighscoreEntry RowOf(const HighscoreTable& table, int row) {
    // Zeroed first, so that the fields are defined for comparing and printing even if the call
    // fills nothing in.
    HighscoreEntry entry{};
    GetHighscoreRow(table, row, &entry);
    return entry;
}

void PrintRow(std::FILE* out, const HighscoreEntry& row) {
    std::fputs("{\"name\":", out);
    platform::WriteJsonString(out, row.name);
    std::fprintf(out, ",\"kills\":%d,\"points\":%d}", row.kills, row.points);
}

}  // namespace

// Makes one pass, setting errorLine before each command's checks so that a failure already points
// at its line; success resets it to 0. The plan is filled as the pass goes, so it must come in
// fresh and is only partly filled after a failure.
bool PlanReplay(const std::vector<Command>& commands, ReplayPlan* plan, int* errorLine,
                std::string* reason) {
    if (commands.empty()) {
        *errorLine = 1;
        *reason = kNotARecording;
        return false;
    }
    for (const Command& c : commands) {
        *errorLine = c.line;
        if (const char* fault = RecordingCommandFault(c, &c == &commands.front())) {
            *reason = fault;
            return false;
        }
        // Checked ahead of the switch, so a foreign name never enters the plan, from which files
        // are later laid out and compared.
        if ((c.type == CommandType::FileRead || c.type == CommandType::FileWrote) &&
            !IsGameFile(c.text)) {
            *reason = "\"" + Excerpt(c.text) + "\" is not one of the game's files";
            return false;
        }
        switch (c.type) {
            case CommandType::Build:
                plan->build = c.text;
                break;
            case CommandType::Sound:
                plan->soundDevice = c.on;
                break;
            case CommandType::Frame:
            case CommandType::FrameRun:
                // Only the first frame sets the tick: with frames at 1000 and 1016, firstFrame
                // stays 1000.
                if (!plan->hasFrame) plan->firstFrame = c.tick;
                plan->hasFrame = true;
                break;
            case CommandType::FileRead:
                // A later reading may show what the game itself saved meanwhile; laying that out
                // would start the replay from the wrong state.
                if (!FindFile(plan->startFiles, c.text))
                    plan->startFiles.push_back(RecordedFile{c.text, c.found, c.bytes});
                break;
            case CommandType::FileWrote:
                // Each saving replaces the one before, as on the disk: three savings of one file
                // leave a single entry with the third's bytes, which is what the finished replay
                // is compared with.
                if (RecordedFile* f = FindFile(plan->written, c.text))
                    f->bytes = c.bytes;
                else
                    plan->written.push_back(RecordedFile{c.text, true, c.bytes});
                break;
            default:
                break;
        }
    }
    *errorLine = 0;
    return true;
}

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
    // Refuses an oversized file before a byte is read. LineSource counts again while reading,
    // which also covers streams handed straight to ReadRecording.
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
    // End means the file stopped right after a newline or held nothing; Cut means bytes followed
    // the last newline, and they are left in the line.
    enum class Result { Line, Cut, TooLong, TooLarge, Failed, End };

    LineSource(std::FILE* file, const RecordingLimits& limits) : file_(file), limits_(limits) {}

    // A line without its newline. Cut: the file ended inside the line.
    Result Next(std::string* line) {
        line->clear();
        // Builds the line from as many buffer loads as it spans. If a line starts 10 bytes before
        // the end of a load, those 10 are appended, the buffer is refilled and the rest follows.
        for (;;) {
            if (at_ == size_) {
                // Once ended_ is set the buffer stays empty, so a call after Cut starts with a
                // cleared line and returns End.
                if (ended_) return line->empty() ? Result::End : Result::Cut;
                size_ = std::fread(buffer_, 1, sizeof buffer_, file_);
                at_ = 0;
                read_ += size_;
                if (read_ > limits_.fileBytes) return Result::TooLarge;
                // A read of nothing is either the end or an error; without the ferror test a
                // failing disk would pass for a finished recording.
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
            // Checked before appending, so the line never outgrows the limit. The newline is not
            // counted: with a limit of 10 and 8 bytes held, 2 more pass and 3 are refused.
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
    // Held by reference, so the limits must outlive the reader.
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
    // Counted apart from the commands, because one FrameRun command stands for many frames.
    int64_t frames = 0;
    for (;;) {
        const LineSource::Result result = source.Next(&line);
        // An empty file ends here with no commands and counts as read; PlanReplay then refuses it.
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
        // The parser gets what is left of each limit, not the total: with a limit of 100 frames
        // and 90 read, this line is offered 10.
        if (!lines.Read(line, number, limits.frames - frames,
                        limits.commands - static_cast<int64_t>(commands->size()), commands,
                        reason)) {
            // The parser knows only the remainder, so its message is replaced by one giving the
            // whole limit. The match is on the start of its text, so the wording in both places
            // must stay in step.
            if (reason->rfind("more frames", 0) == 0)
                *reason = "more than " + std::to_string(limits.frames) + " frames";
            return false;
        }
        // Counts from the size before the line, so it is right however many commands the line
        // added.
        for (size_t i = before; i < commands->size(); ++i) frames += FramesOf((*commands)[i]);
        if (static_cast<int64_t>(commands->size()) > limits.commands) {
            *reason = "more than " + std::to_string(limits.commands) + " commands";
            return false;
        }
    }
}

}  // namespace

// Owns the file it opens and closes it on both outcomes, since ReadRecording leaves the stream
// open. An opening error carries no line number, as no line was read yet.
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

// Commands are appended and counted against the limit, so the list should come in empty.
// PlanReplay runs only once every line has been read, and whichever step fails sets the line and
// reason. After a failure the list and the plan may be partly filled.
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
    // The warning may be null. On success it is overwritten even when there is nothing to say,
    // which clears older text.
    if (warning) *warning = cut.empty() ? cut : std::string(shownName) + ": " + cut;
    return true;
}

// The switch to memory must come first; the other way round, the start-up files would be saved
// over those in the current folder.
bool LayOutInMemory(const ReplayPlan& plan, std::string* reason) {
    platform::UseMemoryFiles();
    return LayOutStartFiles(plan, reason);
}

bool EnterScratchFolder(const ReplayPlan& plan, std::string* folder, std::string* reason) {
    int error = 0;
    if (!platform::MakeScratchFolder("zorva-replay-", folder, &error)) {
        *reason = "cannot make a scratch folder: " + std::string(std::strerror(error));
        return false;
    }
    // The start-up files are saved under bare names, so the folder must be entered before they are
    // laid out. A failure from here on leaves the folder standing, with its name in `folder` for
    // RemoveScratchFolder.
    if (!platform::EnterFolder(folder->c_str())) {
        *reason = "cannot enter " + *folder;
        return false;
    }
    return LayOutStartFiles(plan, reason);
}

void RemoveScratchFolder(const std::string& folder) {
    // An empty name would turn the paths below into files at the root of the file system.
    if (folder.empty()) return;
    // Removes by known name only, with each name's .tmp form; a file that is not there makes
    // std::remove fail, which is ignored.
    const std::string names[] = {HIGHSCORE_FILE_NAME, OPTIONS_FILE_NAME};
    for (const std::string& name : names) {
        std::remove((folder + "/" + name).c_str());
        std::remove((folder + "/" + name + ".tmp").c_str());
    }
    platform::RemoveEmptyFolder(folder.c_str());
}

bool VerifyWrittenFiles(const ReplayPlan& plan, std::FILE* out) {
    // Prints the single outcome line and hands `same` back, so every way out reports exactly once.
    auto report = [&](bool same, const std::string& what) {
        std::fprintf(out, "{\"verify\":%s,\"detail\":", same ? "true" : "false");
        platform::WriteJsonString(out, what.c_str());
        std::fputs("}\n", out);
        return same;
    };
    // Nothing to compare counts as a failure, so a recording without saved files cannot pass as
    // verified.
    if (plan.written.empty()) return report(false, "the recording holds no files the game wrote");
    for (const RecordedFile& want : plan.written) {
        std::vector<uint8_t> got;
        if (!ReadWholeFile(want.name.c_str(), &got))
            return report(false, want.name + ": the replay did not write it");
        if (got == want.bytes) continue;
        // The bytes have already decided that the files differ; decoding only serves to name the
        // row. If all rows agree although the bytes do not, the byte report below still applies.
        if (want.name == HIGHSCORE_FILE_NAME && got.size() == want.bytes.size()) {
            const HighscoreTable recorded = TableOf(want.bytes);
            const HighscoreTable replayed = TableOf(got);
            for (int row = 0; row < HIGHSCORE_ROWS; ++row) {
                const HighscoreEntry a = RowOf(recorded, row);
                const HighscoreEntry b = RowOf(replayed, row);
                if (std::strcmp(a.name, b.name) == 0 && a.kills == b.kills && a.points == b.points)
                    continue;
                char text[256];
                std::snprintf(text, sizeof text,
                              "%s row %d: recorded %s %d kills %d points, replayed %s %d kills %d "
                              "points",
                              want.name.c_str(), row + 1, a.name, a.kills, a.points, b.name,
                              b.kills, b.points);
                return report(false, text);
            }
        }
        // Stops at the end of the shorter file when one is the beginning of the other: 10 bytes
        // recorded and 8 equal ones replayed give byte 8, counted from 0.
        size_t at = 0;
        while (at < got.size() && at < want.bytes.size() && got[at] == want.bytes[at]) ++at;
        return report(false, want.name + ": first difference at byte " + std::to_string(at) +
                                 " (recorded " + std::to_string(want.bytes.size()) +
                                 " bytes, replayed " + std::to_string(got.size()) + ")");
    }
    return report(true, "the replay wrote the same files");
}

void PrintHighscoreFile(std::FILE* out) {
    std::vector<uint8_t> image;
    std::fputs("{\"highscore\":[", out);
    // Without a readable file the list stays empty, so the output is still a valid JSON line.
    if (ReadWholeFile(HIGHSCORE_FILE_NAME, &image)) {
        const HighscoreTable table = TableOf(image);
        for (int row = 0; row < HIGHSCORE_ROWS; ++row) {
            if (row > 0) std::fputc(',', out);
            PrintRow(out, RowOf(table, row));
        }
    }
    std::fputs("]}\n", out);
}

bool LoadRecordingTellingWhy(const char* program, const char* path, std::vector<Command>* commands,
                             ReplayPlan* plan, const RecordingLimits& limits) {
    std::string error;
    std::string warning;
    if (!LoadRecording(path, commands, plan, &error, &warning, limits)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return false;
    }
    if (!warning.empty()) std::fprintf(stderr, "%s: warning: %s\n", program, warning.c_str());
    // Another build only draws a warning, and the recording is still played; one without a build
    // line has an empty text here and is warned about too.
    if (plan->build != BuildIdentity())
        std::fprintf(stderr, "%s: warning: recorded with \"%s\", replayed with \"%s\"\n", program,
                     Excerpt(plan->build).c_str(), BuildIdentity());
    return true;
}

}  // namespace replay
