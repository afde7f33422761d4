#pragma once
// The board as a plain HTML page: place, name, kills, points, date, the
// recording and, when the board serves the browser build, a link that
// watches the run in it. Every text from the store is escaped.

#include <string>
#include <vector>

#include "board/store.h"

namespace board {

std::string EscapeHtml(const std::string& text);
std::string BoardPage(const std::vector<Entry>& entries, int64_t total, bool canWatch);

}  // namespace board
