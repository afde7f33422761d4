#include "replay/recorded_input.h"

#include "platform/display_loss.h"
#include "platform/host.h"
#include "platform/win32/window.h"

namespace {

void Post(UINT message, WPARAM wParam, LPARAM lParam) {
    platform::PostHostMessage(platform::MainWindow(), message, wParam, lParam);
}

}  // namespace

InputAct ActOutInput(const Command& c) {
    const int x = static_cast<int>(c.a);
    const int y = static_cast<int>(c.b);
    switch (c.type) {
        case CommandType::Press:
            Post(WM_LBUTTONDOWN, 0, MakeMouseLParam(x, y));
            return InputAct::Posted;
        case CommandType::RightPress:
            Post(WM_RBUTTONDOWN, 0, MakeMouseLParam(x, y));
            return InputAct::Posted;
        // The pointer goes through the hosts' own entry: the screen is the
        // whole window here, so positions are only clamped.
        case CommandType::Move:
            host::PostMouseMove(x, y);
            return InputAct::Posted;
        case CommandType::Click:
            host::PostMouseButton(host::MouseButton::Left, x, y);
            return InputAct::Posted;
        case CommandType::RightClick:
            host::PostMouseButton(host::MouseButton::Right, x, y);
            return InputAct::Posted;
        case CommandType::Key:
            Post(WM_KEYDOWN, static_cast<WPARAM>(c.a), 0);
            return InputAct::Posted;
        case CommandType::Type:
            for (unsigned char byte : c.text) Post(WM_CHAR, byte, 0);
            return c.text.empty() ? InputAct::Done : InputAct::Posted;
        case CommandType::Char:
            Post(WM_CHAR, static_cast<WPARAM>(c.a), 0);
            return InputAct::Posted;
        case CommandType::Activate:
            Post(WM_ACTIVATEAPP, static_cast<WPARAM>(c.a), 0);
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
