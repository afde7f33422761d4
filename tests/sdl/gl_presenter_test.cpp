// The GPU presenter draws exactly what the CPU conversion makes: frames are
// presented through GlPresent on a real OpenGL window, the back buffer is
// read at the moment the presenter swaps it, and every pixel of the window
// is compared with the CPU converter's ARGB copy of the same frame and
// palette (black outside the frame's rectangle); at a scale that is no
// whole number, with SDL's software scaling of that copy, as the CPU path
// shows it.
//
// The back buffer is read just before the swap: the link wraps
// SDL_GL_SwapWindow (-Wl,--wrap, see CMakeLists.txt), so the presenter runs
// unchanged. Before the swap the back buffer holds exactly what was drawn;
// after it the back buffer is undefined, and the front is the X window
// itself, read back through the server and subject to what covers it.
//
// Exits with 77 (skipped) where there is no display or no usable OpenGL.

#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/host.h"
#include "hosts/frame_changes.h"
#include "hosts/sdl/gl_presenter.h"
#include "hosts/sdl/shown_picture.h"
#include "hosts/sdl/video_driver_rule.h"

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);
extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window);

namespace {

constexpr int kW = platform::FrameChanges::kWidth;
constexpr int kH = platform::FrameChanges::kHeight;
// Surfaces may be wider than a row; the padding holds a value no row uses
// at that place, so reading it as pixels shows.
constexpr int kPitch = kW + 32;
constexpr uint8_t kPadding = 0xA5;

using Palette = std::array<host::Rgb, 256>;

// The few GL calls the read-back needs, looked up like the presenter's own.
struct ReadCalls {
    void(APIENTRY* ReadBuffer)(GLenum);
    void(APIENTRY* ReadPixels)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    void(APIENTRY* PixelStorei)(GLenum, GLint);
    void(APIENTRY* GetIntegerv)(GLenum, GLint*);
    GLenum(APIENTRY* GetError)();
    const GLubyte*(APIENTRY* GetString)(GLenum);
    void(APIENTRY* ActiveTexture)(GLenum);
    void(APIENTRY* TexSubImage2D)(GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum,
                                  const void*);
};
ReadCalls g_read{};

template <typename F>
bool Load(F& f, const char* name) {
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return f != nullptr;
}

bool LoadReadCalls() {
    return Load(g_read.ReadBuffer, "glReadBuffer") && Load(g_read.ReadPixels, "glReadPixels") &&
           Load(g_read.PixelStorei, "glPixelStorei") && Load(g_read.GetIntegerv, "glGetIntegerv") &&
           Load(g_read.GetError, "glGetError") && Load(g_read.GetString, "glGetString") &&
           Load(g_read.ActiveTexture, "glActiveTexture") &&
           Load(g_read.TexSubImage2D, "glTexSubImage2D");
}

// What the last swap found in the back buffer: RGBA rows, bottom row first.
struct Capture {
    int swaps = 0;
    int width = 0;
    int height = 0;
    GLenum error = GL_NO_ERROR;  // the first GL error the presenter left
    std::vector<uint8_t> rgba;
};
Capture g_capture;

}  // namespace

namespace {

// Reads the back buffer as it is now into the capture.
void ReadBackBuffer(SDL_Window* window) {
    Capture& c = g_capture;
    c.error = g_read.GetError();
    while (g_read.GetError() != GL_NO_ERROR) {
    }
    SDL_GL_GetDrawableSize(window, &c.width, &c.height);
    c.rgba.assign(static_cast<size_t>(c.width) * c.height * 4, 0);
    GLint pack = 4;
    g_read.GetIntegerv(GL_PACK_ALIGNMENT, &pack);
    g_read.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g_read.ReadBuffer(GL_BACK);
    g_read.ReadPixels(0, 0, c.width, c.height, GL_RGBA, GL_UNSIGNED_BYTE, c.rgba.data());
    g_read.PixelStorei(GL_PACK_ALIGNMENT, pack);
    if (c.error == GL_NO_ERROR) c.error = g_read.GetError();
}

// Whether the presenter may show frames by copying rows (the default run)
// or must swap (the run given --swaps-only).
bool g_allowRowCopies = true;

}  // namespace

extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    ReadBackBuffer(window);
    ++g_capture.swaps;
    __real_SDL_GL_SwapWindow(window);
}

namespace {

// A frame of indices at kPitch bytes a row, padding included.
struct Frame {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(static_cast<size_t>(kPitch) * kH, kPadding);
    uint8_t& At(int x, int y) { return bytes[static_cast<size_t>(y) * kPitch + x]; }
    const uint8_t* Data() const { return bytes.data(); }
};

struct Random {
    uint32_t state;
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

// Every row holds every index, each one column further than the row above.
Frame SweepFrame() {
    Frame f;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) f.At(x, y) = static_cast<uint8_t>(x + y);
    return f;
}

Frame RandomFrame(uint32_t seed) {
    Frame f;
    Random r{seed};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) f.At(x, y) = static_cast<uint8_t>(r.Next() >> 24);
    return f;
}

// Every channel runs through all 256 values and no two entries are alike.
Palette RampPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i)
        p[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                static_cast<uint8_t>(i * 167 + 13)};
    return p;
}

// Only the ends of each channel and their neighbours, where normalising by
// 255 or 256 and missing a texel's centre show first.
Palette EndsPalette() {
    static const uint8_t kEnds[4] = {0, 255, 1, 254};
    Palette p;
    for (int i = 0; i < 256; ++i) p[i] = {kEnds[i & 3], kEnds[(i >> 2) & 3], kEnds[(i >> 4) & 3]};
    return p;
}

Palette RandomPalette(uint32_t seed) {
    Palette p;
    Random r{seed};
    for (auto& c : p) {
        const uint32_t v = r.Next();
        c = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16)};
    }
    return p;
}

// A drawable and where the frame sits in it (top-left origin).
struct Layout {
    const char* name;
    int width, height;
    SDL_Rect frame;
};

// Unscaled in a window of the frame's size; unscaled with bars of unequal
// size on all four sides (a flipped vertical offset shows); twice, with
// one pixel more below than above.
const Layout kExact{"Exact", kW, kH, {0, 0, kW, kH}};
const Layout kBars{"Bars", 700, 500, {37, 5, kW, kH}};
const Layout kTwice{"Twice", 1301, 1003, {10, 21, 2 * kW, 2 * kH}};
// The scales the letterbox gives on common desktops below twice the frame:
// 1280 x 720 (1.5, where pixel centres fall on the lines between game
// pixels), 1366 x 768 (1.6) and 1600 x 900 (1.875). (At odd frame widths
// such as 1279 SDL's 16.16 fixed-point stepping drifts by a few lines from
// the exact centres the presenter uses, so those are no reference.)
const Layout kHalf{"OneAndAHalf", 1280, 720, {160, 0, 960, 720}};
const Layout kSixth{"OnePointSix", 1366, 768, {171, 0, 1024, 768}};
const Layout kEighths{"FifteenEighths", 1600, 900, {200, 0, 1200, 900}};

bool WholeScale(const SDL_Rect& f) {
    return f.w % kW == 0 && f.h % kH == 0 && f.w / kW == f.h / kH;
}

// What the CPU path shows when SDL scales in software: the converter's ARGB
// frame as a texture, copied into the rectangle on black, nearest sampled.
// XRGB rows, top first; empty when SDL fails.
std::vector<uint32_t> SoftwareScaled(const uint32_t* argb, const Layout& layout) {
    std::vector<uint32_t> out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, kW, kH)
                                    : nullptr;
    if (texture && SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest) == 0 &&
        SDL_UpdateTexture(texture, nullptr, argb, kW * 4) == 0 &&
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer) == 0 &&
        SDL_RenderCopy(renderer, texture, nullptr, &layout.frame) == 0) {
        SDL_RenderPresent(renderer);
        out.resize(static_cast<size_t>(layout.width) * layout.height);
        for (int y = 0; y < layout.height; ++y) {
            const uint8_t* bytes = static_cast<const uint8_t*>(surface->pixels);
            const uint32_t* row =
                reinterpret_cast<const uint32_t*>(bytes + static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < layout.width; ++x)
                out[static_cast<size_t>(y) * layout.width + x] = row[x] & 0xFFFFFFu;
        }
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    return out;
}

class GlPresenterTest : public ::testing::Test {
protected:
    void TearDown() override {
        sdlhost::CloseGlPresenter();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }

    // A window of the layout's size with the presenter open on it.
    void Open(const Layout& layout) {
        layout_ = layout;
        window_ = SDL_CreateWindow("zorva gl presenter test", 0, 0, layout.width, layout.height,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        ASSERT_TRUE(sdlhost::OpenGlPresenter(window_, g_allowRowCopies));
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        ASSERT_EQ(w, layout.width);
        ASSERT_EQ(h, layout.height);
    }

    // Presents the frame through the GPU path and the CPU converter, then
    // compares the back buffer with the converter's pixels: as it was
    // swapped, or, where rows are copied instead, as the presenter keeps it.
    ::testing::AssertionResult Present(const Frame& frame, const Palette& palette) {
        cpu_->Convert(frame.Data(), kPitch, palette.data());
        const int swapsBefore = g_capture.swaps;
        if (!sdlhost::GlPresent(frame.Data(), kPitch, palette.data(), layout_.frame, layout_.width,
                                layout_.height))
            return ::testing::AssertionFailure() << "GlPresent said it left the last picture";
        // Copying rows, the presenter swaps only while the window settles;
        // a copy leaves the back buffer as drawn, to be read now.
        const bool copies = sdlhost::GlPresenterCopiesRows();
        const int swaps = g_capture.swaps - swapsBefore;
        if (copies ? swaps > 1 : swaps != 1)
            return ::testing::AssertionFailure() << "GlPresent swapped " << swaps << " times";
        if (swaps == 0) ReadBackBuffer(window_);
        if (g_capture.error != GL_NO_ERROR)
            return ::testing::AssertionFailure() << "GL error 0x" << std::hex << g_capture.error;
        return MatchesCpu();
    }

    // Presents the frame until the window has settled, as the presenter
    // draws every frame whole for a while after a new size or a lost
    // picture.
    void Settle(const Frame& frame, const Palette& palette) {
        for (int i = 0; i < sdlhost::ShownPicture::kSettleFrames; ++i)
            sdlhost::GlPresent(frame.Data(), kPitch, palette.data(), layout_.frame, layout_.width,
                               layout_.height);
    }

    // Presents a frame the presenter should leave showing: no swap.
    ::testing::AssertionResult LeftShowing(const Frame& frame, const Palette& palette) {
        const int swapsBefore = g_capture.swaps;
        if (sdlhost::GlPresent(frame.Data(), kPitch, palette.data(), layout_.frame, layout_.width,
                               layout_.height))
            return ::testing::AssertionFailure() << "GlPresent said it drew";
        if (g_capture.swaps != swapsBefore)
            return ::testing::AssertionFailure() << "GlPresent swapped";
        return ::testing::AssertionSuccess();
    }

    // At a whole scale every game pixel is a square block of its colour; at
    // any other scale the picture is the one SDL's software scaling makes.
    ::testing::AssertionResult MatchesCpu() const {
        const Capture& c = g_capture;
        const SDL_Rect& f = layout_.frame;
        const bool whole = WholeScale(f);
        const int scale = f.w / kW;
        std::vector<uint32_t> scaled;
        if (!whole) {
            scaled = SoftwareScaled(cpu_->Pixels(), layout_);
            if (scaled.empty())
                return ::testing::AssertionFailure() << "SDL did not scale: " << SDL_GetError();
        }
        if (c.width != layout_.width || c.height != layout_.height)
            return ::testing::AssertionFailure() << "read back " << c.width << "x" << c.height;
        int wrong = 0;
        std::ostringstream first;
        for (int y = 0; y < c.height; ++y) {
            const uint8_t* row = &c.rgba[static_cast<size_t>(c.height - 1 - y) * c.width * 4];
            for (int x = 0; x < c.width; ++x) {
                uint32_t want = 0;  // the bars are black
                const bool inFrame = x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h;
                if (!whole)
                    want = scaled[static_cast<size_t>(y) * c.width + x];
                else if (inFrame)
                    want = cpu_->Pixels()[((y - f.y) / scale) * kW + (x - f.x) / scale];
                const uint32_t got = static_cast<uint32_t>(row[x * 4]) << 16 |
                                     static_cast<uint32_t>(row[x * 4 + 1]) << 8 | row[x * 4 + 2];
                if (got == (want & 0xFFFFFFu)) continue;
                if (wrong++ < 5) {
                    char line[160];
                    std::snprintf(line, sizeof line, "\n  drawable %d,%d (%s): want %06X got %06X",
                                  x, y, inFrame ? "frame" : "bar", want & 0xFFFFFFu, got);
                    first << line;
                }
            }
        }
        if (wrong == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << wrong << " of " << c.width * c.height << " pixels differ" << first.str();
    }

    SDL_Window* window_ = nullptr;
    Layout layout_ = kExact;
    std::unique_ptr<platform::CpuFrameConverter> cpu_ =
        std::make_unique<platform::CpuFrameConverter>(platform::PixelOrder::Argb8888);
};

// One still frame in each layout: every index in use, the channels' ends.
enum class Pattern { SweepRamp, SweepEnds, RandomRandom };

struct StillCase {
    Pattern pattern;
    const Layout* layout;
};

void PrintTo(const StillCase& c, std::ostream* os) { *os << c.layout->name; }

class GlPresenterStill : public GlPresenterTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(GlPresenterStill, MatchesTheCpuConversion) {
    const StillCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Open(*c.layout));
    switch (c.pattern) {
        case Pattern::SweepRamp:
            EXPECT_TRUE(Present(SweepFrame(), RampPalette()));
            break;
        case Pattern::SweepEnds:
            EXPECT_TRUE(Present(SweepFrame(), EndsPalette()));
            break;
        case Pattern::RandomRandom:
            EXPECT_TRUE(Present(RandomFrame(7), RandomPalette(11)));
            break;
    }
}

std::vector<StillCase> StillCases() {
    std::vector<StillCase> cases;
    for (const Layout* l : {&kExact, &kBars, &kTwice, &kHalf, &kSixth, &kEighths})
        for (Pattern p : {Pattern::SweepRamp, Pattern::SweepEnds, Pattern::RandomRandom})
            cases.push_back({p, l});
    return cases;
}

std::string StillName(const ::testing::TestParamInfo<StillCase>& info) {
    static const char* const kNames[] = {"SweepRamp", "SweepEnds", "RandomRandom"};
    return std::string(kNames[static_cast<int>(info.param.pattern)]) + info.param.layout->name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlPresenterStill, ::testing::ValuesIn(StillCases()), StillName);

// The palette changes under an unchanged frame: only the palette goes up.
TEST_F(GlPresenterTest, NewPaletteUnderTheSameFrame) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    const Frame frame = SweepFrame();
    EXPECT_TRUE(Present(frame, RampPalette()));
    EXPECT_TRUE(Present(frame, EndsPalette()));
    EXPECT_TRUE(Present(frame, RandomPalette(3)));
    EXPECT_TRUE(Present(frame, RampPalette()));
}

// A few scattered rows change (the first, the last, single pixels at a
// row's ends): the upload covers them and leaves no stale row behind.
TEST_F(GlPresenterTest, FewChangedRows) {
    ASSERT_NO_FATAL_FAILURE(Open(kTwice));
    const Palette palette = RampPalette();
    Frame frame = RandomFrame(5);
    EXPECT_TRUE(Present(frame, palette));
    Settle(frame, palette);
    for (int x = 0; x < kW; ++x) {
        frame.At(x, 0) ^= 0x80;
        frame.At(x, kH - 1) ^= 0x01;
    }
    frame.At(kW - 1, 123) ^= 0x40;
    frame.At(0, 321) ^= 0x02;
    EXPECT_TRUE(Present(frame, palette));
    frame.At(kW / 2, kH / 2) ^= 0xFF;  // one pixel in the middle
    EXPECT_TRUE(Present(frame, palette));
}

// A frame and palette the same as the last, for the same rectangle, leave
// the last picture showing: no draw, no swap. Anything new draws again:
// one changed pixel, a new palette, or the window asking for its picture.
TEST_F(GlPresenterTest, UnchangedFrameIsLeftShowing) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    Frame frame = RandomFrame(8);
    const Palette palette = RampPalette();
    EXPECT_TRUE(Present(frame, palette));
    Settle(frame, palette);
    EXPECT_TRUE(LeftShowing(frame, palette));
    EXPECT_TRUE(LeftShowing(frame, palette));
    frame.At(kW - 1, kH - 1) ^= 0x01;
    EXPECT_TRUE(Present(frame, palette));
    EXPECT_TRUE(LeftShowing(frame, palette));
    EXPECT_TRUE(Present(frame, EndsPalette()));
    EXPECT_TRUE(LeftShowing(frame, EndsPalette()));
    sdlhost::GlPresenterRedraw();
    EXPECT_TRUE(Present(frame, EndsPalette()));
    Settle(frame, EndsPalette());
    EXPECT_TRUE(LeftShowing(frame, EndsPalette()));
}

// The same frame into another rectangle (the window changed size) is drawn.
TEST_F(GlPresenterTest, UnchangedFrameInANewPlaceIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    const Frame frame = SweepFrame();
    const Palette palette = RampPalette();
    EXPECT_TRUE(Present(frame, palette));
    Settle(frame, palette);
    layout_.frame.x += 2;
    EXPECT_TRUE(Present(frame, palette));
    Settle(frame, palette);
    EXPECT_TRUE(LeftShowing(frame, palette));
}

// Rows and palette change together, over a run of frames, in each layout:
// where only rows changed, only the drawable rows showing them are redrawn.
class GlPresenterRun : public GlPresenterTest,
                       public ::testing::WithParamInterface<const Layout*> {};

TEST_P(GlPresenterRun, RowsAndPaletteChangeTogether) {
    ASSERT_NO_FATAL_FAILURE(Open(*GetParam()));
    Random r{99};
    Frame frame = SweepFrame();
    Palette palette = RampPalette();
    EXPECT_TRUE(Present(frame, palette));
    Settle(frame, palette);
    const int swapsBefore = g_capture.swaps;
    for (int step = 0; step < 12; ++step) {
        const int rows = 1 + static_cast<int>(r.Next() % 6);
        for (int i = 0; i < rows; ++i) {
            const int y = static_cast<int>(r.Next() % kH);
            const int x0 = static_cast<int>(r.Next() % kW);
            const int x1 = x0 + static_cast<int>(r.Next() % (kW - x0));
            for (int x = x0; x <= x1; ++x) frame.At(x, y) = static_cast<uint8_t>(r.Next() | 1);
        }
        if (r.Next() % 4 == 0) palette = RandomPalette(r.Next() | 1);
        EXPECT_TRUE(Present(frame, palette)) << "step " << step;
    }
    // A single row at each edge of the frame, where the widened band is
    // clipped.
    for (int y : {0, kH - 1, 1, kH - 2}) {
        for (int x = 0; x < kW; ++x) frame.At(x, y) ^= 0x5A;
        EXPECT_TRUE(Present(frame, palette)) << "row " << y;
    }
    if (sdlhost::GlPresenterCopiesRows()) {
        EXPECT_EQ(g_capture.swaps, swapsBefore) << "a settled window swapped";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, GlPresenterRun,
                         ::testing::Values(&kExact, &kBars, &kTwice, &kHalf, &kSixth, &kEighths),
                         [](const ::testing::TestParamInfo<const Layout*>& layout) {
                             return std::string(layout.param->name);
                         });

// After Forget the next frame and palette go up whole. The test overwrites
// both textures behind the presenter's back, as a lost context would.
TEST_F(GlPresenterTest, ForgetUploadsEverythingAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    const Frame frame = RandomFrame(21);
    const Palette palette = RandomPalette(22);
    EXPECT_TRUE(Present(frame, palette));

    // The presenter leaves its indices bound on unit 0, the palette on 1.
    const std::vector<uint8_t> zeros(static_cast<size_t>(kW) * kH, 0);
    const std::vector<uint8_t> white(256 * 3, 0xFF);
    g_read.ActiveTexture(GL_TEXTURE1);
    g_read.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_BYTE, white.data());
    g_read.ActiveTexture(GL_TEXTURE0);
    g_read.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kW, kH, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                         zeros.data());
    ASSERT_EQ(g_read.GetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Unchanged input uploads nothing, so a redraw shows the overwritten
    // textures.
    sdlhost::GlPresenterRedraw();
    ASSERT_FALSE(Present(frame, palette)) << "the overwritten textures did not show";

    sdlhost::GlPresenterForget();
    EXPECT_TRUE(Present(frame, palette));
}

// The window changes size under an unchanged frame (Alt+Enter, or the
// player resizing it): the frame is drawn whole into the new size, and
// changed rows after it land in the right place.
TEST_F(GlPresenterTest, WindowThatChangedSizeIsDrawnWhole) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    Frame frame = RandomFrame(31);
    const Palette palette = EndsPalette();
    EXPECT_TRUE(Present(frame, palette));
    for (const Layout* next : {&kTwice, &kSixth, &kExact}) {
        SDL_SetWindowSize(window_, next->width, next->height);
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        ASSERT_EQ(w, next->width);
        ASSERT_EQ(h, next->height);
        layout_ = *next;
        EXPECT_TRUE(Present(frame, palette)) << next->name;
        Settle(frame, palette);
        for (int row : {200, 201}) {
            for (int x = 0; x < kW; x += 3) frame.At(x, row) ^= 0x21;
            EXPECT_TRUE(Present(frame, palette)) << next->name << ", row " << row;
        }
    }
}

// Full screen, as Alt+Enter switches. Without a window manager SDL may
// report the full-screen size while the X server keeps the window as it
// was, and a software rasterizer's back buffer keeps the window's size.
// The presenter must then go on swapping whole frames: copying rows of
// the reported size from that buffer is refused by the X server with an
// error that ends the program.
TEST_F(GlPresenterTest, SizeTheServerHasNotGivenIsNotCopied) {
    ASSERT_NO_FATAL_FAILURE(Open(kBars));
    Frame frame = RandomFrame(41);
    const Palette palette = RandomPalette(42);
    EXPECT_TRUE(Present(frame, palette));
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    layout_ = Layout{"FullScreen", w, h, {(w - h * 4 / 3) / 2, 0, h * 4 / 3, h}};
    Settle(frame, palette);
    for (int row : {300, 301}) {
        for (int x = 0; x < kW; x += 5) frame.At(x, row) ^= 0x42;
        EXPECT_TRUE(sdlhost::GlPresent(frame.Data(), kPitch, palette.data(), layout_.frame,
                                       layout_.width, layout_.height));
    }
    EXPECT_EQ(g_read.GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Closing and opening the presenter again starts from new, empty textures:
// the same frame as before must go up again.
TEST_F(GlPresenterTest, ReopenedPresenterUploadsTheSameFrame) {
    ASSERT_NO_FATAL_FAILURE(Open(kExact));
    const Frame frame = SweepFrame();
    const Palette palette = EndsPalette();
    EXPECT_TRUE(Present(frame, palette));
    sdlhost::CloseGlPresenter();
    ASSERT_TRUE(sdlhost::OpenGlPresenter(window_, g_allowRowCopies));
    EXPECT_TRUE(Present(frame, palette));
}

// Whether the presenter, left to choose, copies rows on this display.
bool g_probeCopiedRows = false;

// Why the comparison cannot run here, or null when it can: an X11 or
// Wayland display, the presenter's OpenGL, eight bits a channel.
const char* Unusable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return "SDL has no video";
    if (!sdlhost::VideoDriverAllowed(SDL_GetCurrentVideoDriver(), nullptr))
        return "no X11 or Wayland display";
    SDL_Window* window =
        SDL_CreateWindow("zorva gl probe", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return "no OpenGL window";
    const char* why = nullptr;
    if (!sdlhost::OpenGlPresenter(window)) {
        why = "the presenter found no usable OpenGL";
    } else {
        g_probeCopiedRows = sdlhost::GlPresenterCopiesRows();
        int r = 0, g = 0, b = 0;
        SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
        SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
        SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
        if (r < 8 || g < 8 || b < 8) {
            why = "fewer than eight bits a channel";
        } else if (!LoadReadCalls()) {
            why = "no glReadPixels";
        } else {
            const GLubyte* renderer = g_read.GetString(GL_RENDERER);
            std::printf("OpenGL renderer: %s\n",
                        renderer ? reinterpret_cast<const char*>(renderer) : "?");
        }
        sdlhost::CloseGlPresenter();
    }
    SDL_DestroyWindow(window);
    return why;
}

}  // namespace

// --swaps-only: the presenter must swap whole frames. --row-copies: the
// run is for the presenter that copies changed rows, and is skipped where
// the OpenGL does not offer that. --swaps-here: left to choose, the
// presenter must swap on this display (a context made through EGL).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    bool needRowCopies = false;
    bool forbidRowCopies = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--swaps-only") == 0) g_allowRowCopies = false;
        if (std::strcmp(argv[i], "--row-copies") == 0) needRowCopies = true;
        if (std::strcmp(argv[i], "--swaps-here") == 0) forbidRowCopies = true;
    }
    const char* why = Unusable();
    if (!why && forbidRowCopies && g_probeCopiedRows) {
        std::printf("the presenter copies rows where it must swap\n");
        SDL_Quit();
        return 1;
    }
    if (!why && needRowCopies && !g_probeCopiedRows)
        why = "this OpenGL is not drawn on the CPU or cannot copy part of the back buffer";
    if (why) {
        std::printf("skipped: %s\n", why);
        SDL_Quit();
        return 77;
    }
    std::printf("frames shown by %s\n",
                g_allowRowCopies && g_probeCopiedRows ? "copying changed rows" : "swapping");
    const int result = RUN_ALL_TESTS();
    SDL_Quit();
    return result;
}
