#include "bench/present_work.h"

#include "platform/sdl/palette_lut.h"

namespace bench {

namespace {
uint32_t g_table[256];
uint32_t g_texels[backend::kScreenWidth * backend::kScreenHeight];
}  // namespace

void CpuConversion(const uint8_t* pixels, int pitch, const backend::Rgb palette[256]) {
    sdlhost::BuildArgbTable(palette, g_table);
    sdlhost::ConvertIndexedFrame(pixels, pitch, g_table, reinterpret_cast<uint8_t*>(g_texels),
                                 backend::kScreenWidth * 4, backend::kScreenWidth,
                                 backend::kScreenHeight);
}

void PresenterWork(const uint8_t* pixels, int pitch, const backend::Rgb palette[256]) {
    CpuConversion(pixels, pitch, palette);
}

}  // namespace bench
