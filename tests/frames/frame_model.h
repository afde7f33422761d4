#pragma once
// What a shown frame must hold, worked out independently of the game's own
// drawing code: the pictures read straight from assets/, their colours
// matched into the title picture's palette by the nearest-colour rule, and
// small models of the sprite copy, the font, the clocks, the random
// generator and the falling drops. Tests compose the expected frame on a
// Canvas and compare it with the frame the driver wrote.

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

// The three clocks of the frame driver for the driver's fixed frame time.
struct ClockModel {
    uint32_t now, last20 = 0, last100 = 0, last1000 = 0;
    bool tick20 = false, tick100 = false, tick1000 = false;
    explicit ClockModel(uint32_t startTick = 1000000) : now(startTick) {}
    void NextFrame(uint32_t frameMs = 16);
};

// The program's one generator from its start state.
struct RandomModel {
    uint32_t seed = 1;
    int32_t Below(int32_t n) {
        seed = seed * 214013u + 2531011u;
        return static_cast<int32_t>((seed >> 16) & 32767u) % n;
    }
};

// The pool of forty falling drops.
struct DropModel {
    struct Drop {
        double x = 0, y = 0, elapsed = 0;
        bool active = false;
    };
    std::array<Drop, 40> drops{};
    void Spawn(RandomModel& random);
    void Update();
    void Draw(Canvas& canvas) const;
    int Falling() const;
};

// The title as the first intro run leaves it, with the stripe and the
// craters; `random` is left where the craters' draws leave it.
Canvas DecoratedTitle(RandomModel* random);

// The four menu items with `selection` marked.
void DrawMenuItems(Canvas& canvas, int selection);

// The frame numbers (from 1) in which the 100-ms clock fires up to `last`,
// for the default frame time.
std::vector<int> Tick100Frames(int last);
