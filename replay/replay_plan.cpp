/*
 * Walks a parsed recording once, refuses it at the first command that may not stand there, and
 * otherwise gathers its facts into the plan. Each command passes the check of its place and type,
 * then that of its file name, and only then reaches the switch that fills the plan. Facts from
 * commands before a refused one stay in the plan, so it counts only when PlanReplay returns true.
 */
#include "replay/replay_plan.h"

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

RecordedFile* FindFile(std::vector<RecordedFile>& files, const std::string& name) {
    for (RecordedFile& f : files)
        if (f.name == name) return &f;
    return nullptr;
}

// Why a command cannot stand at its place in a recording, or null.
const char* RecordingCommandFault(const Command& c, bool first) {
    if (first && c.type != CommandType::Recording) return kNotARecording;
    if (!AllowedInRecording(c.type)) return "this command is not part of a recording";
    return nullptr;
}

}  // namespace

bool PlanReplay(const std::vector<Command>& commands, ReplayPlan* plan, int* errorLine,
                std::string* reason) {
    if (commands.empty()) {
        *errorLine = 1;
        *reason = kNotARecording;
        return false;
    }
    for (const Command& c : commands) {
        *errorLine = c.line;
        // The loop variable must stay a reference: the first command is told by its address, which
        // a copy would not share.
        if (const char* fault = RecordingCommandFault(c, &c == &commands.front())) {
            *reason = fault;
            return false;
        }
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
                // A clock of 0 is a valid first frame, so hasFrame, not the value, tells whether
                // one was seen.
                if (!plan->hasFrame) plan->firstFrame = c.tick;
                plan->hasFrame = true;
                break;
            case CommandType::FileRead:
                // The first reading stands even if it found no file: after "file - NAME", a later
                // reading with contents changes nothing.
                if (!FindFile(plan->startFiles, c.text))
                    plan->startFiles.push_back(RecordedFile{c.text, c.found, c.bytes});
                break;
            case CommandType::FileWrote:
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

}  // namespace replay
