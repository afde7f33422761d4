#include "store/options.h"

#include <cstdint>

#include "store/game_file.h"
#include "store/little_endian.h"

namespace {
constexpr int32_t DEFAULT_CROSSHAIR_STYLE = 1;
constexpr int OPTIONS_FILE_SIZE = 4;
}  // namespace

Options::Options() { InitOptions(*this); }

void InitOptions(Options& record) {
    record.crosshairStyle = DEFAULT_CROSSHAIR_STYLE;
    record.soundOn = 1;
    record.soundAvailable = 0;
}

void LoadOptions(Options& record, const char* fileName) {
    // A short file replaces only the low-order bytes it holds.
    uint8_t image[OPTIONS_FILE_SIZE];
    PutInt32LE(image, record.crosshairStyle);
    if (ReadGameFile(fileName, image, sizeof image) == 0) return;
    record.crosshairStyle = GetInt32LE(image);
    // A stored style outside 0..8 would draw a sprite beyond the
    // crosshairs. Such a style (the game never writes one) is read as the
    // default.
    if (record.crosshairStyle < 0 || record.crosshairStyle >= CROSSHAIR_STYLES)
        record.crosshairStyle = DEFAULT_CROSSHAIR_STYLE;
}

void SaveOptions(const Options& record, const char* fileName) {
    uint8_t image[OPTIONS_FILE_SIZE];
    PutInt32LE(image, record.crosshairStyle);
    SaveGameFile(fileName, image, sizeof image);
}
