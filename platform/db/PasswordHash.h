// Salted, slow password hashes: every password the server keeps (users' log-on
// passwords and role passwords) is stored in this one form, never in the clear.
//
// The key-derivation function is scrypt (OpenSSL's implementation) with the
// interactive-log-on cost N = 2^14, r = 8, p = 1: about 16 MiB and tens of
// milliseconds per guess, so a stolen file of hashes is slow to attack. The
// stored text names its cost, so it can be raised later without invalidating
// the hashes already kept:
//
//   auto stored = HashPassword("s3cret");  // "scrypt$14$8$1$<32 hex salt>$<64 hex key>"
//   VerifyPassword("s3cret", stored) == true
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace db {

// A fresh random salt and the hash of the password with it. Throws
// rtl::Exception when the library cannot derive the key.
std::string HashPassword(std::string_view password);

// True when the password hashes to the stored text; false for a stored text
// of any other form, or with a cost outside what a log-on may spend.
bool VerifyPassword(std::string_view password, std::string_view stored);

// The raw scrypt key (RFC 7914) of `length` bytes; throws rtl::Exception for
// parameters the library refuses.
std::string Scrypt(std::string_view password, std::string_view salt, uint64_t n, uint64_t r, uint64_t p,
                   size_t length);

}  // namespace db
