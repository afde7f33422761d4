#include "bench/present_work.h"

#include "hosts/frame_changes.h"

namespace bench {

namespace {
platform::FrameChanges g_changes;
platform::CpuFrameConverter g_converter(platform::PixelOrder::Argb8888);
}  // namespace

// The GPU path's CPU side: find the changed rows and the palette change; the
// kept indices are what is uploaded.
void PresenterWork(const uint8_t* pixels, int pitch, const host::Rgb palette[256]) {
    g_changes.TakePalette(palette);
    const platform::RowSpan span = g_changes.TakeFrame(pixels, pitch);
    benchmark_sink = span.end;
}

void CpuConversion(const uint8_t* pixels, int pitch, const host::Rgb palette[256]) {
    const platform::RowSpan span = g_converter.Convert(pixels, pitch, palette);
    benchmark_sink = span.end;
}

int benchmark_sink = 0;

}  // namespace bench
