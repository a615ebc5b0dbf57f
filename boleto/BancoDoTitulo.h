// BancoDoTitulo: the bank class a title's bank code was resolved to, kept on
// the title so that its slips find the class once rather than at every read.
// One of our bank classes comes from the table by code (BankTable.h) and is
// shared; any other class registered under the name is created by name and
// owned here.
//
// The entry is keyed by the code it was made for and by the class registry's
// generation: a changed code, or a class registered or removed since, makes
// the next read resolve again, so a kept entry always gives what a fresh
// lookup would. Not for use from several threads at once (a title is not).
//
//   const BancoDoTitulo& banco = cache.Para(titulo.Cedente().ContaBancaria().Banco().Codigo());
//   if (banco.CampoLivre() == nullptr) ...   // no class, or one without the operation
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/ClassRegistry.h"

namespace boleto {

class GetCampoLivreCodigoBarraOperation;
class CalcularDigitoNossoNumeroOperation;

class BancoDoTitulo {
public:
    // This entry, resolved again first unless it was made for `codigo` (the
    // title's bank code as it stands) under the registry's current classes.
    const BancoDoTitulo& Para(std::string_view codigo);

    // The code fitted as every lookup fits it (CodigoBancoAjustado) and the
    // code the failure texts name (229 is named 237).
    std::string_view Ajustado() const { return {ajustado_, 3}; }
    std::string_view Mapeado() const { return {mapeado_, 3}; }

    // The instance of the code's class; nullptr when none is registered.
    const rtl::TPersistent* Banco() const { return banco_; }
    // Its operations; nullptr when there is no class or it lacks one.
    const GetCampoLivreCodigoBarraOperation* CampoLivre() const { return campoLivre_; }
    const CalcularDigitoNossoNumeroOperation* DigitoNossoNumero() const { return digito_; }

private:
    bool valido_ = false;
    unsigned long geracao_ = 0;
    std::string codigo_;
    char ajustado_[3] = {};
    char mapeado_[3] = {};
    std::unique_ptr<rtl::TPersistent> criado_;  // a class that is not in the table
    const rtl::TPersistent* banco_ = nullptr;
    const GetCampoLivreCodigoBarraOperation* campoLivre_ = nullptr;
    const CalcularDigitoNossoNumeroOperation* digito_ = nullptr;
};

}  // namespace boleto
