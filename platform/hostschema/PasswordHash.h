// Salted password hashes for the stand-in server's users.
//
// The server keeps no password in the clear: sys.user$ holds "salt$hash",
// the hash being SHA-256 of the salt followed by the password, in lower-case
// hexadecimal.
//
//   auto stored = HashPassword("s3cret");   // "9f1c...$4be0..."
//   VerifyPassword("s3cret", stored) == true
#pragma once

#include <string>
#include <string_view>

namespace hostschema {

// A fresh random salt and the hash of the password with it.
std::string HashPassword(std::string_view password);

// True when the password hashes to the stored "salt$hash" text; false for a
// stored text of any other form.
bool VerifyPassword(std::string_view password, std::string_view stored);

}  // namespace hostschema
