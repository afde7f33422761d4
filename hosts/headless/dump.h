#pragma once
// What the driver writes besides the game's state (app/state_report.h): the
// shown frame as a BMP file, the mixed sound as a WAV file.

#include <cstdint>
#include <cstdio>

// Writes the last presented frame as a 640 x 480 8-bit BMP with its palette.
// False when no frame was presented yet or the file cannot be written.
bool WriteFrameBmp(const char* path);

// A 16-bit stereo WAV whose header is completed when it is closed.
std::FILE* OpenWav(const char* path, int sampleRate);
bool CloseWav(std::FILE* file, int sampleRate, uint64_t frames);
