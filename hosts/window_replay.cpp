/*
 * Loads the recording, enters a scratch folder and lets the host run the game between the player's
 * Begin and Finish, then checks the written files before removing the folder.
 */
#include "hosts/window_replay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "replay/recording_load.h"
#include "replay/recording_player.h"
#include "replay/scratch_folder.h"
#include "replay/written_files_check.h"

int ReplayInWindow(const char* path, const WindowReplayHost& host) {
    std::vector<replay::Command> commands;
    replay::ReplayPlan plan;
    std::string scratch;
    std::string error;
    if (!replay::LoadRecordingReportingProblems("zorva", path, &commands, &plan)) return 2;
    if (!replay::EnterScratchFolder(plan, &scratch, &error)) {
        std::fprintf(stderr, "zorva: %s\n", error.c_str());
        replay::RemoveScratchFolder(scratch);
        return 2;
    }
    // Comes before runGame because the Windows host's version only makes later OpenAudio calls
    // fail.
    if (!plan.soundDevice) host.keepAudioClosed();
    // The player passes its own address to the pacer, which can then ask it whether the replay was
    // stopped.
    replay::RecordingPlayer player(commands, plan.firstFrame, host.paceFrame, &player);
    player.Begin();
    bool started = false;
    const int code = host.runGame(&started);
    player.Finish();
    // The game's shutdown saved its files into the scratch folder.
    if (started && !player.Stopped()) replay::VerifyWrittenFiles(plan, stdout);
    std::fflush(stdout);
    replay::RemoveScratchFolder(scratch);
    return code;
}
