#pragma once
// What a shown frame must hold, worked out independently of the game's own
// drawing code: the pictures read straight from assets/, their colours
// matched into the title picture's palette by the nearest-colour rule, and
// small models of the sprite copy and the font, with the places the fixed
// random sequence gives the craters. Tests compose the expected frame on a
// Canvas and compare it with the frame the driver wrote. The falling drops
// are not composed: where they fall is pinned by the hashes of
// tests/driver/golden.txt, and a comparison leaves out the pixels that
// show a drop.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/picture.h"

// The game's pictures in the game palette (the title picture's table).
struct Art {
    std::array<Rgb, 256> palette{};
    Picture title;  // BMP1, already in the game palette
    Picture help;   // BMP2, converted
    Picture sheet;  // BMP3, converted
    uint8_t black = 0, white = 0;
    bool ok = false;
};
const Art& GameArt();

// The sprite number of a character of the font, or -1 (space, missing).
int GlyphOf(char c);

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

class Canvas {
public:
    Canvas() : pixels_(kScreenW * kScreenH, 0) {}
    explicit Canvas(const Picture& background) : pixels_(background.pixels) {}

    uint8_t At(int x, int y) const { return pixels_[y * kScreenW + x]; }
    void Set(int x, int y, uint8_t v) { pixels_[y * kScreenW + x] = v; }
    void Fill(uint8_t v) { pixels_.assign(pixels_.size(), v); }
    void Load(const Picture& background) { pixels_ = background.pixels; }

    // A sheet rectangle (corners inclusive) at (x, y), skipping pixels equal
    // to key; refused whole when it does not fit. True when drawn.
    bool Blit(int x, int y, int left, int top, int right, int bottom, uint8_t key);
    // One 16 x 16 cell with the black key, clipped at the screen edges the
    // way sprites are.
    void Sprite(int x, int y, int sprite);
    // Text centred on x 320 as the screens draw it.
    void CentredText(int y, const std::string& text, int charWidth);

private:
    std::vector<uint8_t> pixels_;
};

// "" when the shot shows exactly the canvas, else how many pixels differ
// and where the first few are.
std::string Differences(const Picture& shot, const Canvas& want);
// The same over a rectangle only (right and bottom exclusive).
std::string DifferencesIn(const Picture& shot, const Canvas& want, int left, int top, int right,
                          int bottom);

// Pixels of the shot that differ from the canvas and do not show a drop
// (sprite 155's colours) over the rows above `rows`: "" when none, else
// how many and where the first few are. *dropPixels (when given) counts
// the differing pixels that do show a drop.
std::string DifferencesBesideDrops(const Picture& shot, const Canvas& want, int rows,
                                   long* dropPixels = nullptr);

// When the frame driver's clocks fire, by frame number from 1: all three in
// the first frame, then each after more than its period has passed. At the
// driver's default 16 ms a frame that is every 2nd frame for the 20-ms
// clock, every 7th for the 100-ms and every 63rd for the one-second clock;
// at 200 ms every frame, every frame and every 6th. (The clock itself is
// tested in tests/app/clock_test.cpp.)
struct TickSchedule {
    int every20, every100, every1000;
};
// The schedule for 16 or 200 ms a frame; the tests use no other.
TickSchedule TicksFor(int frameMs);
inline bool Fires(int frame, int every) { return (frame - 1) % every == 0; }

// The ten craters of the intro, in the order they are drawn, at the places
// the first twenty numbers of the fixed sequence give (y drawn first, then
// x). Three overhang the screen's edge and are left out.
struct Crater {
    int x, y;
};
extern const Crater kCraters[10];

// The title as the first intro run leaves it, with the stripe and the
// craters.
Canvas DecoratedTitle();

// The four menu items with `selection` marked.
void DrawMenuItems(Canvas& canvas, int selection);
