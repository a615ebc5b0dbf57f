// The server's case mapping of texts: every letter that has a capital or a
// small form folds, accented ones too, as the host's server folds them.
//
// The dialect's UPPER, LOWER and INITCAP answer with these, and so does
// whatever must fold a value as they do (the text a user types into a
// lookup that compares Upper(column)): both sides then agree letter for
// letter. The mapping is the C library's wide-character one in its UTF-8
// locale, loaded for this use alone (the process's own locale is left as it
// is). Text is read as strict UTF-8; a byte that begins no valid character
// is kept as it is.
//
//   UpperText("ação")        == "AÇÃO"
//   LowerText("ÁGUA")        == "água"
//   InitCapText("são JOÃO")  == "São João"
#pragma once

#include <string>
#include <string_view>

namespace sql {

std::string UpperText(std::string_view text);
std::string LowerText(std::string_view text);
// The first letter of each word in capitals, the others small; words are
// runs of letters and digits, and whatever else stands between them is kept.
std::string InitCapText(std::string_view text);

}  // namespace sql
