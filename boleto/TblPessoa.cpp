// TblPessoa: a person and its owned address and account.
#include "boleto/TblPessoa.h"

#include "platform/rtl/Exceptions.h"

namespace boleto {

TblPessoa::TblPessoa()
    : endereco_(std::make_unique<TblEndereco>()), conta_(std::make_unique<TblContaBancaria>()) {}

void TblPessoa::SetEndereco(std::unique_ptr<TblEndereco> endereco) {
    if (!endereco) throw rtl::Exception("Uma pessoa não pode ficar sem endereço");
    endereco_ = std::move(endereco);
}

void TblPessoa::SetContaBancaria(std::unique_ptr<TblContaBancaria> conta) {
    if (!conta) throw rtl::Exception("Uma pessoa não pode ficar sem conta bancária");
    conta_ = std::move(conta);
}

void TblPessoa::Assign(const TblPessoa& source) {
    TipoInscricao = source.TipoInscricao;
    NumeroCPFCGC = source.NumeroCPFCGC;
    Nome = source.Nome;
    EnderecoCedente = source.EnderecoCedente;
    RazaoSocial = source.RazaoSocial;
    endereco_->Assign(*source.endereco_);
    conta_->Assign(*source.conta_);
}

}  // namespace boleto
