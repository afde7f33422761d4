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

    // The lines that hold the given key, in order ("state", "objects", ...).
    std::vector<nlohmann::json> With(const std::string& key) const;
    // The state lines (the ones that carry a "tick").
    std::vector<nlohmann::json> States() const;
};

DriverRun RunDriver(const std::string& script, const std::vector<std::string>& options = {});

// The script that plays the intro through to the menu (its timeline is 90
// steps of the 100-ms clock, about 6 frames of 16 ms each).
std::string ScriptToMenu();
