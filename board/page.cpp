/*
 * Builds the board's HTML page as one string. BoardPage writes the heading, a line that depends on
 * whether runs can be watched, then one table row per entry in the order given, passing names and
 * dates through EscapeHtml. No state is kept between calls.
 */
#include "board/page.h"

#include "board/links.h"

namespace board {

std::string EscapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Works byte by byte into a second string, so an ampersand it writes is not escaped again:
        // a<b becomes a&lt;b. The bytes of longer UTF-8 characters match no case and pass
        // unchanged.
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string BoardPage(const std::vector<Entry>& entries, int64_t total, bool canWatch) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<title>ZORVA board</title></head><body>\n<h1>ZORVA board</h1>\n<p>" +
        std::to_string(total) +
        " proven rounds. Every entry was replayed from its recording.</p>\n";
    page += canWatch ? "<p><a href=\"/play/\">Play ZORVA in the browser</a></p>\n"
                     : "<p>Watching in the browser is not available on this board: download a "
                       "recording and watch it in the game.</p>\n";
    page +=
        "<table>\n<tr><th>Place</th><th>Name</th><th>Kills</th><th>Points</th><th>Date</th>"
        "<th></th></tr>\n";
    // The total above is the caller's own count and may exceed these rows; without entries only
    // the heading row remains.
    for (const Entry& e : entries) {
        const std::string recording = RecordingLink(e.run);
        page += "<tr><td>" + std::to_string(e.place) + "</td><td>" + EscapeHtml(e.name) +
                "</td><td>" + std::to_string(e.kills) + "</td><td>" + std::to_string(e.points) +
                "</td><td>" + EscapeHtml(e.date) + "</td><td>" +
                (canWatch ? "<a href=\"/play/?watch=" + recording + "\">Watch</a> " : "") +
                "<a href=\"" + recording + "\">Recording</a></td></tr>\n";
    }
    return page + "</table>\n</body></html>\n";
}

}  // namespace board
