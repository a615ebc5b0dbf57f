// Placeholder filling for the message texts.
#include "boleto/Formata.h"

namespace boleto {

// Fills the "%s" and "%d" placeholders of a message pattern in one pass, sending each argument
// through AppendControlBytesShown, which turns control bytes into \xHH. ControlBytesShown applies
// that same escaping to a new string.
std::string Formata(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string result;
    result.reserve(pattern.size() + 16);
    auto next = args.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        // A trailing "%", a "%" before any other character, and placeholders left over after the
        // arguments run out are all copied as they stand: Formata("%s%%d", {"1"}) gives "1%%d".
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            next != args.end()) {
            AppendControlBytesShown(result, *next++);
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

void AppendControlBytesShown(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Bytes above 0x7F pass through unchanged, so the UTF-8 of accented names stays readable.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        out += "\\x";
        // High nibble first: byte 0x0A gives "\x0A".
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

std::string ControlBytesShown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    AppendControlBytesShown(shown, text);
    return shown;
}

}  // namespace boleto
