#pragma once
// The player's settings and whether sound works. Only the crosshair style
// survives a restart, in the 4-byte options file.

#include <cstdint>

constexpr int32_t CROSSHAIR_STYLES = 9;
constexpr const char* OPTIONS_FILE_NAME = "ZORVA Optionen";

struct Options {
    int32_t crosshairStyle;  // 0..8
    int32_t soundOn;         // 1 while the player wants sound
    int32_t soundAvailable;  // 1 when the sound device opened at start-up

    Options();
};

void InitOptions(Options& record);
void LoadOptions(Options& record, const char* fileName);
void SaveOptions(const Options& record, const char* fileName);
