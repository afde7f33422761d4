/*
 * Wraps zlib's stream calls to unpack a gzip body and to pack one, with input and output held
 * whole in strings. Unpacking runs through a 64 KiB buffer and checks the caller's bound before
 * each append, so the output never grows past it, and a result other than Ok leaves it empty.
 * Packing sizes its output up front and finishes in a single call.
 */
#include "board/gunzip.h"

#include <zlib.h>

namespace board {

bool LooksGzipped(const std::string& body) {
    return body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f &&
           static_cast<unsigned char>(body[1]) == 0x8b;
}

GunzipResult Gunzip(const std::string& packed, size_t maxBytes, std::string* out) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
    // format.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return GunzipResult::Bad;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    out->clear();
    char buffer[1 << 16];
    GunzipResult result = GunzipResult::Bad;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int status = inflate(&z, Z_NO_FLUSH);
        const size_t got = sizeof buffer - z.avail_out;
        // With maxBytes 100000, a first full buffer of 65536 fits; a second would make 131072 and
        // ends as TooLarge.
        if (out->size() + got > maxBytes) {
            result = GunzipResult::TooLarge;
            break;
        }
        out->append(buffer, got);
        if (status == Z_STREAM_END) {
            // One member, and nothing behind it.
            result = z.avail_in == 0 ? GunzipResult::Ok : GunzipResult::Bad;
            break;
        }
        if (status != Z_OK || (got == 0 && z.avail_in == 0)) break;  // bad or cut short
    }
    inflateEnd(&z);
    if (result != GunzipResult::Ok) out->clear();
    return result;
}

std::string Gzip(const std::string& bytes) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return "";
    std::string out(deflateBound(&z, bytes.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return status == Z_STREAM_END ? out : "";
}

}  // namespace board
