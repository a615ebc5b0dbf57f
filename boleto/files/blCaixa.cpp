// Caixa's file operations: the choice of layout.
#include "boleto/files/blCaixa.h"

#include "boleto/FieldText.h"
#include "platform/rtl/Exceptions.h"

namespace boleto {

// The writer is chosen by the layout already set on the file. Any other layout returns false and
// leaves Remessa as it was.
bool GerarRemessaCaixa(const BancoDoArquivo&, ArquivoCobranca& ACobranca, rtl::TStringList& Remessa) {
    switch (ACobranca.LayoutArquivo) {
        case laCNAB240: GerarRemessaCaixa240(ACobranca, Remessa); return true;
        case laCNAB400: GerarRemessaCaixa400(ACobranca, Remessa); return true;
        default: return false;
    }
}

bool LerRetornoCaixa(const BancoDoArquivo&, ArquivoCobranca& ACobranca, const ReturnLines& Retorno) {
    // Titles are cleared before the empty check, so a refused file leaves none from an earlier
    // read.
    ACobranca.Titulos().Clear();
    if (Retorno.Count() == 0) throw rtl::Exception("O retorno está vazio. Não há dados para processar");
    // The first line's width decides the layout: 240 gives CNAB240 and 400 gives CNAB400.
    int largura = Tamanho(Retorno[0]);
    switch (largura) {
        case 240:
            ACobranca.LayoutArquivo = laCNAB240;
            LerRetornoCaixa240(ACobranca, Retorno);
            return true;
        case 400:
            ACobranca.LayoutArquivo = laCNAB400;
            LerRetornoCaixa400(ACobranca, Retorno);
            return true;
        default:
            // LayoutArquivo is set before the throw, so the caller can still see that the layout
            // was not recognized.
            ACobranca.LayoutArquivo = laOutro;
            throw rtl::Exception("Tamanho de registro inválido: " + std::to_string(largura));
    }
}

}  // namespace boleto
