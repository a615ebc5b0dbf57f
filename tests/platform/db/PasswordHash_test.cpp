// The one password hash of the server: scrypt, checked against the published
// vectors of RFC 7914 (section 12), and the stored form around it.
#include "platform/db/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// Writes each byte as two lowercase hex digits, high half first; reading it as unsigned char keeps
// bytes above 127 from indexing below the table.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // The high four bits pick the first digit and the low four the second: byte 250 gives 15
        // and 10, so "fa".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(PasswordHash, ScryptGivesThePublishedVectors) {
    struct Case { const char* password; const char* salt; uint64_t n, r, p; const char* key; };
    const Case cases[] = {
        {"", "", 16, 1, 1,
         "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
         "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
        {"password", "NaCl", 1024, 8, 16,
         "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
         "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
        {"pleaseletmein", "SodiumChloride", 16384, 8, 1,
         "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
         "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"},
    };
    // Every case asks for 64 bytes of key, so the expected text has 128 digits; the password names
    // a failing case.
    for (const Case& c : cases) EXPECT_EQ(Hex(db::Scrypt(c.password, c.salt, c.n, c.r, c.p, 64)), c.key) << c.password;
}

TEST(PasswordHash, VerifiesOnlyTheRightPassword) {
    const std::string stored = db::HashPassword("s3cret");
    // rfind at position 0 checks only the prefix: the stored text starts with the scrypt tag and
    // the parameters 14, 8 and 1.
    EXPECT_EQ(stored.rfind("scrypt$14$8$1$", 0), 0u) << stored;
    // The plain password must not appear inside the stored text.
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);
    EXPECT_TRUE(db::VerifyPassword("s3cret", stored));
    EXPECT_FALSE(db::VerifyPassword("s3cre", stored));
    EXPECT_FALSE(db::VerifyPassword("", stored));
    EXPECT_NE(db::HashPassword("s3cret"), stored) << "every hash has its own salt";
}

// A stored text of another form, or one asking a log-on to spend more than
// it may, verifies nothing (and costs nothing).
TEST(PasswordHash, RefusesStoredTextsOfAnotherForm) {
    const std::string good = db::HashPassword("s3cret");
    // The tail is what follows the parameter prefix, so each bad text below keeps a real salt and
    // key and alters one part.
    const std::string tail = good.substr(std::string("scrypt$14$8$1$").size());
    const std::string stored[] = {
        "s3cret", "", "salt$short", "0123456789abcdef$" + std::string(64, 'a'),
        "scrypt$30$8$1$" + tail, "scrypt$14$99$1$" + tail, "scrypt$14$8$9$" + tail, "scrypt$14$8$1$zz$" + tail,
        "scrypt$14$8$1$" + tail.substr(0, tail.size() - 2), "scrypt$14$8$1$" + tail + "$", "Scrypt$14$8$1$" + tail,
    };
    // Each altered text must fail even with the right password.
    for (const std::string& s : stored) EXPECT_FALSE(db::VerifyPassword("s3cret", s)) << s;
}

}  // namespace
