// One shared instance of each bank class, with its code and factory, for the
// table of the bank classes by code (boleto/BankTable.h).
#include <array>

#include "boleto/banks/BankClasses.h"
#include "platform/rtl/LibraryLifetime.h"

namespace boleto {

namespace {

// One instance of each bank class; they hold nothing but their vtables.
// Made at first use (the units' initialization may come before this file's
// objects are made) and kept from exit(), which would destroy them under a
// slip being made on another thread.
struct Instancias {
#define BANCO(code, name, remessa, retorno) TblBanco##code banco##code;
#include "boleto/banks/Bancos.def"
};

const Instancias& TodasAsInstancias() {
    static const rtl::LibraryLifetime<Instancias> instancias;
    return *instancias;
}

#define BANCO(code, name, remessa, retorno) \
    const rtl::TPersistent* Instancia##code() { return &TodasAsInstancias().banco##code; }
#include "boleto/banks/Bancos.def"

constexpr size_t kBancos = 0
#define BANCO(code, name, remessa, retorno) +1
#include "boleto/banks/Bancos.def"
    ;

const std::array<BancoNosso, kBancos> nossos = {{
#define BANCO(code, name, remessa, retorno) {#code, &CriarBanco##code, &Instancia##code},
#include "boleto/banks/Bancos.def"
}};

}  // namespace

std::span<const BancoNosso> NossosBancos() { return nossos; }

}  // namespace boleto
