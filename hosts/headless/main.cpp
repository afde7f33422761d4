// The headless host's entry point, zorva-headless: plays a script (or a
// recording) against the real game on the headless back end, in the current
// directory. See the README for the commands.

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/state_report.h"
#include "platform/fault_injection.h"
#include "hosts/headless/headless.h"
#include "platform/host.h"
#include "platform/win32/resources.h"
#include "platform/win32/window.h"
#include "replay/recorded_input.h"
#include "replay/recording_player.h"
#include "replay/recording_writer.h"
#include "replay/recording_load.h"
#include "replay/scratch_folder.h"
#include "replay/written_files_check.h"
#include "replay/script.h"
#include "hosts/headless/dump.h"
#include "replay/proof.h"
#include "replay/replay_cost.h"

namespace {

constexpr int kDefaultSampleRate = 44100;

struct Driver {
    std::vector<replay::Command> commands;
    bool replaying = false;
    bool verifying = false;
    bool proving = false;
    replay::ReplayPlan plan;
    size_t next = 0;
    int64_t pendingFrames = 0;
    bool ending = false;
    uint32_t frameMs = 16;
};

// The process's processor time in milliseconds.
double ProcessorMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A proof refused for what it would cost ends here, exit status 3.
[[noreturn]] void RefuseForCost(const char* why) {
    std::fprintf(stderr, "zorva-headless: %s\n", why);
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(3);
}

// A replay's frames move the virtual clock by the recorded gap (the sound
// is mixed as far). A proof's processor time stays in proportion to the
// play it replayed (`user` holds its bound).
void AdvanceByGap(uint32_t gapMs, void* user) {
    if (user) {
        // The processor clock is a system call: read at every 16th frame,
        // it costs the proof of the kept whole game under 1 ms.
        static uint32_t frames = 0;
        auto* cost = static_cast<replay::ReplayCostBound*>(user);
        char why[160];
        if ((++frames & 15u) == 0 ? !cost->Frame(gapMs, ProcessorMs(), why, sizeof why)
                                  : !cost->Frame(gapMs, -1.0, why, sizeof why))
            RefuseForCost(why);
    }
    headless::AdvanceTicks(gapMs);
}

// Runs whenever the game's loop finds its queue empty. Frames asked for are
// handed out one at a time, each after the clock moved by the frame time;
// a command that posts input returns at once so the loop serves it before
// the script goes on.
void OnIdle(void* user) {
    Driver& d = *static_cast<Driver*>(user);
    for (;;) {
        if (d.pendingFrames > 0 || d.ending) {
            if (d.pendingFrames > 0) --d.pendingFrames;
            headless::AdvanceTicks(d.frameMs);
            return;
        }
        if (d.next == d.commands.size()) {
            host::PostClose();
            d.ending = true;
            return;
        }
        const replay::Command& c = d.commands[d.next++];
        const replay::InputAct act = replay::ActOutInput(c);
        if (act == replay::InputAct::Posted) return;
        if (act == replay::InputAct::Done) continue;
        if (replay::OnlyInRecordings(c.type)) continue;  // played by the replay runner
        switch (c.type) {
            case replay::CommandType::Frames:
                d.pendingFrames = c.count;
                break;
            case replay::CommandType::Advance:
                headless::AdvanceTicks(c.ms);
                break;
            case replay::CommandType::Shot:
                if (!WriteFrameBmp(c.text.c_str()))
                    std::fprintf(stderr, "zorva-headless: line %d: no frame written to %s\n",
                                 c.line, c.text.c_str());
                break;
            case replay::CommandType::State:
                PrintState(stdout, headless::PresentCount());
                break;
            case replay::CommandType::Objects:
                PrintObjects(stdout);
                break;
            case replay::CommandType::Quit:
                host::PostClose();
                d.ending = true;
                return;
            default:
                break;  // input, acted out above
        }
    }
}

int Usage(const char* message) {
    std::fprintf(stderr,
                 "zorva-headless: %s\n"
                 "usage: zorva-headless [--frame-ms MS] [--start-tick TICKS] [--no-sound]\n"
                 "       [--without NAME]... [--fail OP]... [--audio-out FILE.wav]\n"
                 "       [--record RECORDING] [--max-frames N]\n"
                 "       [SCRIPT | --replay RECORDING | --verify RECORDING | --prove RECORDING]\n"
                 "exit status: 0 done, 1 other files saved, 2 refused, 3 too costly to prove\n",
                 message);
    return 2;
}

// A replay ends after the game's shutdown saved its files (in memory): it
// prints the end state and the highscore file, and says whether the replay
// wrote what the recording did. Returns the exit code.
int FinishReplay(const Driver& d, int gameExitCode) {
    if (d.proving) return replay::PrintProof(d.plan, stdout);
    PrintState(stdout, headless::PresentCount());
    replay::PrintHighscoreFile(stdout);
    int code = gameExitCode;
    if (d.verifying) code = replay::VerifyWrittenFiles(d.plan, stdout) ? 0 : 1;
    return code;
}

bool ParseUnsigned(const char* text, uint32_t* out) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (!*text || *end || text[0] == '-' || value > 0xFFFFFFFFull) return false;
    *out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Text mode would end every output line in CR LF: every build prints
    // the same bytes for the same script.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    static Driver driver;
    uint32_t startTick = 1000000;
    const char* scriptPath = nullptr;
    const char* audioPath = nullptr;
    const char* recordPath = nullptr;
    replay::RecordingLimits limits = replay::kRecordingLimits;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frame-ms" || arg == "--start-tick") {
            uint32_t value = 0;
            if (!hasValue || !ParseUnsigned(argv[i + 1], &value))
                return Usage((arg + " needs a number").c_str());
            (arg == "--frame-ms" ? driver.frameMs : startTick) = value;
            ++i;
        } else if (arg == "--no-sound") {
            headless::SetSoundDevice(false);
        } else if (arg == "--without") {
            if (!hasValue) return Usage("--without needs a resource name");
            platform::HideResource(argv[++i]);
        } else if (arg == "--fail") {
            platform::Fault fault;
            if (!hasValue || !platform::FaultByName(argv[i + 1], &fault))
                return Usage("--fail needs a known operation");
            platform::InjectFault(fault);
            ++i;
        } else if (arg == "--replay" || arg == "--verify" || arg == "--prove") {
            if (!hasValue) return Usage((arg + " needs a recording").c_str());
            if (driver.replaying) return Usage("only one recording");
            driver.replaying = true;
            driver.verifying = arg == "--verify";
            driver.proving = arg == "--prove";
            scriptPath = argv[++i];
        } else if (arg == "--max-frames") {
            uint32_t value = 0;
            if (!hasValue || !ParseUnsigned(argv[i + 1], &value) || value == 0 ||
                value > limits.frames)
                return Usage("--max-frames needs a number up to the recording limit");
            limits.frames = value;
            limits.commands = 2 * static_cast<int64_t>(value);
            ++i;
        } else if (arg == "--record") {
            if (!hasValue) return Usage("--record needs a file name");
            recordPath = argv[++i];
        } else if (arg == "--audio-out") {
            if (!hasValue) return Usage("--audio-out needs a file name");
            audioPath = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (!scriptPath && !driver.replaying) {
            scriptPath = argv[i];
        } else {
            return Usage("only one script");
        }
    }

    if (recordPath && driver.replaying) return Usage("a replay is not recorded");

    int errorLine = 0;
    std::string reason;
    if (driver.replaying) {
        if (!replay::LoadRecordingReportingProblems("zorva-headless", scriptPath, &driver.commands,
                                                    &driver.plan, limits))
            return 2;
        if (!driver.plan.soundDevice) headless::SetSoundDevice(false);
        if (driver.plan.hasFrame) startTick = driver.plan.firstFrame;
        char why[160];
        if (driver.proving && !replay::WithinRecordedCost(
                                  replay::CostOf(driver.commands, startTick), why, sizeof why))
            RefuseForCost(why);
    } else {
        std::stringstream source;
        if (scriptPath) {
            std::ifstream file(scriptPath, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "zorva-headless: cannot read %s\n", scriptPath);
                return 2;
            }
            source << file.rdbuf();
        } else {
            source << std::cin.rdbuf();
        }
        if (!replay::ParseScript(source.str(), &driver.commands, &errorLine, &reason)) {
            std::fprintf(stderr, "zorva-headless: line %d: %s\n", errorLine, reason.c_str());
            return 2;
        }
        for (const replay::Command& c : driver.commands) {
            if (c.type == replay::CommandType::Recording) {
                std::fprintf(stderr,
                             "zorva-headless: line %d: a recording: play it with --replay "
                             "or --verify\n",
                             c.line);
                return 2;
            }
        }
    }

    std::FILE* audio = nullptr;
    if (audioPath) {
        audio = OpenWav(audioPath, kDefaultSampleRate);
        if (!audio) {
            std::fprintf(stderr, "zorva-headless: cannot write %s\n", audioPath);
            return 2;
        }
        headless::SetAudioSink(audio);
    }

    if (recordPath && !replay::StartRecording(recordPath)) {
        std::fprintf(stderr, "zorva-headless: cannot record into %s (it must not exist yet)\n",
                     recordPath);
        return 2;
    }
    if (driver.replaying && !replay::LayOutInMemory(driver.plan, &reason)) {
        std::fprintf(stderr, "zorva-headless: %s\n", reason.c_str());
        return 2;
    }

    // A replay takes no pictures, and without a sound file nothing mixed is
    // ever kept.
    headless::KeepFrames(!driver.replaying);
    headless::SetAudioHeard(audio != nullptr);
    headless::SetTicks(startTick);
    // A script is served by the driver's idle hook; a recording by the
    // replay runner on the game's taps, as in the game's window.
    static replay::ReplayCostBound cost(ProcessorMs());
    static replay::RecordingPlayer player(driver.commands, startTick, AdvanceByGap,
                                          driver.proving ? &cost : nullptr);
    if (driver.replaying)
        player.Begin();
    else
        headless::SetIdleHook(OnIdle, &driver);
    if (program::Start()) program::RunBlocking();
    int exitCode = program::Shutdown();
    player.Finish();
    replay::StopRecording();
    if (driver.replaying) exitCode = FinishReplay(driver, exitCode);

    if (audio) {
        const int rate =
            headless::AudioSampleRate() > 0 ? headless::AudioSampleRate() : kDefaultSampleRate;
        headless::SetAudioSink(nullptr);
        CloseWav(audio, rate, headless::AudioFramesWritten());
    }
    std::fflush(stdout);
    return exitCode;
}
