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
// Two titles whose numbers read alike once joined (own number "1" and
// document "23", "12" and "3") get one name in one second; a slip file is
// never replaced by another title's. Each slip file carries the title it is
// of (TituloDoArquivo, in an extended attribute of the file); a save takes
// its name only when no file has it, or when the file there is of its own
// title (made again in the same second: it replaces it, as the name rule
// has it). Where any other file has the name, another title's or one that
// records no title (on a file system without extended attributes, say), the
// save takes "-2", "-3"... before ".pdf": the first such name that is free
// or its own title's.
//
//   ArquivoNovo arquivo(PastaArquivosBoleto(), NomeArquivoPDF(titulo), bytes, TituloDoArquivo(titulo));
//   report.Print();                                   // may fail: no file
//   std::string path = arquivo.ColocarNoLugar();      // .../Tit12305032024143015.pdf or ...143015-2.pdf
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "boleto/TblTitulo.h"

namespace rtl {
class ReplacingFile;
}

namespace boleto {

// "Tit" + NossoNumero + NumeroDocumento + the digits of the current date and
// time ("dd/mm/yyyy hh:nn:ss") + ".pdf"; characters that cannot stand in a
// file name (path separators, control characters, and : * ? " < > |) are
// left out of the two numbers.
std::string NomeArquivoPDF(const TblTitulo& titulo);

// What a slip file records of its title to tell it from another title's of
// the same name: the bank's code, the own number and the document number,
// as the title holds them (before anything is left out for the name).
std::string TituloDoArquivo(const TblTitulo& titulo);

// The folder's full path, made when missing. rtl::Exception naming the folder
// when it cannot be made or is refused (a link, not a folder, another owner).
std::string PastaArquivosBoleto();

// A slip file written in full beside its place: `bytes` go to a new file
// (mode 0600) in `folder`, which ColocarNoLugar renames to `name`. With a
// `titulo` (TituloDoArquivo) the file records it and replaces only a file of
// its own title, else takes a free name beside (above); without one it
// replaces any file of that name. Until then the folder shows only the
// temporary; an object destroyed before removes it and leaves the folder as
// it was. rtl::Exception naming the file when the name is not a plain name
// in the folder or a step fails; nothing is left behind then.
class ArquivoNovo {
public:
    ArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes,
                std::string titulo = {});
    ~ArquivoNovo();
    ArquivoNovo(const ArquivoNovo&) = delete;
    ArquivoNovo& operator=(const ArquivoNovo&) = delete;

    // Puts the file in its place and returns its full path.
    std::string ColocarNoLugar();

private:
    std::string folder_;
    std::string name_;
    std::string titulo_;
    std::unique_ptr<rtl::ReplacingFile> file_;
};

// The whole of ArquivoNovo at once: writes `bytes` as `name` in `folder` and
// returns the file's full path.
std::string GravarArquivoNovo(const std::string& folder, const std::string& name, std::string_view bytes);

}  // namespace boleto
