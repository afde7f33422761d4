/*
 * Hashes results and compares them with a text file of pinned values, or rewrites one group of
 * that file when updating is switched on. CheckGolden reads the whole file into a sorted map, then
 * either replaces its group and writes everything back, or checks the names in both directions.
 * The hash functions take the hash so far and return the next one, so feeding data in pieces gives
 * the same result as feeding it at once.
 */
#include "tests/support/golden.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t Fnv1a64(const std::string& bytes, uint64_t hash) {
    return Fnv1a64(bytes.data(), bytes.size(), hash);
}

std::string Hex64(uint64_t value) {
    // Sixteen digits and the closing zero.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

uint64_t IndicesHash(const Picture& picture, uint64_t hash) {
    return Fnv1a64(picture.pixels.data(), picture.pixels.size(), hash);
}

uint64_t PaletteHash(const Picture& picture, uint64_t hash) {
    for (const Rgb& c : picture.palette) {
        // The channels are copied out in a fixed order, so the hash does not depend on how Rgb is
        // laid out in memory.
        const unsigned char rgb[3] = {c.r, c.g, c.b};
        hash = Fnv1a64(rgb, 3, hash);
    }
    return hash;
}

std::string GoldenPath() { return std::string(ZORVA_SOURCE_DIR) + "/tests/driver/golden.txt"; }

namespace {

// Lines of "name value"; lines starting with '#' and blank lines are kept
// as the file's header.
struct GoldenFile {
    std::string header;
    std::map<std::string, std::string> values;
};

// A file that cannot be opened gives an empty record: a check then reports each value as not
// pinned, and an update starts a new file.
GoldenFile ReadGolden(const std::string& path) {
    GoldenFile file;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') {
            // Only comment and blank lines ahead of the first value are kept; later ones are
            // skipped and so vanish at the next update.
            if (file.values.empty()) file.header += line + "\n";
            continue;
        }
        std::istringstream words(line);
        std::string name, value;
        words >> name >> value;
        file.values[name] = value;
    }
    return file;
}

bool WriteGolden(const std::string& path, const GoldenFile& file) {
    // The text goes into a neighbouring file first. The inner block closes the stream before the
    // rename puts that file in place.
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << file.header;
        for (const auto& v : file.values) out << v.first << ' ' << v.second << '\n';
        if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool Updating() {
    const char* flag = std::getenv("ZORVA_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

}  // namespace

void CheckGolden(const std::string& group, const std::map<std::string, std::string>& actual) {
    const std::string path = GoldenPath();
    GoldenFile file = ReadGolden(path);
    // The dot keeps groups apart whose names begin alike: "menu." does not match "menu2.json".
    const std::string prefix = group + ".";
    if (Updating()) {
        // The group's old names go first, so values the run has stopped producing do not linger.
        // Other groups stay untouched.
        for (auto it = file.values.begin(); it != file.values.end();)
            it = it->first.compare(0, prefix.size(), prefix) == 0 ? file.values.erase(it)
                                                                  : std::next(it);
        for (const auto& a : actual) file.values[prefix + a.first] = a.second;
        ASSERT_TRUE(WriteGolden(path, file)) << "cannot write " << path;
        std::printf("updated %zu values of %s in %s\n", actual.size(), group.c_str(), path.c_str());
        return;
    }
    const std::string hint =
        " (after a deliberate change: ZORVA_UPDATE_GOLDEN=1 ctest -j1 -R Golden)";
    // These failures do not end the test, so one run lists every value that differs.
    for (const auto& a : actual) {
        const auto pinned = file.values.find(prefix + a.first);
        if (pinned == file.values.end()) {
            ADD_FAILURE() << prefix << a.first << ": nothing pinned, actual " << a.second << hint;
            continue;
        }
        EXPECT_EQ(pinned->second, a.second) << prefix << a.first << ": expected " << pinned->second
                                            << ", actual " << a.second << hint;
    }
    for (const auto& v : file.values)
        if (v.first.compare(0, prefix.size(), prefix) == 0 &&
            !actual.count(v.first.substr(prefix.size())))
            ADD_FAILURE() << v.first << " is pinned but the run no longer produces it" << hint;
}
