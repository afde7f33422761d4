#include "replay/recorded_input.h"

#include "platform/display_loss.h"
#include "platform/host.h"
#include "platform/win32/window.h"

namespace replay {

namespace {

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    platform::PostHostMessage(platform::MainWindow(), message, wParam, lParam);
}

}  // namespace

InputAct ActOutInput(const Command& c) {
    const int x = c.x;
    const int y = c.y;
    switch (c.type) {
        case CommandType::Press:
            Post(WM_LBUTTONDOWN, 0, MakeMouseLParam(x, y));
            return InputAct::Posted;
        case CommandType::RightPress:
            Post(WM_RBUTTONDOWN, 0, MakeMouseLParam(x, y));
            return InputAct::Posted;
        // Positions are the screen's, as the game took them: only clamped,
        // never mapped through the window the replay is shown in (a page
        // or a window larger than the screen would move them).
        case CommandType::Move:
            host::PostScreenMove(x, y);
            return InputAct::Posted;
        case CommandType::Click:
            host::PostScreenButton(host::MouseButton::Left, x, y);
            return InputAct::Posted;
        case CommandType::RightClick:
            host::PostScreenButton(host::MouseButton::Right, x, y);
            return InputAct::Posted;
        case CommandType::Key:
            Post(WM_KEYDOWN, static_cast<WPARAM>(c.key), 0);
            return InputAct::Posted;
        case CommandType::Type:
            for (unsigned char byte : c.text) Post(WM_CHAR, byte, 0);
            return c.text.empty() ? InputAct::Done : InputAct::Posted;
        case CommandType::Char:
            Post(WM_CHAR, static_cast<WPARAM>(c.character), 0);
            return InputAct::Posted;
        case CommandType::Activate:
            Post(WM_ACTIVATEAPP, static_cast<WPARAM>(c.on ? 1 : 0), 0);
            return InputAct::Posted;
        case CommandType::LoseSurfaces:
            // The same report a host makes when its display device takes
            // the surfaces' memory away.
            platform::ReportDisplayLoss();
            return InputAct::Done;
        default:
            return InputAct::None;
    }
}

}  // namespace replay
