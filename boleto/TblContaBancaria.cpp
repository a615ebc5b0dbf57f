// TblContaBancaria: an account and the part of it that Assign copies.
#include "boleto/TblContaBancaria.h"

#include "platform/rtl/Exceptions.h"

namespace boleto {

// The null check comes before the move, so a refused bank leaves the old one in place and Banco()
// never dereferences a null pointer.
void TblContaBancaria::SetBanco(std::unique_ptr<TblBanco> banco) {
    if (!banco) throw rtl::Exception("Uma conta bancária não pode ficar sem banco");
    banco_ = std::move(banco);
}

void TblContaBancaria::Assign(const TblContaBancaria& source) {
    // Only the code crosses over, refitted by SetCodigo. This account keeps its own bank object,
    // so a bank given by SetBanco stays.
    banco_->Assign(*source.banco_);
    CodigoAgencia = source.CodigoAgencia;
    DigitoAgencia = source.DigitoAgencia;
    PostoAgencia = source.PostoAgencia;
    NumeroConta = source.NumeroConta;
    DigitoConta = source.DigitoConta;
    NomeCliente = source.NomeCliente;
    TipoConta = source.TipoConta;
    UsoBanco = source.UsoBanco;
    TipoContrato = source.TipoContrato;
    NumeroContrato = source.NumeroContrato;
    DigitoContrato = source.DigitoContrato;
}

}  // namespace boleto
