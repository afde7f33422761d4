/*
 * Hashes a byte string in one OpenSSL call and spells the digest in hex.
 */
#include "board/sha256.h"

#include <openssl/evp.h>

#include <cstdio>

namespace board {

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < size; ++i) {
        // Zero padding keeps byte 10 as "0a", so 32 bytes make exactly 64 digits.
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

}  // namespace board
