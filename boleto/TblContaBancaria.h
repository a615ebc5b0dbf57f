// TblContaBancaria: a bank account of a payee or payer, with its bank and the
// switches the bank classes and slip fillers read.
#pragma once

#include <memory>
#include <string>

#include "boleto/TblBanco.h"

namespace boleto {

class TblContaBancaria {
public:
    TblContaBancaria() : banco_(std::make_unique<TblBanco>()) {}

    // The bank; owned. SetBanco takes the new bank over and frees the old one;
    // a null bank is refused (rtl::Exception).
    TblBanco& Banco() { return *banco_; }
    const TblBanco& Banco() const { return *banco_; }
    void SetBanco(std::unique_ptr<TblBanco> banco);

    std::string CodigoAgencia;
    std::string DigitoAgencia;
    std::string PostoAgencia;
    std::string NumeroConta;
    std::string DigitoConta;
    // The correspondent bank that issues the slips for this account.
    std::string BancoCorrespondente;
    std::string CodigoAgenciaCorrespondente;
    std::string DigitoAgenciaCorrespondente;
    std::string NumeroContaCorrespondente;
    std::string DigitoContaCorrespondente;
    std::string CIP;
    std::string NomeCliente;
    std::string TipoConta;
    std::string UsoBanco;
    std::string TipoContrato;
    std::string NumeroContrato;
    std::string DigitoContrato;
    // 1: the own number is shown with its check digit.
    int ImprimirDigitoBoleto = 0;
    // Rule switch of the own number, read by the bank classes.
    int NossoNumeroRegraPadrao = 0;
    std::string BoletoResponsabilidade;

    // Copies the bank code, agency, account, client name and contract data.
    // The correspondent-bank properties, CIP, ImprimirDigitoBoleto,
    // NossoNumeroRegraPadrao and BoletoResponsabilidade keep their values.
    void Assign(const TblContaBancaria& source);

private:
    std::unique_ptr<TblBanco> banco_;
};

}  // namespace boleto
