// The table-driven part of the bank classes: their names, their file
// operations (the routines each line of Bancos.def names), and their
// registration by name.
#include "boleto/banks/BankClasses.h"

#include "boleto/BankDispatch.h"
#include "boleto/BankTable.h"
#include "boleto/Initialization.h"
#include "boleto/files/BankFiles.h"
#include "boleto/files/blCaixa.h"
#include "boleto/files/blItauCNAB400.h"

namespace boleto {

namespace {

int initializations = 0;

}  // namespace

#define BANCO(code, name, remessa, retorno)                                                            \
    std::string TblBanco##code::GetNomeBanco() const { return name; }                                  \
    std::string TblBanco##code::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {             \
        TextoFixo campo;                                                                               \
        EscreverCampoLivreCodigoBarra(ATitulo, campo);                                                 \
        return std::string(campo.view());                                                              \
    }                                                                                                  \
    bool TblBanco##code::GerarRemessa(ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) const {   \
        return remessa(BancoDoArquivo{#code, name}, ACobranca, Remessa);                               \
    }                                                                                                  \
    bool TblBanco##code::LerRetorno(ArquivoCobranca& ACobranca, const ReturnLines& Retorno) const {    \
        return retorno(BancoDoArquivo{#code, name}, ACobranca, Retorno);                               \
    }                                                                                                  \
    std::unique_ptr<rtl::TPersistent> CriarBanco##code() { return std::make_unique<TblBanco##code>(); }
#include "boleto/banks/Bancos.def"

void InitializeUnits() {
    if (initializations++ > 0) return;
#define BANCO(code, name, remessa, retorno) rtl::RegisterClass(NomeClasseBanco(#code), &CriarBanco##code);
#include "boleto/banks/Bancos.def"
    PreencherTabelaBancos(NossosBancos());
}

void FinalizeUnits() {
    if (initializations == 0 || --initializations > 0) return;
    EsvaziarTabelaBancos();
    // A name registered before ours (by the host program, whose registry
    // this is too) kept its class: only our own registrations go.
#define BANCO(code, name, remessa, retorno)                                 \
    if (rtl::FindClassFactory(NomeClasseBanco(#code)) == &CriarBanco##code) \
        rtl::UnRegisterClass(NomeClasseBanco(#code));
#include "boleto/banks/Bancos.def"
}

}  // namespace boleto
