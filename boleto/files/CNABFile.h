// Saving and loading the bank files as lists of lines.
//
// A remittance file goes to the bank as it is, so a half-written one must
// never take the place of a good one: the lines are written to a new file
// beside the target and that file is renamed over the target only once it is
// complete. A failure leaves the target as it was (absent or the earlier file).
//
//   SaveRemittanceLines("/tmp/rem.txt", lines);  // 1252, CR LF after each line
//   ReturnLines lines = LoadReturnLines("/tmp/ret.txt");
#pragma once

#include <string>

#include "boleto/files/ReturnLines.h"
#include "platform/rtl/StringList.h"

namespace boleto {

// Writes every line in Windows-1252 followed by CR LF, the last one included,
// replacing a file of that name, whose permission bits the new file keeps.
// The lines go first to a temporary beside the target (ReplacingFile.h),
// renamed over the target when complete; the temporaries that earlier saves
// of this path left behind, no save writing them any more, are removed first.
// The file and, after the rename, its folder are synced to disk. Fails with
// rtl::Exception naming the file and the system's reason; the target is then
// untouched, except when only the final folder sync fails (the message says
// the file was written).
void SaveRemittanceLines(const std::string& path, const rtl::TStringList& lines);
// The same for a list the caller is done with: each line's memory is given
// back as soon as it is written, and the lines are left empty.
void SaveRemittanceLines(const std::string& path, rtl::TStringList&& lines);

// Encodes the lines as SaveRemittanceLines writes them.
std::string EncodeRemittance(const rtl::TStringList& lines);

// True when a file of that name exists.
bool ReturnFileExists(const std::string& path);

// Reads the file once into one buffer, decodes it as DecodeReturnText does
// (an all-ASCII file, nearly every return, is used as read) and splits it at
// CR LF, CR or LF.
//
// The first line decides the layout. When it is 240 or 400 characters long,
// every later line that is not empty (IsEmptyLine: nothing, or blanks only;
// such a line is held empty) must be as long: the lines end before
// the first one that is not, which FirstBadWidth names, so a huge file of the
// wrong shape is never held line by line. A file of the first line and one
// other line is held whole, whatever that line's width, so the collection
// finds it too short (fewer than three lines). The readers refuse a file with
// a bad width ("Linha %d: tamanho de registro diferente de %d bytes. Tamanho
// = %d bytes") after the collection has set its layout and the header has
// been checked. Empty lines between records are kept as lines; of those at
// the end, up to two are kept for the count of lines. When the first line has
// any other length, only the first three lines are kept: enough for the
// collection to tell a short file from a file of another layout. Fails with
// rtl::Exception naming the file when it cannot be read.
ReturnLines LoadReturnLines(const std::string& path);

// The same splitting and width rule over a decoded text.
ReturnLines SplitReturnText(std::string text);

}  // namespace boleto
