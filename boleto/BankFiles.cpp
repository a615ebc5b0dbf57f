// Placeholders of the bank files until the file layouts are in: each raises
// so that no caller mistakes a missing layout for an empty file.
#include "boleto/BankFiles.h"

#include <string>

#include "platform/rtl/Exceptions.h"

namespace boleto {

namespace {

[[noreturn]] void NotYet(const char* code) {
    throw rtl::Exception(std::string("Os arquivos remessa / retorno do banco ") + code + " ainda não estão disponíveis");
}

}  // namespace

bool GerarRemessa104(TblCobranca&, rtl::TStringList&) { NotYet("104"); }
bool LerRetorno104(TblCobranca&, const rtl::TStringList&) { NotYet("104"); }
bool GerarRemessa341(TblCobranca&, rtl::TStringList&) { NotYet("341"); }
bool LerRetorno341(TblCobranca&, const rtl::TStringList&) { NotYet("341"); }
bool GerarRemessa653(TblCobranca&, rtl::TStringList&) { NotYet("653"); }
bool LerRetorno653(TblCobranca&, const rtl::TStringList&) { NotYet("653"); }

}  // namespace boleto
