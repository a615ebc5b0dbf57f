// Where the slip PDF files go: the file name of a title and a folder of the
// current user's own inside the caller's temporary-files folder.
//
// The folder ("kelvo-boletos-<uid>" in $TMPDIR, else /tmp) is made with mode
// 0700 and refused when it is a link, not a folder, or another user's; a file
// is written under a new name in it and renamed into place (ReplacingFile.h),
// so nothing planted under the final name can redirect the write.
//
//   std::string path = GravarArquivoNovo(PastaArquivosBoleto(), NomeArquivoPDF(titulo), bytes);
#pragma once

#include <string>
#include <string_view>

#include "boleto/TblTitulo.h"

namespace boleto {

// "Tit" + NossoNumero + NumeroDocumento + the digits of the current date and
// time ("dd/mm/yyyy hh:nn:ss") + ".pdf"; characters that cannot stand in a
// file name (path separators, control characters, and : * ? " < > |) are
// left out of the two numbers.
std::string NomeArquivoPDF(const TblTitulo& titulo);

// The folder's full path, made when missing. rtl::Exception naming the folder
// when it cannot be made or is refused (a link, not a folder, another owner).
std::string PastaArquivosBoleto();

// Writes `bytes` as `name` in `folder` (a new file, mode 0600, renamed into
// place over any file of that name) and returns the file's full path. Nothing
// is left behind when a step fails (rtl::Exception naming the file).
std::string GravarArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes);

}  // namespace boleto
