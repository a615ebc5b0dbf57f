// SHA-256, for the salted hashes of role passwords the server keeps.
#pragma once

#include <string>
#include <string_view>

namespace db {

// 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

}  // namespace db
