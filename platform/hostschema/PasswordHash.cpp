// Salted password hashes on the layer's SHA-256.
#include "platform/hostschema/PasswordHash.h"

#include <random>

#include "platform/db/Sha256.h"

namespace hostschema {

namespace {

// Each byte becomes two lower-case hex digits, high nibble first: the byte 0xA5 gives "a5".
std::string Hex(const unsigned char* bytes, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

}  // namespace

std::string HashPassword(std::string_view password) {
    std::random_device random;
    unsigned char salt[16];
    // Each salt byte is the low 8 bits of one random_device draw. The 16 bytes become 32 hex
    // characters, and it is this hex text, not the raw bytes, that is hashed ahead of the
    // password.
    for (auto& b : salt) b = static_cast<unsigned char>(random());
    std::string saltHex = Hex(salt, sizeof salt);
    return saltHex + "$" + db::Sha256Hex(saltHex + std::string(password));
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
    // Only the first '$' splits the salt from the hash.
    auto dollar = stored.find('$');
    if (dollar == std::string_view::npos) return false;
    std::string_view salt = stored.substr(0, dollar);
    std::string_view expected = stored.substr(dollar + 1);
    std::string actual = db::Sha256Hex(std::string(salt) + std::string(password));
    // Texts of unequal length return early; the loop below indexes both by actual's positions.
    if (actual.size() != expected.size()) return false;
    unsigned char diff = 0;  // the whole text is compared, whatever differs first
    for (size_t i = 0; i < actual.size(); ++i) diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

}  // namespace hostschema
