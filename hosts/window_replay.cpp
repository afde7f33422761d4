#include "hosts/window_replay.h"

#include <cstdio>
#include <string>
#include <vector>

#include "replay/recording_player.h"
#include "replay/replay.h"

int ReplayInWindow(const char* path, const WindowReplayHost& host) {
    std::vector<Command> commands;
    ReplayPlan plan;
    std::string scratch;
    std::string error;
    if (!LoadRecordingTellingWhy("zorva", path, &commands, &plan)) return 2;
    if (!EnterScratchFolder(plan, &scratch, &error)) {
        std::fprintf(stderr, "zorva: %s\n", error.c_str());
        RemoveScratchFolder(scratch);
        return 2;
    }
    if (!plan.soundDevice) host.keepAudioClosed();
    RecordingPlayer player(commands, plan.firstFrame, host.paceFrame, &player);
    player.Begin();
    bool started = false;
    const int code = host.runGame(&started);
    player.Finish();
    // The game's shutdown saved its files into the scratch folder.
    if (started && !player.Stopped()) VerifyWrittenFiles(plan, stdout);
    std::fflush(stdout);
    RemoveScratchFolder(scratch);
    return code;
}
