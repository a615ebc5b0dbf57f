// Titles, collections and return lines for the bank-file tests.
#pragma once

#include <initializer_list>
#include <random>
#include <string>
#include <utility>

#include "boleto/Initialization.h"
#include "boleto/collection/TblCobranca.h"
#include "boleto/files/blApiFieldMap.h"
#include "platform/rtl/DateTime.h"

namespace boleto::testing {

// The bank classes are registered for the test's lifetime.
class BankClassesRegistered {
public:
    BankClassesRegistered() { InitializeUnits(); }
    ~BankClassesRegistered() { FinalizeUnits(); }
};

// A title with every field the layouts write, of the given bank.
inline void PreencheTitulo(TblTitulo& t, const char* banco) {
    TblCedente& cedente = t.Cedente();
    cedente.TipoInscricao = tiPessoaJuridica;
    cedente.NumeroCPFCGC = "12345678000195";
    cedente.Nome = "Transportes Ação Ltda";
    cedente.CodigoCedente = "123456";
    cedente.DigitoCodigoCedente = "7";
    TblContaBancaria& conta = cedente.ContaBancaria();
    conta.Banco().SetCodigo(banco);
    conta.CodigoAgencia = "1234";
    conta.DigitoAgencia = "5";
    conta.NumeroConta = "98765";
    conta.DigitoConta = "3";
    TblPessoa& sacado = t.Sacado();
    sacado.TipoInscricao = tiPessoaFisica;
    sacado.NumeroCPFCGC = "12345678901";
    sacado.Nome = "José da Silva";
    sacado.Endereco().Rua = "Rua das Flores";
    sacado.Endereco().Numero = "100";
    sacado.Endereco().Complemento = "Apto 5";
    sacado.Endereco().Bairro = "Centro";
    sacado.Endereco().Cidade = "São Paulo";
    sacado.Endereco().SetEstado("SP");
    sacado.Endereco().SetCEP("1234567");
    t.NossoNumero = "12345678";
    t.SeuNumero = "DOC-001";
    t.NumeroDocumento = "NF123";
    t.Carteira = "1";
    t.EspecieDocumento = edDuplicataMercantil;
    t.AceiteDocumento = adSim;
    t.DataDocumento = rtl::EncodeDate(2025, 1, 10);
    t.DataVencimento = rtl::EncodeDate(2025, 2, 22);
    t.ValorDocumento = 1234.56;
    t.ValorMoraJuros = 1.50;
    t.ValorAbatimento = 10;
    t.DataProtesto = t.DataVencimento + 5;
    t.Instrucoes.Add("Não receber após o vencimento");
}

// The collection of the layout tests: file 42 of 1 March 2025, 14:30:15.
inline void PreencheCobranca(TblCobranca& c) {
    c.NumeroArquivo = 42;
    c.DataArquivo = rtl::EncodeDate(2025, 3, 1) + rtl::EncodeTime(14, 30, 15);
}

// A line of `width` blanks with the given texts at their first positions.
inline std::string Linha(int width, std::initializer_list<std::pair<int, std::string>> campos) {
    std::string linha(static_cast<size_t>(width), ' ');
    for (const auto& [posicao, texto] : campos) linha.replace(static_cast<size_t>(posicao - 1), texto.size(), texto);
    return linha;
}

}  // namespace boleto::testing
