#pragma once
// Runs zorva-headless on a script in the current directory and collects what
// it printed: every JSON line parsed, standard error as text, the exit code.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct DriverRun {
    int exitCode = -1;
    std::vector<nlohmann::json> lines;  // every stdout line, parsed
    std::string errors;                 // standard error
    std::string output;                 // standard output, byte for byte

    // The lines that hold the given key, in order ("state", "objects", ...).
    std::vector<nlohmann::json> With(const std::string& key) const;
    // The state lines (the ones that carry a "tick").
    std::vector<nlohmann::json> States() const;
};

// A run that takes longer than five minutes is stopped (exit code 124).
DriverRun RunDriver(const std::string& script, const std::vector<std::string>& options = {});
// Runs the driver with exactly these arguments (a recording to replay, say).
DriverRun RunDriverWith(const std::vector<std::string>& arguments);

// At the default 16 ms a frame the 100-ms clock fires every 7th frame, so the
// intro's 90 steps end and the menu begins in frame 1 + 89 * 7.
constexpr int kMenuFrame = 624;

// The script that plays the intro through to the menu, with a margin.
std::string ScriptToMenu();
