// Where the slip PDF files go: the file name of a title and a folder of the
// current user's own inside the caller's temporary-files folder.
//
// The folder ("kelvo-boletos-<uid>" in $TMPDIR, else /tmp) is made with mode
// 0700 and refused when it is a link, not a folder, or another user's; a file
// is written under a new name in it and renamed into place (ReplacingFile.h),
// so nothing planted under the final name can redirect the write, and a call
// that fails before the rename leaves an earlier file of that name as it was.
// Slip names differ by the second they were made in, so a save never meets a
// killed save's temporary of its own name: each save removes the temporaries
// in the folder that no running save holds.
//
//   ArquivoNovo arquivo(PastaArquivosBoleto(), NomeArquivoPDF(titulo), bytes);
//   report.Print();                                   // may fail: no file
//   std::string path = arquivo.ColocarNoLugar();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "boleto/TblTitulo.h"

namespace boleto {

class ReplacingFile;

// "Tit" + NossoNumero + NumeroDocumento + the digits of the current date and
// time ("dd/mm/yyyy hh:nn:ss") + ".pdf"; characters that cannot stand in a
// file name (path separators, control characters, and : * ? " < > |) are
// left out of the two numbers.
std::string NomeArquivoPDF(const TblTitulo& titulo);

// The folder's full path, made when missing. rtl::Exception naming the folder
// when it cannot be made or is refused (a link, not a folder, another owner).
std::string PastaArquivosBoleto();

// A slip file written in full beside its place: `bytes` go to a new file
// (mode 0600) in `folder`, which ColocarNoLugar renames to `name`, over any
// file of that name. Until then the folder shows only the temporary; an
// object destroyed before removes it and leaves the folder as it was.
// rtl::Exception naming the file when the name is not a plain name in the
// folder or a step fails; nothing is left behind then.
class ArquivoNovo {
public:
    ArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes);
    ~ArquivoNovo();
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    // Puts the file in its place and returns its full path.
    std::string ColocarNoLugar();

private:
    std::string path_;
    std::unique_ptr<ReplacingFile> file_;
};

// The whole of ArquivoNovo at once: writes `bytes` as `name` in `folder` and
// returns the file's full path.
std::string GravarArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes);

}  // namespace boleto
