// The table-driven part of the bank classes: their names, their file
// operations, and their registration by name.
#include "boleto/banks/BankClasses.h"

#include <string_view>

#include "boleto/banks/BankDispatch.h"
#include "boleto/files/BankFiles.h"
#include "boleto/banks/BankTable.h"
#include "boleto/Formata.h"
#include "boleto/Initialization.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

namespace {

// The four ways a bank handles files (see Bancos.def).
struct Indisponivel {
    static bool Remessa(std::string_view code, std::string_view name, TblCobranca&, rtl::TStringList&) {
        throw rtl::Exception(Formata("Geração de arquivo remessa não está disponível para o banco %s - %s", {code, name}));
    }
    static bool Retorno(std::string_view code, std::string_view name, TblCobranca&, const ReturnLines&) {
        throw rtl::Exception(Formata("Processamento de arquivo retorno não está disponível para o banco %s - %s", {code, name}));
    }
};

struct IndisponivelRemessa {
    static bool Remessa(std::string_view code, std::string_view name, TblCobranca& c, rtl::TStringList& lines) {
        return Indisponivel::Remessa(code, name, c, lines);
    }
    static bool Retorno(std::string_view code, std::string_view name, TblCobranca&, const ReturnLines&) {
        throw rtl::Exception(Formata("Processamento de arquivo remessa não está disponível para o banco %s - %s", {code, name}));
    }
};

struct SemArquivo {
    static bool Remessa(std::string_view, std::string_view, TblCobranca&, rtl::TStringList&) { return false; }
    static bool Retorno(std::string_view, std::string_view, TblCobranca&, const ReturnLines&) { return false; }
};

struct Arquivos {
    static bool Remessa(std::string_view code, std::string_view, TblCobranca& c, rtl::TStringList& lines) {
        if (code == "104") return GerarRemessa104(c, lines);
        if (code == "341") return GerarRemessa341(c, lines);
        return GerarRemessa653(c, lines);
    }
    static bool Retorno(std::string_view code, std::string_view, TblCobranca& c, const ReturnLines& lines) {
        if (code == "104") return LerRetorno104(c, lines);
        if (code == "341") return LerRetorno341(c, lines);
        return LerRetorno653(c, lines);
    }
};

int initializations = 0;

}  // namespace

#define BANCO(code, name, files)                                                                       \
    std::string TblBanco##code::GetNomeBanco() const { return name; }                                  \
    std::string TblBanco##code::GetCampoLivreCodigoBarra(const TblTitulo& ATitulo) const {             \
        TextoFixo campo;                                                                               \
        EscreverCampoLivreCodigoBarra(ATitulo, campo);                                                 \
        return std::string(campo.view());                                                              \
    }                                                                                                  \
    bool TblBanco##code::GerarRemessa(TblCobranca& ACobranca, rtl::TStringList& Remessa) const {       \
        return files::Remessa(#code, name, ACobranca, Remessa);                                        \
    }                                                                                                  \
    bool TblBanco##code::LerRetorno(TblCobranca& ACobranca, const ReturnLines& Retorno) const {   \
        return files::Retorno(#code, name, ACobranca, Retorno);                                        \
    }                                                                                                  \
    std::unique_ptr<rtl::TPersistent> CriarBanco##code() { return std::make_unique<TblBanco##code>(); }
#include "boleto/banks/Bancos.def"

void InitializeUnits() {
    if (initializations++ > 0) return;
#define BANCO(code, name, files) rtl::RegisterClass(NomeClasseBanco(#code), &CriarBanco##code);
#include "boleto/banks/Bancos.def"
    PreencherTabelaBancos();
}

void FinalizeUnits() {
    if (initializations == 0 || --initializations > 0) return;
    EsvaziarTabelaBancos();
    // A name registered before ours (by the host program, whose registry
    // this is too) kept its class: only our own registrations go.
#define BANCO(code, name, files)                                                 \
    if (rtl::FindClassFactory(NomeClasseBanco(#code)) == &CriarBanco##code) \
        rtl::UnRegisterClass(NomeClasseBanco(#code));
#include "boleto/banks/Bancos.def"
}

}  // namespace boleto
