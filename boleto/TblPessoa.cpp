// TblPessoa: a person and its owned address and account.
#include "boleto/TblPessoa.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/LibraryLifetime.h"

namespace boleto {

namespace {

// The one empty address behind every const Endereco() of a person who has none; it is made at its
// first call.
const TblEndereco& EnderecoVazio() {
    static const rtl::LibraryLifetime<TblEndereco> empty;
    return *empty;
}

const TblContaBancaria& ContaVazia() {
    static const rtl::LibraryLifetime<TblContaBancaria> empty;
    return *empty;
}

}  // namespace

TblPessoa::TblPessoa() = default;

// Any non-const call makes the address, even one that only reads it; read through a const person
// to avoid that.
TblEndereco& TblPessoa::Endereco() {
    if (!endereco_) endereco_ = std::make_unique<TblEndereco>();
    return *endereco_;
}

const TblEndereco& TblPessoa::Endereco() const { return endereco_ ? *endereco_ : EnderecoVazio(); }

TblContaBancaria& TblPessoa::ContaBancaria() {
    if (!conta_) conta_ = std::make_unique<TblContaBancaria>();
    return *conta_;
}

const TblContaBancaria& TblPessoa::ContaBancaria() const { return conta_ ? *conta_ : ContaVazia(); }

// Checked before the move, so a refused null keeps the current address.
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
    // An absent part is an empty one: copied only where it changes something.
    if (source.endereco_ || endereco_) Endereco().Assign(source.Endereco());
    // There are three cases. When neither side has an account, nothing is made. When only the
    // source has one, this person makes one and copies it. When only this person has one, it is
    // overwritten with the empty account's values.
    if (source.conta_ || conta_) ContaBancaria().Assign(source.ContaBancaria());
}

}  // namespace boleto
