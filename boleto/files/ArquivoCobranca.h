// ArquivoCobranca: a collection's file as the bank's writers and readers see
// it: its name, number, date, layout and direction, and the titles that go
// into it or come out of it.
//
// The collection (TblCobranca, boleto/collection/) is this with the routines
// that choose the bank class and save or load the file; the layouts below it
// write and read only what is here, so they need neither the collection nor
// the bank classes.
//
//   void Escreve(const ArquivoCobranca& arquivo, rtl::TStringList& linhas);
//   Escreve(cobranca, linhas);   // a TblCobranca is one
#pragma once

#include <memory>
#include <string>

#include "boleto/TblTituloList.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/DateTime.h"

namespace boleto {

// Direction of a file.
enum TTipoMovimento { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };
// Layout of a file.
enum TLayoutArquivo { laCNAB240, laCNAB400, laOutro };

class ArquivoCobranca : public rtl::TComponent {
public:
    explicit ArquivoCobranca(rtl::TComponent* owner = nullptr);
    ~ArquivoCobranca() override;

    // Path of the remittance file to write or of the return file to read.
    std::string NomeArquivo;
    // Sequence number of the file.
    int NumeroArquivo = 0;
    rtl::TDateTime DataArquivo = 0;
    // Layout to write; set by reading.
    TLayoutArquivo LayoutArquivo = laCNAB400;
    // Direction; set by writing and reading.
    TTipoMovimento TipoMovimento = tmRetorno;

    // The titles; owned by the collection.
    TblTituloList& Titulos() { return *titulos_; }
    const TblTituloList& Titulos() const { return *titulos_; }

private:
    std::unique_ptr<TblTituloList> titulos_;
};

}  // namespace boleto
