// Wave images: the chunk walk, its pad bytes, short formats, chunk order,
// and sizes that claim more than the image holds.

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/wave_image.h"

namespace {

// Appends v with its low byte first, whatever the byte order of the host: 11025, or 0x2B11,
// becomes 11 2B 00 00.
void Put32(std::string* s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The id needs at least four characters, hence the blank in "fmt ". The size field counts the body
// without its pad byte: "abc" gets size 3 but takes up four bytes after the header, unless pad is
// false.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
    std::string c(id, 4);
    Put32(&c, static_cast<uint32_t>(body.size()));
    c += body;
    if (pad && body.size() % 2) c.push_back('\0');
    return c;
}

// A chunk header whose size says more than follows.
std::string ChunkClaiming(const char* id, uint32_t size, const std::string& body) {
    // Adds no pad byte, as the claimed size need not match the body anyway.
    std::string c(id, 4);
    Put32(&c, size);
    return c + body;
}

// The fields come to 16 bytes and the final resize cuts or extends them. Size 14 drops the bits
// per sample, size 12 drops the block size too, and size 18 adds two zero bytes. The parser takes
// 14 and refuses 12.
std::string FmtBody(size_t size) {
    std::string b;
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop.
    b += std::string("\x01\x00\x01\x00", 4);  // PCM, mono
    Put32(&b, 11025);
    Put32(&b, 11025);
    b += std::string("\x01\x00\x08\x00", 4);  // block 1, 8 bits
    b.resize(size, '\0');
    return b;
}

// A negative riffSize means the true size: the chunks plus 4 for "WAVE". The parameter is 64 bits
// wide so that a claimed 0xFFFFFFFF stays positive and is not mistaken for the default.
std::string Riff(const std::string& chunks, int64_t riffSize = -1) {
    std::string image = "RIFF";
    Put32(&image, riffSize < 0 ? static_cast<uint32_t>(chunks.size() + 4)
                               : static_cast<uint32_t>(riffSize));
    return image + "WAVE" + chunks;
}

#if defined(_WIN32)
// Without mmap the image sits in a buffer of its exact size; the POSIX build
// catches reads past the end with its guard page.
class GuardedImage {
public:
    explicit GuardedImage(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}
    const uint8_t* data() const { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

private:
    std::vector<uint8_t> bytes_;
};
#else
// The image placed so that its last byte is the last readable one: a read
// past the end stops the test program.
class GuardedImage {
public:
    explicit GuardedImage(const std::string& bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // The image's size rounded up to whole pages, plus one page for the guard. With 4096-byte
        // pages a 3168-byte image takes 1 + 1 pages and starts at offset 928 of the first.
        pages_ = (bytes.size() + page - 1) / page + 1;
        mapping_ = static_cast<uint8_t*>(mmap(nullptr, pages_ * page, PROT_READ | PROT_WRITE,
                                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        EXPECT_NE(mapping_, MAP_FAILED);
        guard_ = mapping_ + (pages_ - 1) * page;
        // After this, touching the first byte behind the image faults at once.
        mprotect(guard_, page, PROT_NONE);
        // Placed by its end, so the start can fall on any address and the format inside need not
        // be aligned. The tests compare that pointer but read no fields through it.
        data_ = guard_ - bytes.size();
        std::memcpy(data_, bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    // Unmaps the guard page together with the rest. Pointers that the parser handed out point into
    // this mapping and end with it.
    ~GuardedImage() { munmap(mapping_, pages_ * static_cast<size_t>(sysconf(_SC_PAGESIZE))); }
    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    uint8_t* mapping_ = nullptr;
    uint8_t* guard_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t pages_ = 0;
    size_t size_ = 0;
};
#endif

// Offsets count from the start of the image. For a result of 0 the last three fields are not
// compared.
struct ParseCase {
    const char* name;
    std::string image;
    int32_t result;
    long formatAt;  // offset of the format body, -1 for none
    long dataAt;
    uint32_t dataSize;
};

class ParseWaveImageTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseWaveImageTest, FindsFormatAndData) {
    const ParseCase& c = GetParam();
    GuardedImage image(c.image);
    const WAVEFORMATEX* format = nullptr;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(ParseWaveImage(image.data(), image.size(), &format, &data, &size), c.result)
        << c.name;
    // A failed parse leaves no pointers to measure, so the -1 offsets of such rows are not used.
    if (c.result != 1) return;
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(format) - image.data(), c.formatAt) << c.name;
    EXPECT_EQ(data - image.data(), c.dataAt) << c.name;
    EXPECT_EQ(size, c.dataSize) << c.name;
}

// An odd length, so that Chunk adds a pad byte: with its header this body takes up 8 + 3124 bytes.
// 0x80 is silence in 8-bit PCM.
const std::string kOdd(3123, '\x80');

// A first chunk's body starts at 20: 12 bytes of RIFF header and 8 of chunk header. After a
// 16-byte format the data body follows at 20 + 16 + 8 = 44, after a 14-byte one at 42. The RIFF
// size of 28 ends the walk at 36, exactly behind the format chunk. The junk size 0xFFFFFFF8 plus
// its 8-byte header is 0 in 32 bits, so a walk that added them that way would stay on the same
// chunk for ever.
INSTANTIATE_TEST_SUITE_P(
    Images, ParseWaveImageTest,
    ::testing::Values(
        ParseCase{"plain", Riff(Chunk("fmt ", FmtBody(16)) + Chunk("data", kOdd)), 1, 20, 44, 3123},
        // The pad byte behind an odd "data" is stepped over to find "fmt ".
        ParseCase{"odd data first", Riff(Chunk("data", kOdd) + Chunk("fmt ", FmtBody(16))), 1,
                  20 + 3124 + 8, 20, 3123},
        ParseCase{"18-byte fmt and fact",
                  Riff(Chunk("fmt ", FmtBody(18)) +
                       Chunk("fact", std::string("\x33\x0c\x00\x00", 4)) + Chunk("data", kOdd)),
                  1, 20, 20 + 18 + 12 + 8, 3123},
        ParseCase{"12-byte fmt after data", Riff(Chunk("data", kOdd) + Chunk("fmt ", FmtBody(12))),
                  0, -1, -1, 0},
        ParseCase{"14-byte fmt", Riff(Chunk("fmt ", FmtBody(14)) + Chunk("data", "ab")), 1, 20, 42,
                  2},
        ParseCase{"no data", Riff(Chunk("fmt ", FmtBody(16)) + Chunk("LIST", "xyz")), 0, -1, -1, 0},
        ParseCase{"not WAVE",
                  "RIFF\x10\x00\x00\x00"
                  "AVI " +
                      Chunk("fmt ", FmtBody(16)),
                  0, -1, -1, 0},
        ParseCase{"too short", "RIFF\x04\x00\x00\x00WA", 0, -1, -1, 0},
        // The walk ends at 8 + riffSize even when more chunks follow.
        ParseCase{"riff ends before data",
                  Riff(Chunk("fmt ", FmtBody(16)) + Chunk("data", "ab"), 28), 0, -1, -1, 0},
        // Sizes that point past the image: the walk stops at its end.
        ParseCase{"riff size past the end", Riff(Chunk("fmt ", FmtBody(16)), 0xFFFFFFF0), 0, -1, -1,
                  0},
        ParseCase{"data size past the end",
                  Riff(Chunk("fmt ", FmtBody(16)) + ChunkClaiming("data", 5000, "abcd")), 0, -1, -1,
                  0},
        ParseCase{"junk chunk size wraps",
                  Riff(ChunkClaiming("junk", 0xFFFFFFF8u, "") + Chunk("fmt ", FmtBody(16)) +
                           Chunk("data", "ab"),
                       0xFFFFFFFF),
                  0, -1, -1, 0},
        ParseCase{"header cut short", Riff(Chunk("fmt ", FmtBody(16)) + "dat"), 0, -1, -1, 0},
        ParseCase{"odd data at the end, no pad",
                  Riff(Chunk("fmt ", FmtBody(16)) + Chunk("data", "abc", false)), 1, 20, 44, 3}),
    [](const ::testing::TestParamInfo<ParseCase>& param) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "14-byte fmt"
        // turns into "14_byte_fmt". The cast matters because isalnum is undefined for negative
        // values.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ParseWaveImage, StopsAsSoonAsTheWantedOutputsAreFound) {
    // Only the data asked for: a short "fmt " does not matter.
    const std::string bytes = Riff(Chunk("fmt ", FmtBody(12)) + Chunk("data", "abcd"));
    GuardedImage image(bytes);
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // With a null format pointer the 12-byte format, which fails the parse when it is asked for,
    // is passed over.
    EXPECT_EQ(ParseWaveImage(image.data(), image.size(), nullptr, &data, &size), 1);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);

    // Only the format asked for: found before "data", which may be absent.
    const std::string formatOnly = Riff(Chunk("fmt ", FmtBody(16)));
    GuardedImage image2(formatOnly);
    const WAVEFORMATEX* format = nullptr;
    EXPECT_EQ(ParseWaveImage(image2.data(), image2.size(), &format, nullptr, nullptr), 1);
    // The pointer leads into the image itself, to the body at offset 20; nothing is copied.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(format), image2.data() + 20);

    // No output at all: nothing is ever wanted, so the walk runs out.
    EXPECT_EQ(ParseWaveImage(image.data(), image.size(), nullptr, nullptr, nullptr), 0);
}

TEST(ParseWaveImage, ClearsTheOutputsItIsGiven) {
    const std::string bytes = "RIFF\x04\x00\x00\x00WAVX";
    // The outputs start with values other than null and zero, so the checks below can tell that
    // the failing call cleared them. The pointers are only placeholders and are not read through.
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(bytes.data());
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    uint32_t size = 7;
    EXPECT_EQ(ParseWaveImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &format,
                             &data, &size),
              0);
    EXPECT_EQ(format, nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(FindWaveResource, FindsEveryWaveOfTheGameWithItsSize) {
    struct Wave {
        const char* name;
        uint32_t rate;
        uint32_t bytes;
    };
    // Data sizes leave out headers and pad bytes, and so can be odd, as for LADEN and ASTA. Name,
    // rate and size have to change together when a wave is replaced.
    const Wave waves[] = {{"SHOTGUN", 11025, 6890},  {"LADEN", 11025, 3123},
                          {"LEER", 11025, 1254},     {"CRY", 11025, 18860},
                          {"AUSWAHL", 22050, 11150}, {"RATSCH", 11025, 1714},
                          {"ASTA", 22050, 41759},    {"WELCOME1", 22050, 20854},
                          {"SONG", 8000, 54880},     {"PISTOL", 11025, 5242}};
    for (const Wave& w : waves) {
        const WAVEFORMATEX* format = nullptr;
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        // ASSERT, because the format is copied through its pointer just below.
        ASSERT_EQ(FindWaveResource(nullptr, w.name, &format, &data, &size), 1) << w.name;
        EXPECT_EQ(size, w.bytes) << w.name;
        WAVEFORMATEX f;
        // Copies just the head, as the stored format may be shorter than a WAVEFORMATEX. The rest
        // of f stays uninitialised, so only fields within the head may be checked.
        std::memcpy(&f, format, WAVE_FORMAT_HEAD_SIZE);
        EXPECT_EQ(f.nSamplesPerSec, w.rate) << w.name;
        EXPECT_EQ(f.nChannels, 1) << w.name;
        // Mono with one byte per frame, so the sizes above are also frame counts: CRY lasts 18860
        // / 11025 = 1.71 s.
        EXPECT_EQ(f.nBlockAlign, 1) << w.name;
    }
    EXPECT_EQ(FindWaveResource(nullptr, "NOSUCHWAVE", nullptr, nullptr, nullptr), 0);
    int marker = 0;
    EXPECT_EQ(FindWaveResource(&marker, "SHOTGUN", nullptr, nullptr, nullptr), 0);  // other module
}

}  // namespace
