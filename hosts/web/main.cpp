// The browser host's entry point: the game starts once the player clicked
// the page open (so its sound may play), then runs one turn per animation
// frame and one at once on each press (hosts/web/press_turn.h). A tab
// can be closed without the program's shutdown, so the highscore table is
// saved as soon as a result enters it and both files when the page is
// hidden, not only at the end. The player's game is recorded and handed to
// the page at those same points; a recording given to the page is watched
// instead (hosts/web/web_watch.cpp).

#include <emscripten.h>

#include <cstring>

#include "app/program.h"
#include "hosts/web/web_host.h"
#include "hosts/web/web_input.h"
#include "hosts/web/web_pad.h"
#include "hosts/web/press_turn.h"

extern "C" void zorva_web_ended(int exitCode);

namespace {

enum class Phase { Waiting, Running, Ended };

constexpr uint32_t kTestStartTick = 1000000;  // as the headless driver
constexpr uint32_t kTestFrameMs = 16;

Phase g_phase = Phase::Waiting;
program::Flow g_flow = program::Flow::Other;

char g_toldName[20] = "";

// The page's controls follow the game's flow: it is told each change, and
// during a name entry the name as the game holds it (the page's field shows
// it at a size the picture on a phone does not).
void TellFlow() {
    const program::Flow flow = program::CurrentFlow();
    if (flow == program::Flow::NameEntry) {
        const char* name = program::PlayerName();
        if (flow != g_flow || std::strncmp(name, g_toldName, sizeof g_toldName) != 0) {
            std::strncpy(g_toldName, name, sizeof g_toldName - 1);
            zorva_web_name(g_toldName);
        }
    }
    if (flow == g_flow) return;
    g_flow = flow;
    zorva_web_flow(flow == program::Flow::Round ? 1 : flow == program::Flow::NameEntry ? 2 : 0);
}
void Finish() {
    g_phase = Phase::Ended;
    g_flow = program::Flow::Other;
    webhost::SetPressTurn(nullptr);
    zorva_web_flow(0);
    emscripten_cancel_main_loop();
    const int code = program::Shutdown();
    if (webhost::Watching())
        webhost::EndWatch();
    else
        webhost::EndSessionRecording();
    zorva_web_ended(code);
}

void RunTurn() {
    if (g_phase != Phase::Running) return;
    webhost::PollPad();
    const program::TurnResult result = program::Turn(false);
    if (program::SaveNewResults()) webhost::HandRecordingToPage();
    if (result == program::TurnResult::Quit) {
        Finish();
        return;
    }
    TellFlow();
    webhost::FeedAudio();
}

// A watched recording runs the frames that are due by its recorded pace (a
// recording made at a higher refresh rate runs several a display frame).
constexpr int kMostWatchedFramesATurn = 8;

void Turn() {
    if (!webhost::Watching()) {
        RunTurn();
        return;
    }
    for (int i = 0; i < kMostWatchedFramesATurn && webhost::WatchFrameDue(); ++i) RunTurn();
}

bool StartGame(int testMode) {
    if (testMode) webhost::UseVirtualClock(kTestStartTick);
    g_phase = Phase::Running;
    if (!program::Start()) {
        Finish();
        return false;
    }
    if (!testMode) {
        emscripten_set_main_loop(Turn, 0, 0);
        // A press runs the player's turn at once; a watched game keeps
        // its recorded pace.
        if (!webhost::Watching()) webhost::SetPressTurn(Turn);
    }
    return true;
}

}  // namespace

extern "C" {

// The player opened the game (or the test pacer did): start it. In test mode
// the clock is virtual and turns come from zorva_web_test_frames only.
EMSCRIPTEN_KEEPALIVE int zorva_web_begin(int testMode) {
    if (g_phase != Phase::Waiting) return 0;
    webhost::StartSessionRecording();
    if (!StartGame(testMode)) return 0;
    webhost::SessionStarted();
    return 1;
}

// Watches the recording of `size` bytes at `bytes` instead of playing (the
// page frees them after). In test mode it runs on the virtual clock, turns
// coming from zorva_web_test_frames. Returns 0 when it cannot be played:
// the page was told why.
EMSCRIPTEN_KEEPALIVE int zorva_web_watch(const uint8_t* bytes, int size, int testMode) {
    if (g_phase != Phase::Waiting) return 0;
    char reason[256];
    if (size < 0 || !webhost::LoadWatch(bytes, static_cast<size_t>(size), testMode != 0, reason,
                                        sizeof reason)) {
        zorva_web_watch_refused(size < 0 ? "the recording is too large" : reason);
        return 0;
    }
    webhost::BeginWatch();
    return StartGame(testMode) ? 1 : 0;
}

// Test mode: runs `count` turns, the virtual clock moving by the frame time
// before each frame. Returns 1 while the game runs.
EMSCRIPTEN_KEEPALIVE int zorva_web_test_frames(int count) {
    for (int i = 0; i < count && g_phase == Phase::Running; ++i) {
        // A watched recording moves the clock by its own recorded gaps.
        if (!webhost::Watching()) webhost::AdvanceBeforeFrame(kTestFrameMs);
        RunTurn();
    }
    return g_phase == Phase::Running ? 1 : 0;
}

// The page is being hidden or left: store what the game would store at its end.
EMSCRIPTEN_KEEPALIVE void zorva_web_page_hidden() {
    if (g_phase != Phase::Running) return;
    program::SaveFiles();
    webhost::HandRecordingToPage();
}

}  // extern "C"

int main() {
    webhost::ListenToPage();
    // The runtime stays: the page calls zorva_web_begin when clicked open.
    return 0;
}
