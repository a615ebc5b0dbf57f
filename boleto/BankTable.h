// The 28 bank classes by three-digit code: the table the title's slips read
// instead of building a class name and creating an instance by it.
//
// Each of our bank classes keeps no state, so one instance of each, made with
// the plug-in, serves every title: the first slip of a title costs an index
// into the table instead of a name look-up and a new object. The table agrees
// with the class registry at every read: it is built again when the registry
// has changed since (a class registered or removed), and a code whose
// registered class is not ours (a class registered by someone else under the
// name) has no entry, so the caller creates that class by name as before.
// The bank classes hand the table their instances when the units register
// them (banks/BankClasses.cpp); the model only reads it.
//
//   if (const BancoRegistrado* banco = BancoDoCodigo("341")) banco->campoLivre->...
#pragma once

#include <span>
#include <string_view>

#include "platform/rtl/ClassRegistry.h"

namespace boleto {

class GetCampoLivreCodigoBarraOperation;
class CalcularDigitoNossoNumeroOperation;
class FormatarBoletoOperation;

struct BancoRegistrado {
    const rtl::TPersistent* instancia = nullptr;
    const GetCampoLivreCodigoBarraOperation* campoLivre = nullptr;
    const CalcularDigitoNossoNumeroOperation* digito = nullptr;
    const FormatarBoletoOperation* formatar = nullptr;
};

// The entry of a fitted code (three digits) whose registered class is one of
// ours; nullptr for any other code or class (no class, a class of someone
// else, a code that is not three digits), which the caller looks up by name.
const BancoRegistrado* BancoDoCodigo(std::string_view ajustado);

// One of our bank classes: its code, the factory it is registered with and
// its one shared instance.
struct BancoNosso {
    const char* codigo;
    rtl::ClassFactory fabrica;
    const rtl::TPersistent* (*instancia)();
};

// Filled when the units register their classes and emptied when they remove
// them, so that nothing of the table is read once the plug-in is finalized.
// `nossos` must outlive the filled table.
void PreencherTabelaBancos(std::span<const BancoNosso> nossos);
void EsvaziarTabelaBancos();

}  // namespace boleto
