// Saving and loading the bank files as lists of lines.
//
// A remittance file goes to the bank as it is, so a half-written one must
// never take the place of a good one: the lines are written to a new file
// beside the target and that file is renamed over the target only once it is
// complete. A failure leaves the target as it was (absent or the earlier file).
//
//   SaveRemittanceLines("/tmp/rem.txt", lines);  // 1252, CR LF after each line
//   rtl::TStringList lines = LoadReturnLines("/tmp/ret.txt");
#pragma once

#include <string>

#include "platform/rtl/StringList.h"

namespace boleto {

// Writes every line in Windows-1252 followed by CR LF, the last one included,
// replacing a file of that name, whose permission bits the new file keeps.
// The file and, after the rename, its folder are synced to disk. Fails with
// rtl::Exception naming the file and the system's reason; the target is then
// untouched, except when only the final folder sync fails (the message says
// the file was written).
void SaveRemittanceLines(const std::string& path, const rtl::TStringList& lines);

// Encodes the lines as SaveRemittanceLines writes them.
std::string EncodeRemittance(const rtl::TStringList& lines);

// True when a file of that name exists.
bool ReturnFileExists(const std::string& path);

// Reads the file as DecodeReturnText does and splits it at CR LF, CR or LF.
// Fails with rtl::Exception naming the file when it cannot be read.
rtl::TStringList LoadReturnLines(const std::string& path);

}  // namespace boleto
