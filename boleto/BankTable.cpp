// The bank classes by code (see BankTable.h).
#include "boleto/banks/BankTable.h"

#include <array>

#include "boleto/banks/BankClasses.h"
#include "boleto/banks/BankDispatch.h"
#include "boleto/FieldText.h"
#include "platform/rtl/LibraryLifetime.h"

namespace boleto {

namespace {

// One instance of each bank class; they hold nothing but their vtables.
// Made at first use (the units' initialization may come before this file's
// objects are made) and kept from exit(), which would destroy them under a
// slip being made on another thread.
struct Instancias {
#define BANCO(code, name, files) TblBanco##code banco##code;
#include "boleto/banks/Bancos.def"
};

const Instancias& TodasAsInstancias() {
    static const rtl::LibraryLifetime<Instancias> instancias;
    return *instancias;
}

#define BANCO(code, name, files) \
    const rtl::TPersistent* Instancia##code() { return &TodasAsInstancias().banco##code; }
#include "boleto/banks/Bancos.def"

struct Nosso {
    const char* codigo;
    rtl::ClassFactory fabrica;
    const rtl::TPersistent* (*instancia)();
};

constexpr size_t kBancos = 0
#define BANCO(code, name, files) +1
#include "boleto/banks/Bancos.def"
    ;

const std::array<Nosso, kBancos> nossos = {{
#define BANCO(code, name, files) {#code, &CriarBanco##code, &Instancia##code},
#include "boleto/banks/Bancos.def"
}};

struct Tabela {
    bool preenchida = false;
    unsigned long geracao = 0;
    std::array<BancoRegistrado, 1000> porCodigo{};
};
Tabela tabela;

int Indice(std::string_view ajustado) {
    return (ajustado[0] - '0') * 100 + (ajustado[1] - '0') * 10 + (ajustado[2] - '0');
}

// Takes each of our classes that the registry holds under its own name now.
void Construir() {
    tabela.porCodigo.fill({});
    for (const Nosso& n : nossos) {
        if (rtl::FindClassFactory(NomeClasseBanco(n.codigo)) != n.fabrica) continue;
        BancoRegistrado& e = tabela.porCodigo[static_cast<size_t>(Indice(n.codigo))];
        e.instancia = n.instancia();
        e.campoLivre = dynamic_cast<const GetCampoLivreCodigoBarraOperation*>(e.instancia);
        e.digito = dynamic_cast<const CalcularDigitoNossoNumeroOperation*>(e.instancia);
        e.formatar = dynamic_cast<const FormatarBoletoOperation*>(e.instancia);
    }
    tabela.geracao = rtl::ClassRegistryGeneration();
}

}  // namespace

const BancoRegistrado* BancoDoCodigo(std::string_view ajustado) {
    if (!tabela.preenchida || ajustado.size() != 3 || !SoDigitos(ajustado)) return nullptr;
    if (tabela.geracao != rtl::ClassRegistryGeneration()) Construir();
    const BancoRegistrado& e = tabela.porCodigo[static_cast<size_t>(Indice(ajustado))];
    return e.instancia ? &e : nullptr;
}

void PreencherTabelaBancos() {
    tabela.preenchida = true;
    Construir();
}

void EsvaziarTabelaBancos() {
    tabela.porCodigo.fill({});
    tabela.preenchida = false;
}

}  // namespace boleto
