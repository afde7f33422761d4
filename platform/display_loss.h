#pragma once
// The host can take the display's memory away (the SDL renderer losing its
// textures). The back end reports it here; the drawing layer registers the
// handler that marks its surfaces lost.

namespace platform {

void SetDisplayLossHandler(void (*handler)());
void ReportDisplayLoss();

}  // namespace platform
