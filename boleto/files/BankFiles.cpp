// The file routines of the banks without files.
#include "boleto/files/BankFiles.h"

#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// These routines always throw; the bool return exists only to match the signature a line of
// Bancos.def expects.
bool RemessaIndisponivel(const BancoDoArquivo& banco, ArquivoCobranca&, rtl::TStringList&) {
    throw rtl::Exception(
        Formata("Geração de arquivo remessa não está disponível para o banco %s - %s", {banco.codigo, banco.nome}));
}

bool RetornoIndisponivel(const BancoDoArquivo& banco, ArquivoCobranca&, const ReturnLines&) {
    throw rtl::Exception(
        Formata("Processamento de arquivo retorno não está disponível para o banco %s - %s", {banco.codigo, banco.nome}));
}

// This one has the return routine's signature, so it can fill a bank's return slot.
bool RetornoIndisponivelRemessa(const BancoDoArquivo& banco, ArquivoCobranca&, const ReturnLines&) {
    throw rtl::Exception(
        Formata("Processamento de arquivo remessa não está disponível para o banco %s - %s", {banco.codigo, banco.nome}));
}

// A false from SemRemessa makes TblCobranca::GerarRemessa save nothing and return false. A false
// from SemRetorno makes LerRetorno return false with the Titulos it already cleared.
bool SemRemessa(const BancoDoArquivo&, ArquivoCobranca&, rtl::TStringList&) { return false; }
bool SemRetorno(const BancoDoArquivo&, ArquivoCobranca&, const ReturnLines&) { return false; }

}  // namespace boleto
