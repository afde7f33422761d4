#pragma once
// The page's input events, handed to the game through platform/host.h.

namespace webhost {

// Registers the page's event callbacks; from then on input reaches the game.
void ListenToPage();

// True while the page is hidden (another tab, minimised).
bool PageHidden();

}  // namespace webhost
