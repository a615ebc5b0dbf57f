// ArquivoCobranca: the collection's file and its owned titles.
#include "boleto/files/ArquivoCobranca.h"

namespace boleto {

ArquivoCobranca::ArquivoCobranca(rtl::TComponent* owner)
    : rtl::TComponent(owner), titulos_(std::make_unique<TblTituloList>()) {}

ArquivoCobranca::~ArquivoCobranca() = default;

}  // namespace boleto
