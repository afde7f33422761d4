/*
 * Builds the expected picture of a frame as 640 x 480 palette indices and compares it with a shot.
 * GameArt reads the three pictures once and converts them to the title's palette; Canvas copies
 * cells out of the converted sheet, and the menu and title helpers are built from those copies.
 * The comparisons look at indices, not colours, so both sides must use the game palette. Drawing
 * does not look at GameArt().ok, so a test has to check it first.
 */
#include "tests/driver/frame_model.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The position in the string is the sprite number: A is 0, 1 is 26, 0 is 35 and < is 43. Lower
// case has no glyph.
const char kCharset[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!:?, -><";
// 155 = 4 * 37 + 7, so the cell's corner on the sheet is at (119, 68).
constexpr int kDropSprite = 155;

void Convert(Picture* p, const std::array<Rgb, 256>& into) {
    // Remembers the match for each old index, -1 meaning not looked up yet, so the palette is
    // searched once per index and not once per pixel.
    std::array<int, 256> map;
    map.fill(-1);
    for (uint8_t& v : p->pixels) {
        if (map[v] < 0) map[v] = NearestIndex(into, p->palette[v]);
        v = static_cast<uint8_t>(map[v]);
    }
    // Only now, since the loop still needs the old colours.
    p->palette = into;
}

}  // namespace

const Art& GameArt() {
    static const Art art = [] {
        Art a;
        const std::string dir = std::string(ZORVA_SOURCE_DIR) + "/assets/";
        a.ok = ReadBmp8(dir + "BMP1.bmp", &a.title) && ReadBmp8(dir + "BMP2.bmp", &a.help) &&
               ReadBmp8(dir + "BMP3.bmp", &a.sheet);
        if (!a.ok) return a;
        a.palette = a.title.palette;
        // Not idle even for the title itself: entries with the same colour end up as one index, as
        // in the other pictures.
        Convert(&a.title, a.palette);
        Convert(&a.help, a.palette);
        Convert(&a.sheet, a.palette);
        a.black = NearestIndex(a.palette, Rgb{0, 0, 0});
        a.white = NearestIndex(a.palette, Rgb{255, 255, 255});
        return a;
    }();
    return art;
}

int GlyphOf(char c) {
    if (c == ' ') return -1;
    const char* at = std::strchr(kCharset, c);
    // strchr also finds the closing zero, so '\0' has to be ruled out here.
    return c != '\0' && at ? static_cast<int>(at - kCharset) : -1;
}

bool Canvas::Blit(int x, int y, int left, int top, int right, int bottom, uint8_t key) {
    const int w = right - left + 1, h = bottom - top + 1;
    // A rectangle that ends exactly on the last column or row still fits.
    if (x < 0 || y < 0 || x + w > kScreenW || y + h > kScreenH) return false;
    const Picture& sheet = GameArt().sheet;
    for (int dy = 0; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx) {
            const uint8_t v = sheet.At(left + dx, top + dy);
            if (v != key) Set(x + dx, y + dy, v);
        }
    return true;
}

void Canvas::Sprite(int x, int y, int sprite) {
    const Picture& sheet = GameArt().sheet;
    // Cells lie 17 pixels apart, 37 to a row, though only 16 are drawn. Sprite 77 is column 3 of
    // row 2, at (51, 34).
    const int left = sprite % 37 * 17, top = sprite / 37 * 17;
    for (int dy = 0; dy < 16; ++dy)
        for (int dx = 0; dx < 16; ++dx) {
            const int sx = x + dx, sy = y + dy;
            if (sx < 0 || sy < 0 || sx >= kScreenW || sy >= kScreenH) continue;
            const uint8_t v = sheet.At(left + dx, top + dy);
            if (v != GameArt().black) Set(sx, sy, v);
        }
}

void Canvas::CentredText(int y, const std::string& text, int charWidth) {
    // Nine characters of width 20 start at 320 - 90 = 230. Blanks and characters without a glyph
    // count too, and leave a gap.
    const int first = 320 - static_cast<int>(text.size()) * charWidth / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const int glyph = GlyphOf(text[i]);
        if (glyph >= 0) Sprite(first + static_cast<int>(i) * charWidth, y, glyph);
    }
}

std::string DifferencesIn(const Picture& shot, const Canvas& want, int left, int top, int right,
                          int bottom) {
    if (shot.width != kScreenW || shot.height != kScreenH) return "the shot is not 640 x 480";
    long count = 0;
    std::string first;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            if (shot.At(x, y) == want.At(x, y)) continue;
            // All differing pixels are counted, but only the first five are listed.
            if (++count <= 5)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + "): shown " +
                         std::to_string(shot.At(x, y)) + " expected " +
                         std::to_string(want.At(x, y)) + ";";
        }
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first:" + first;
}

std::string Differences(const Picture& shot, const Canvas& want) {
    return DifferencesIn(shot, want, 0, 0, kScreenW, kScreenH);
}

std::string DifferencesBesideDrops(const Picture& shot, const Canvas& want, int rows,
                                   long* dropPixels) {
    if (shot.width != kScreenW || shot.height != kScreenH) return "the shot is not 640 x 480";
    // The colours of the drop's sprite, the black key aside.
    std::array<bool, 256> drop{};
    const Picture& sheet = GameArt().sheet;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t v = sheet.At(kDropSprite % 37 * 17 + x, kDropSprite / 37 * 17 + y);
            if (v != GameArt().black) drop[v] = true;
        }
    long count = 0, drops = 0;
    std::string first;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < kScreenW; ++x) {
            const uint8_t v = shot.At(x, y);
            if (v == want.At(x, y)) continue;
            // Colour alone decides: a differing pixel in one of the drop's colours counts as a
            // drop wherever it stands.
            if (drop[v]) {
                ++drops;
                continue;
            }
            if (++count <= 5)
                first += " (" + std::to_string(x) + "," + std::to_string(y) + "): shown " +
                         std::to_string(v) + " expected " + std::to_string(want.At(x, y)) + ";";
        }
    if (dropPixels) *dropPixels = drops;
    return count == 0 ? std::string()
                      : std::to_string(count) + " pixels differ beside the drops, first:" + first;
}

TickSchedule TicksFor(int frameMs) {
    // A clock needs more than its period: 6 frames of 16 ms are 96 ms, so the 100-ms clock waits
    // for the 7th. At 200 ms, 5 frames are exactly 1000 ms, so the second takes 6.
    return frameMs == 200 ? TickSchedule{1, 1, 6} : TickSchedule{2, 7, 63};
}

const Crater kCraters[10] = {{547, 41},  {260, 94},  {364, 449}, {558, 438}, {144, 82},
                             {625, 425}, {187, 241}, {491, 361}, {422, 115}, {316, 27}};

Canvas DecoratedTitle() {
    Canvas c(GameArt().title);
    int offset = 470;
    for (int step = -6; step <= 9; ++step) {
        // The offset runs 470, 380, 290, 200, 110, 20 and then 0, so the copied piece grows from
        // 19 to 489 pixels wide at a fixed place. White is skipped and keeps what earlier steps
        // drew there, so the last step alone would not do.
        c.Blit(70, 200, 80 + offset, 86, 568, 106, GameArt().white);
        offset = offset - 90 < 0 ? 0 : offset - 90;
    }
    // A crater is 56 x 56. Blit refuses the third, fourth and sixth, which would pass the edge:
    // 449 + 56 is more than 480.
    for (const Crater& crater : kCraters)
        c.Blit(crater.x, crater.y, 571, 52, 626, 107, GameArt().black);
    return c;
}

void DrawMenuItems(Canvas& canvas, int selection) {
    struct Item {
        const char* name;
        int y;
        const char* marks;
    };
    const Item items[4] = {{"START", 400, "><"},
                           {"HIGHSCORE", 415, "><"},
                           {"HILFE-CREDITS", 430, "><"},
                           {"ENDE", 450, "<>"}};
    for (int i = 0; i < 4; ++i) {
        const bool on = i == selection;
        // Blanks stand in for the marks of unselected items, so a line keeps its length and the
        // name does not move when selected.
        const std::string line = std::string(1, on ? items[i].marks[0] : ' ') + " " +
                                 items[i].name + " " + (on ? items[i].marks[1] : ' ');
        canvas.CentredText(items[i].y, line, 11);
    }
}
