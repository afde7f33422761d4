#include "hosts/windows/xinput_pad.h"

#include <windows.h>
#include <xinput.h>

#include "app/program.h"
#include "hosts/pad_mapping.h"
#include "hosts/windows/xinput_state.h"

namespace winhost {
namespace {

using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);

bool g_loaded = false;
GetStateFn g_getState = nullptr;
int g_playing = -1;      // the user index of the playing controller
DWORD g_lastLookMs = 0;  // when the free slots were last looked at
DWORD g_lastReadMs = 0;
pad::PadMapping g_mapping;

constexpr DWORD kLookEveryMs = 1000;  // reading an empty slot is slow
constexpr const wchar_t* kDllNames[] = {L"xinput1_4.dll", L"xinput9_1_0.dll"};

// Only the system folder is searched: a DLL of that name beside the game
// is never loaded.
void Load() {
    g_loaded = true;
    for (const wchar_t* name : kDllNames) {
        HMODULE dll = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!dll) continue;
        g_getState = reinterpret_cast<GetStateFn>(
            reinterpret_cast<void*>(GetProcAddress(dll, "XInputGetState")));
        if (g_getState) return;
        FreeLibrary(dll);
    }
}

}  // namespace

void PollXInput() {
    if (!g_loaded) Load();
    if (!g_getState) return;
    const DWORD now = GetTickCount();
    XINPUT_STATE state{};
    if (g_playing < 0 && now - g_lastLookMs >= kLookEveryMs) {
        g_lastLookMs = now;
        for (DWORD user = 0; user < XUSER_MAX_COUNT && g_playing < 0; ++user)
            if (g_getState(user, &state) == ERROR_SUCCESS) g_playing = static_cast<int>(user);
    }
    pad::PadState reading{};
    if (g_playing >= 0) {
        if (g_getState(static_cast<DWORD>(g_playing), &state) == ERROR_SUCCESS) {
            const XINPUT_GAMEPAD& g = state.Gamepad;
            reading = PadStateFromXInput(
                XInputPad{g.wButtons, g.bLeftTrigger, g.bRightTrigger, g.sThumbLX, g.sThumbLY});
        } else {
            g_playing = -1;
            g_lastLookMs = now;
        }
    }
    const DWORD elapsed = now - g_lastReadMs;
    g_lastReadMs = now;
    pad::Feed(g_mapping, reading, elapsed, program::CurrentFlow() == program::Flow::NameEntry);
}

}  // namespace winhost
