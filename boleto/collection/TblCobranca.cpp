// TblCobranca: remittance through the first title's bank, return by the
// file's first line.
#include "boleto/collection/TblCobranca.h"

#include "boleto/BankDispatch.h"
#include "boleto/banks/BankOperations.h"
#include "boleto/files/CNABFile.h"
#include "boleto/FieldText.h"
#include "boleto/Formata.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {
namespace {

constexpr const char* kBancoSemArquivos =
    "Processamento de arquivos remessa / retorno para o banco %s não está disponível";

}  // namespace

TblCobranca::TblCobranca(rtl::TComponent* owner) : ArquivoCobranca(owner) {}

TblCobranca::~TblCobranca() = default;

bool TblCobranca::GerarRemessa() {
    if (Titulos().Count() == 0)
        throw rtl::Exception("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia");
    rtl::TStringList remessa;
    // Every layout writes at most two records a title, and a few headers and
    // trailers; room never written costs no memory.
    remessa.SetCapacity(2 * Titulos().Count() + 8);
    if (TipoMovimento != tmRemessa && TipoMovimento != tmRemessaTeste) TipoMovimento = tmRemessa;
    std::string codigo = CodigoBancoAjustado(Titulos().GetItem(0).Cedente().ContaBancaria().Banco().Codigo());
    bool escrito = ChamarBanco<GerarRemessaOperation>(
        codigo, codigo, kBancoSemArquivos, "A geração de arquivo remessa para o banco %s não está disponível",
        [&](const GerarRemessaOperation& banco) { return banco.GerarRemessa(*this, remessa); });
    if (escrito) SaveRemittanceLines(NomeArquivo, std::move(remessa));
    return escrito;
}

bool TblCobranca::LerRetorno() {
    Titulos().Clear();
    if (!ReturnFileExists(NomeArquivo)) throw rtl::Exception(Formata("O arquivo %s não foi localizado", {NomeArquivo}));
    ReturnLines retorno = LoadReturnLines(NomeArquivo);
    // A file that the loader stopped at a line of another width has more
    // lines than it holds; the bank's reader refuses it by that line, once
    // the layout and the direction below are set.
    if (retorno.Count() < 3 && retorno.FirstBadWidth().line == 0) return false;

    std::string_view primeira = retorno[0];
    std::string codigo;
    switch (Tamanho(primeira)) {
        case 240:
            LayoutArquivo = laCNAB240;
            if (Copy(primeira, 143, 1) != "2")
                throw rtl::Exception(ControlBytesShown(NomeArquivo) +
                                     " não é um arquivo de retorno de cobrança com layout CNAB240");
            codigo = Copy(primeira, 1, 3);
            break;
        case 400:
            LayoutArquivo = laCNAB400;
            if (Copy(primeira, 1, 19) != "02RETORNO01COBRANCA")
                throw rtl::Exception(ControlBytesShown(NomeArquivo) +
                                     " não é um arquivo de retorno de cobrança com layout CNAB400");
            codigo = Copy(primeira, 77, 3);
            break;
        default:
            LayoutArquivo = laOutro;
            throw rtl::Exception(ControlBytesShown(NomeArquivo) +
                                 " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    }
    TipoMovimento = tmRetorno;
    return ChamarBanco<LerRetornoOperation>(
        codigo, codigo, kBancoSemArquivos, "O processamento de arquivo retorno do banco %s não está disponível",
        [&](const LerRetornoOperation& banco) { return banco.LerRetorno(*this, retorno); });
}

}  // namespace boleto
