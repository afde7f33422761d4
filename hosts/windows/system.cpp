// The Windows host's clock, message boxes, debugger output, the timer
// resolution and the host's close.

#include "hosts/windows/win_host.h"

#include <mmsystem.h>

#include "platform/host.h"
#include "hosts/windows/cp1252.h"

namespace {

constexpr int kCaptionUnits = 256;
constexpr int kTextUnits = 2048;

char16_t g_caption[kCaptionUnits];
char16_t g_text[kTextUnits];

bool g_fineTimer = false;

}  // namespace

namespace host {

uint32_t Ticks() { return GetTickCount(); }

// The game's texts are Windows-1252 bytes; the box shows them as such
// whatever code page the system runs with.
void ShowMessageBox(const char* caption, const char* text) {
    winhost::Cp1252ToUtf16(caption, g_caption, kCaptionUnits);
    winhost::Cp1252ToUtf16(text, g_text, kTextUnits);
    const HWND owner = winhost::Window();
    MessageBoxW(owner && IsWindowVisible(owner) ? owner : nullptr,
                reinterpret_cast<const wchar_t*>(g_text),
                reinterpret_cast<const wchar_t*>(g_caption), MB_OK | MB_SETFOREGROUND);
}

void DebugOutput(const char* text) {
    if (text) OutputDebugStringA(text);
}

}  // namespace host

namespace winhost {

void UseFineTimer() {
    if (g_fineTimer) return;
    timeBeginPeriod(1);
    g_fineTimer = true;
}

void CloseHost() {
    ShutdownWindow();
    ShutdownReplay();
    if (g_fineTimer) timeEndPeriod(1);
    g_fineTimer = false;
}

}  // namespace winhost
