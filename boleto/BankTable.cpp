// The bank classes by code (see BankTable.h).
#include "boleto/BankTable.h"

#include <array>

#include "boleto/BankDispatch.h"
#include "boleto/BankTitleOperations.h"
#include "boleto/FieldText.h"

namespace boleto {

namespace {

// The table keeps the span of our classes, the registry generation at its last build, and one
// entry per code from 000 to 999. preenchida is true only between PreencherTabelaBancos and
// EsvaziarTabelaBancos.
struct Tabela {
    bool preenchida = false;
    std::span<const BancoNosso> nossos;
    unsigned long geracao = 0;
    std::array<BancoRegistrado, 1000> porCodigo{};
};
Tabela tabela;

// Expects exactly three digit characters: "341" gives 3*100 + 4*10 + 1 = 341.
int Indice(std::string_view ajustado) {
    return (ajustado[0] - '0') * 100 + (ajustado[1] - '0') * 10 + (ajustado[2] - '0');
}

// Takes each of our classes that the registry holds under its own name now.
void Construir() {
    // Clearing first drops the entries of classes the registry no longer holds as ours.
    tabela.porCodigo.fill({});
    for (const BancoNosso& n : tabela.nossos) {
        // If another factory now holds the name, the entry stays empty, so BancoDoCodigo returns
        // nullptr.
        if (rtl::FindClassFactory(NomeClasseBanco(n.codigo)) != n.fabrica) continue;
        BancoRegistrado& e = tabela.porCodigo[static_cast<size_t>(Indice(n.codigo))];
        e.instancia = n.instancia();
        e.campoLivre = dynamic_cast<const GetCampoLivreCodigoBarraOperation*>(e.instancia);
        e.digito = dynamic_cast<const CalcularDigitoNossoNumeroOperation*>(e.instancia);
        e.formatar = dynamic_cast<const FormatarBoletoOperation*>(e.instancia);
    }
    // Stored so that BancoDoCodigo rebuilds only after the registry changes.
    tabela.geracao = rtl::ClassRegistryGeneration();
}

}  // namespace

const BancoRegistrado* BancoDoCodigo(std::string_view ajustado) {
    // Indice reads three digit characters unchecked, so both the size and the digit test must come
    // first.
    if (!tabela.preenchida || ajustado.size() != 3 || !SoDigitos(ajustado)) return nullptr;
    if (tabela.geracao != rtl::ClassRegistryGeneration()) Construir();
    const BancoRegistrado& e = tabela.porCodigo[static_cast<size_t>(Indice(ajustado))];
    return e.instancia ? &e : nullptr;
}

void PreencherTabelaBancos(std::span<const BancoNosso> nossos) {
    tabela.nossos = nossos;
    tabela.preenchida = true;
    Construir();
}

void EsvaziarTabelaBancos() {
    tabela.porCodigo.fill({});
    tabela.nossos = {};
    tabela.preenchida = false;
}

}  // namespace boleto
