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
    //
    // Most persons of a return file never have an address or an account
    // written (a million payers would carry a million empty ones), so both
    // are made when first asked for to be changed. Until then the const
    // reads give an empty object of the kind, shared and never changed.
    TblEndereco& Endereco();
    const TblEndereco& Endereco() const;
    void SetEndereco(std::unique_ptr<TblEndereco> endereco);
    TblContaBancaria& ContaBancaria();
    const TblContaBancaria& ContaBancaria() const;
    void SetContaBancaria(std::unique_ptr<TblContaBancaria> conta);

    // Copies the registration, names and address text, then the address and
    // the account into the objects this person owns.
    void Assign(const TblPessoa& source);

private:
    std::unique_ptr<TblEndereco> endereco_;
    std::unique_ptr<TblContaBancaria> conta_;
};

}  // namespace boleto
