// TblPessoa: a person of a bank slip (payer or guarantor; the payee is the
// derived TblCedente), owning its address and bank account.
#pragma once

#include <memory>
#include <string>

#include "boleto/SlipTypes.h"
#include "boleto/TblContaBancaria.h"
#include "boleto/TblEndereco.h"

namespace boleto {

class TblPessoa {
public:
    TblPessoa();
    virtual ~TblPessoa() = default;
    TblPessoa(const TblPessoa&) = delete;
    TblPessoa& operator=(const TblPessoa&) = delete;

    TTipoInscricao TipoInscricao = tiPessoaFisica;
    std::string NumeroCPFCGC;
    std::string Nome;
    // Address text of the payee, printed by the slip fillers.
    std::string EnderecoCedente;
    std::string RazaoSocial;

    // Owned; a setter takes the new object over and frees the old one (a null
    // object is refused with rtl::Exception).
    TblEndereco& Endereco() { return *endereco_; }
    const TblEndereco& Endereco() const { return *endereco_; }
    void SetEndereco(std::unique_ptr<TblEndereco> endereco);
    TblContaBancaria& ContaBancaria() { return *conta_; }
    const TblContaBancaria& ContaBancaria() const { return *conta_; }
    void SetContaBancaria(std::unique_ptr<TblContaBancaria> conta);

    // Copies the registration, names and address text, then the address and
    // the account into the objects this person owns.
    void Assign(const TblPessoa& source);

private:
    std::unique_ptr<TblEndereco> endereco_;
    std::unique_ptr<TblContaBancaria> conta_;
};

}  // namespace boleto
