// The file operations of the banks 104, 341 and 653, as their bank classes
// call them: Caixa by the collection's layout, Itaú and Voiter in CNAB 400.
#include "boleto/files/BankFiles.h"
#include "boleto/files/blCaixa.h"
#include "boleto/files/blItauCNAB400.h"

namespace boleto {

bool GerarRemessa104(TblCobranca& ACobranca, rtl::TStringList& Remessa) { return GerarRemessaCaixa(ACobranca, Remessa); }
bool LerRetorno104(TblCobranca& ACobranca, const ReturnLines& Retorno) { return LerRetornoCaixa(ACobranca, Retorno); }

bool GerarRemessa341(TblCobranca& ACobranca, rtl::TStringList& Remessa) {
    return GerarRemessaItau400(kBancoItau, ACobranca, Remessa);
}
bool LerRetorno341(TblCobranca& ACobranca, const ReturnLines& Retorno) {
    return LerRetornoItau400(kBancoItau, ACobranca, Retorno);
}

bool GerarRemessa653(TblCobranca& ACobranca, rtl::TStringList& Remessa) {
    return GerarRemessaItau400(kBancoVoiter, ACobranca, Remessa);
}
bool LerRetorno653(TblCobranca& ACobranca, const ReturnLines& Retorno) {
    return LerRetornoItau400(kBancoVoiter, ACobranca, Retorno);
}

}  // namespace boleto
