// The SDL host's entry point (the zorva executable on Linux): the recording
// of the session (or the replay of a recorded one), the game's start, its
// turns in the blocking loop and its shutdown, then the host torn down.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/program.h"
#include "platform/host.h"
#include "hosts/board_submit.h"
#include "hosts/sdl/problem_box.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/replay_pacer.h"
#include "hosts/sdl/start_problem.h"
#include "hosts/window_replay.h"
#include "replay/recording_writer.h"
#include "replay/session_recording.h"

namespace {

// A start that failed ends with this code. The game itself reports 0 for
// every end; a failed start passed on as 0 would look like success to the
// launcher and to scripts, with nothing shown where there is no display.
constexpr int kStartFailed = 1;

int Usage() {
    std::fprintf(stderr,
                 "usage: zorva [--no-record | --replay RECORDING | --show-problem TEXT]\n"
                 "       zorva --submit RECORDING --board URL\n");
    return 2;
}

bool g_started = false;  // the game came up and ran its turns
bool g_record = false;   // this session is recorded into recordings/

// SIGHUP (the terminal or the session closing) ends the game as SIGTERM
// does, through SDL's quit event and the game's own shutdown, so the files
// and the recording are saved whole. SDL sets its handler for SIGTERM (and
// only that one) when its video starts: SIGHUP raises SIGTERM.
void HangUp(int) { raise(SIGTERM); }

void EndOnHangUp() {
    struct sigaction term;
    if (sigaction(SIGTERM, nullptr, &term) != 0) return;
    if (term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = HangUp;
    sigemptyset(&hangUp.sa_mask);
    sigaction(SIGHUP, &hangUp, nullptr);
}

int RunGame() {
    g_started = program::Start();
    if (g_started) {
        EndOnHangUp();
        // The folder comes only now: a game that cannot start leaves none.
        if (g_record)
            replay::KeepSessionRecording("zorva", replay::kRecordingsFolder, program::Highscores());
        program::RunBlocking();
    }
    const int code = program::Shutdown();
    if (g_started) return code;
    // A game that never came up leaves no recording.
    replay::DiscardRecording();
    const char* reason = sdlhost::StartProblem();
    std::fprintf(stderr, "zorva: the game could not start: %s\n",
                 reason ? reason : "the start-up steps failed");
    return code != 0 ? code : kStartFailed;
}

// A replay runs the game as a session does, unrecorded (hosts/window_replay.h).
int RunReplayedGame(bool* started) {
    const int code = RunGame();
    *started = g_started;
    return code;
}

constexpr WindowReplayHost kReplayHost{sdlhost::PaceReplayFrame, sdlhost::KeepAudioClosed,
                                       RunReplayedGame};

int CloseHost(int code) {
    SDL_Quit();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    bool record = true;
    const char* replayPath = nullptr;
    // The launcher's message box when it cannot start the game.
    if (argc == 3 && std::strcmp(argv[1], "--show-problem") == 0)
        return sdlhost::ShowProblemBox(argv[2]);
    // Sending a recording to a board: only this command sends anything.
    if (argc == 5 && std::strcmp(argv[1], "--submit") == 0 && std::strcmp(argv[3], "--board") == 0)
        return SubmitToBoard(argv[2], argv[4]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-record") == 0)
            record = false;
        else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc && !replayPath)
            replayPath = argv[++i];
        else
            return Usage();
    }
    if (replayPath) return CloseHost(ReplayInWindow(replayPath, kReplayHost));
    // Every session is recorded beside the game's own files, so that it can
    // be watched again and its score checked. Until the game has started it
    // goes to a temporary file the system removes. A folder that cannot be
    // written costs the recording, never the game.
    if (record) {
        g_record = true;
        if (!replay::StartRecordingAside(std::tmpfile()))
            replay::SayNotRecorded("zorva", replay::kRecordingsFolder);
    }
    // The recording stays open for the files the game saves at its
    // shutdown, and ends with them.
    const int code = RunGame();
    replay::StopRecording();
    return CloseHost(code);
}
