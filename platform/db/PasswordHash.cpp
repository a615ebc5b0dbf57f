// Password hashes on OpenSSL's scrypt.
#include "platform/db/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "platform/rtl/Exceptions.h"

namespace db {

namespace {

// The cost written into each new hash: N = 2^14 and r = 8 take 128 x r x N bytes, 16 MiB, which is
// under kMaxMemory.
constexpr int kLog2N = 14;
constexpr int kBlockSize = 8;
constexpr int kParallel = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kKeyBytes = 32;
// What a stored text may ask a log-on to spend: at most 2^16 x 16 blocks
// (128 MiB).
constexpr uint64_t kMaxMemory = 256ULL << 20;

// Each byte becomes two lowercase digits, high half first: 0x3c gives "3c", so the text is twice
// the byte count.
std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Takes only what Hex writes: an odd length or any character outside 0-9 and a-f, capitals
// included, gives false, and `bytes` may then hold a partial prefix.
bool FromHex(std::string_view hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = value(hex[i]), low = value(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// A small decimal field of the stored text, within [lo, hi].
bool SmallNumber(std::string_view text, int lo, int hi, int& value) {
    // At most two digits keep `value` at 99 or below, so it cannot overflow before the range
    // check; an empty field fails.
    if (text.empty() || text.size() > 2) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= lo && value <= hi;
}

// The key is always kKeyBytes long, so the result is 64 hex characters; log2N of 14 gives n =
// 16384.
std::string Hash(std::string_view password, std::string_view salt, int log2N, int r, int p) {
    return Hex(Scrypt(password, salt, uint64_t{1} << log2N, static_cast<uint64_t>(r), static_cast<uint64_t>(p),
                      kKeyBytes));
}

// OpenSSL starts itself at its first use and, unless told otherwise, has
// exit() tear it down, which a host may call from another thread while a
// password is being hashed here: it is started without that.
void StartCrypto() {
    // Called before every derivation; this initialisation may be repeated, and only its first call
    // takes effect.
    if (OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1)
        throw rtl::Exception("Cannot start OpenSSL for the password hashes");
}

}  // namespace

std::string Scrypt(std::string_view password, std::string_view salt, uint64_t n, uint64_t r, uint64_t p,
                   size_t length) {
    StartCrypto();
    // EVP_PBE_scrypt writes straight into this buffer of `length` bytes, and fails when n, r and p
    // would need more than kMaxMemory.
    std::string key(length, '\0');
    if (EVP_PBE_scrypt(password.data(), password.size(), reinterpret_cast<const unsigned char*>(salt.data()),
                       salt.size(), n, r, p, kMaxMemory, reinterpret_cast<unsigned char*>(key.data()), key.size()) != 1)
        throw rtl::Exception("Cannot derive the password key (scrypt refused its parameters)");
    return key;
}

std::string HashPassword(std::string_view password) {
    StartCrypto();
    unsigned char salt[kSaltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1) throw rtl::Exception("Cannot draw a random salt for the password");
    const std::string_view saltBytes(reinterpret_cast<const char*>(salt), sizeof salt);
    // Six fields joined by '$': the name, the three costs, 32 hex digits of salt and 64 of key.
    return "scrypt$" + std::to_string(kLog2N) + "$" + std::to_string(kBlockSize) + "$" + std::to_string(kParallel) +
           "$" + Hex(saltBytes) + "$" + Hash(password, saltBytes, kLog2N, kBlockSize, kParallel);
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> fields;
    // Splits at every '$', keeping empty fields: "a$$b" gives "a", "", "b", and a trailing '$'
    // adds an empty last field.
    for (size_t from = 0;;) {
        size_t dollar = stored.find('$', from);
        fields.push_back(stored.substr(from, dollar == std::string_view::npos ? std::string_view::npos : dollar - from));
        if (dollar == std::string_view::npos) break;
        from = dollar + 1;
    }
    int log2N = 0, r = 0, p = 0;
    std::string salt, expected;
    // The size check on `expected` guarantees that CRYPTO_memcmp reads kKeyBytes valid bytes on
    // both sides.
    if (fields.size() != 6 || fields[0] != "scrypt" || !SmallNumber(fields[1], 10, 16, log2N) ||
        !SmallNumber(fields[2], 1, 16, r) || !SmallNumber(fields[3], 1, 4, p) || !FromHex(fields[4], salt) ||
        salt.empty() || !FromHex(fields[5], expected) || expected.size() != kKeyBytes)
        return false;
    std::string actual;
    try {
        // Hash always returns even-length lowercase hex, so this always parses to kKeyBytes bytes.
        FromHex(Hash(password, salt, log2N, r, p), actual);
    } catch (const rtl::Exception&) {
        // A stored cost the library refuses, or OpenSSL failing to start, is a failed log-on
        // rather than an exception.
        return false;
    }
    // The whole key is compared, whatever differs first.
    return CRYPTO_memcmp(actual.data(), expected.data(), kKeyBytes) == 0;
}

}  // namespace db
