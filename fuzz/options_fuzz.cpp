// The options reader over any file: the crosshair style read from it must
// be one of the nine, is drawn where the mouse is, and survives a save and
// a second read. The file is never a compiled-in resource.

#include <cstddef>
#include <cstdint>

#include "app/globals.h"
#include "fuzz/fuzz_input.h"
#include "gfx/display.h"
#include "gfx/sprites.h"
#include "store/options.h"

namespace {

constexpr char kFile[] = "FUZZ Optionen";
constexpr char kCopy[] = "FUZZ Optionen copy";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::EnterScratchFolder(argc, argv);
    fuzz::Require(InitDisplay(nullptr) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInputFile(kFile, data, size);
    InitOptions(options);
    LoadOptions(options, kFile);
    fuzz::Require(options.crosshairStyle >= 0 && options.crosshairStyle < CROSSHAIR_STYLES);
    DrawSprite(320 - 7, 240 - 7, SPR_CROSSHAIR_FIRST + options.crosshairStyle);

    SaveOptions(options, kCopy);
    Options reread;
    InitOptions(reread);
    reread.crosshairStyle = CROSSHAIR_STYLES;  // a value no read may leave
    LoadOptions(reread, kCopy);
    fuzz::Require(reread.crosshairStyle == options.crosshairStyle);
    return 0;
}
